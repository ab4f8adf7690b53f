#pragma once
// Match message bodies, both ways. A body is the UTF-8 JSON text of one record keyed by its
// field names, or zero bytes for the messages that carry nothing.
//
// Writing follows the JSON writer's defaults: every field in declaration order, no spaces, seats
// and enumerations as numbers, seat maps keyed "1" to "4".
//
// Reading takes a missing or null key as the field's default and ignores keys it does not know.
// A body that is not a JSON object, a member of the wrong type, a number out of range, a seat
// outside 0..4 or a grid that is not one board throws MatchMessageError: nothing of such a body
// reaches the match.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "match/MatchMessages.h"

class MatchMessageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace MatchMessageCodec {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// --- writing: the record as its JSON object (also the form the logs show)
[[nodiscard]] OrderedJson ToJson(const BoxData& record);
[[nodiscard]] OrderedJson ToJson(const UnspecifiedMessage& record);
[[nodiscard]] OrderedJson ToJson(const UpdateMessage& record);
[[nodiscard]] OrderedJson ToJson(const OpponentLeftMessage& record);
[[nodiscard]] OrderedJson ToJson(const WaitGameGetReadyMessage& record);
[[nodiscard]] OrderedJson ToJson(const StartGameMessage& record);
[[nodiscard]] OrderedJson ToJson(const ChangeTurnMessage& record);
[[nodiscard]] OrderedJson ToJson(const WaitForSelectMessage& record);
[[nodiscard]] OrderedJson ToJson(const SelectLineMessage& record);
[[nodiscard]] OrderedJson ToJson(const CaptureBoxMessage& record);
[[nodiscard]] OrderedJson ToJson(const FinishGameMessage& record);
[[nodiscard]] OrderedJson ToJson(const PrintBoardMessage& record);
[[nodiscard]] OrderedJson ToJson(const ScoresMessage& record);
[[nodiscard]] OrderedJson ToJson(const PurchaseHintResultMessage& record);
[[nodiscard]] OrderedJson ToJson(const LooserMessage& record);
[[nodiscard]] OrderedJson ToJson(const PurchasedHintMessage& record);
[[nodiscard]] OrderedJson ToJson(const PurchasedFoldMessage& record);
[[nodiscard]] OrderedJson ToJson(const ScoreLimitNotReachedMessage& record);
[[nodiscard]] OrderedJson ToJson(const JoinedPlayerMessage& record);
[[nodiscard]] OrderedJson ToJson(const MatchCancelledMessage& record);
[[nodiscard]] OrderedJson ToJson(const WaitForSelectFinishedMessage& record);
[[nodiscard]] OrderedJson ToJson(const PlayerLeftMatchMessage& record);
[[nodiscard]] OrderedJson ToJson(const PlayerPrintBoardMessage& record);
[[nodiscard]] OrderedJson ToJson(const HintMessage& record);
[[nodiscard]] OrderedJson ToJson(const VoiceChatMessage& record);
[[nodiscard]] OrderedJson ToJson(const StickerMessage& record);
[[nodiscard]] OrderedJson ToJson(const ChatMessage& record);
[[nodiscard]] OrderedJson ToJson(const StartGameSnapshot& record);
[[nodiscard]] OrderedJson ToJson(const RejoinSnapshot& record);

// The JSON text: compact, texts that are not UTF-8 mended rather than refused.
[[nodiscard]] std::string Dump(const OrderedJson& json);
// A record's body.
template <typename Record>
[[nodiscard]] std::string Encode(const Record& record) {
    return Dump(ToJson(record));
}

// --- reading
// The body as a JSON object.
[[nodiscard]] Json ParseBody(std::string_view body);

// Plain records, read key by key into their fields.
void ReadRecord(const Json& object, UnspecifiedMessage& out);
void ReadRecord(const Json& object, UpdateMessage& out);
void ReadRecord(const Json& object, OpponentLeftMessage& out);
void ReadRecord(const Json& object, WaitGameGetReadyMessage& out);
void ReadRecord(const Json& object, ChangeTurnMessage& out);
void ReadRecord(const Json& object, WaitForSelectMessage& out);
void ReadRecord(const Json& object, SelectLineMessage& out);
void ReadRecord(const Json& object, CaptureBoxMessage& out);
void ReadRecord(const Json& object, PrintBoardMessage& out);
void ReadRecord(const Json& object, ScoresMessage& out);
void ReadRecord(const Json& object, PurchaseHintResultMessage& out);
void ReadRecord(const Json& object, LooserMessage& out);
void ReadRecord(const Json& object, PurchasedHintMessage& out);
void ReadRecord(const Json& object, PurchasedFoldMessage& out);
void ReadRecord(const Json& object, ScoreLimitNotReachedMessage& out);
void ReadRecord(const Json& object, JoinedPlayerMessage& out);
void ReadRecord(const Json& object, WaitForSelectFinishedMessage& out);
void ReadRecord(const Json& object, PlayerLeftMatchMessage& out);
void ReadRecord(const Json& object, PlayerPrintBoardMessage& out);
void ReadRecord(const Json& object, HintMessage& out);
void ReadRecord(const Json& object, VoiceChatMessage& out);
void ReadRecord(const Json& object, StickerMessage& out);
void ReadRecord(const Json& object, ChatMessage& out);

template <typename Record>
[[nodiscard]] Record Decode(std::string_view body) {
    Record record;
    ReadRecord(ParseBody(body), record);
    return record;
}

// The messages read by hand, with the defaults of their missing keys.
[[nodiscard]] StartGameSnapshot DecodeStartGame(std::string_view body);
[[nodiscard]] RejoinSnapshot DecodeRejoin(std::string_view body);
// Without "ranking", "winner_team" ranks the seats of `players` (the seats of 122).
[[nodiscard]] FinishGameMessage DecodeFinishGame(std::string_view body, const SeatMap<std::string>& players);
[[nodiscard]] MatchCancelledMessage DecodeMatchCancelled(std::string_view body);

// The seat users of a snapshot: "1" and "2", and "3" and "4" for four players; each missing
// entry is the empty ApiUser.
[[nodiscard]] SeatMap<ApiUser> ReadSeatUsers(const Json* users, int32_t playerNumber);

}  // namespace MatchMessageCodec
