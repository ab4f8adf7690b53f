#pragma once
// Reading one received match message: the op code taken as a MatchOpCodes member (a number no
// member has is read as OpCode_Server_Unspecified), the body as UTF-8 text, and the body read
// into its record; the start, rejoin, finish and cancel messages by hand, 104 not at all, 701 as
// the sender's user id in plain text. Client codes the server sends back carry no record.
//
// A body that cannot be read is refused: the message is dropped with a warning that names the
// op code and the reason, and the match goes on with the next message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "match/MatchMessages.h"
#include "match/MatchOpCodes.h"

// How the match treats a message once it is read.
enum class ReceivedMatchHandling {
    Record,      // a server message with its record (or 104's text): handled by the match
    Relayed,     // 700 to 703, another client's message relayed by the server
    Ignored,     // 500, 501, 504, 505 sent back: dropped without a word
    NotHandled,  // 507, 508, 509 sent back: logged as not handled
    Test,        // 1001: logged
    Refused,     // the body could not be read; `why` says why
};

using MatchMessageRecord =
    std::variant<std::monostate, UnspecifiedMessage, UpdateMessage, OpponentLeftMessage, WaitGameGetReadyMessage,
                 StartGameSnapshot, RejoinSnapshot, ChangeTurnMessage, WaitForSelectMessage, SelectLineMessage,
                 CaptureBoxMessage, FinishGameMessage, PrintBoardMessage, ScoresMessage, MatchCancelledMessage,
                 PurchaseHintResultMessage, LooserMessage, PurchasedHintMessage, PurchasedFoldMessage,
                 ScoreLimitNotReachedMessage, JoinedPlayerMessage, VoiceChatMessage, StickerMessage, ChatMessage>;

struct ReceivedMatchMessage {
    int64_t wireOpCode = 0;  // as it came
    MatchOpCodes opCode = MatchOpCodes::OpCode_Server_Unspecified;
    ReceivedMatchHandling handling = ReceivedMatchHandling::Refused;
    std::string text;  // the body as text: 104's notice, 701's sender id
    MatchMessageRecord record;
    std::string why;  // for a refused message

    template <typename Record>
    [[nodiscard]] const Record* As() const {
        return std::get_if<Record>(&record);
    }
};

// No real message comes near this; a larger body is refused before it is parsed.
inline constexpr size_t kMaxMatchMessageBytes = 256 * 1024;

// `players` are the seats of the last 122, which a finish by winning team ranks.
[[nodiscard]] ReceivedMatchMessage ReadMatchMessage(int64_t opCode, std::string_view body,
                                                    const SeatMap<std::string>& players = {});
