// Whatever the server sends, decoding ends in a record or a NakamaDecodeError: no other
// exception, no crash. Match and party data also survive being written back the way the
// server writes them and read again (op codes keep all their bits, bytes stay bytes).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdk/nakama/NakamaApiRecords.h"
#include "sdk/nakama/RealtimeEnvelope.h"
#include "sdk/nakama/RealtimeRecords.h"
#include "tests/support/TestServerRealtimeRecords.h"

namespace {

using Json = NakamaJson::Json;

template <typename Decode>
void Try(Decode decode, const Json& object) {
    try {
        (void)decode(object);
    } catch (const NakamaDecodeError&) {
        // refused as malformed: the expected ending for bad input
    }
}

template <typename Record, typename Encode>
void RoundTrip(const Json& object, Record (*decode)(const Json&), Encode encode) {
    Record first;
    try {
        first = decode(object);
    } catch (const NakamaDecodeError&) {
        return;
    }
    Record second = decode(encode(first));
    if (second.opCode != first.opCode || second.data != first.data || second.presence.has_value() != first.presence.has_value()) {
        std::abort();
    }
}

void EveryDecoder(const Json& object) {
    using namespace RealtimeRecords;
    Try(DecodeUserPresence, object);
    Try(DecodeError, object);
    Try(DecodeRpc, object);
    Try(DecodeStatus, object);
    Try(DecodeStatusPresenceEvent, object);
    Try(DecodeChannel, object);
    Try(DecodeChannelMessage, object);
    Try(DecodeChannelMessageAck, object);
    Try(DecodeChannelPresenceEvent, object);
    Try(DecodeMatch, object);
    Try(DecodeMatchPresenceEvent, object);
    Try(DecodeMatchmakerTicket, object);
    Try(DecodeMatchmakerMatched, object);
    Try(DecodeParty, object);
    Try(DecodePartyPresenceEvent, object);
    Try(DecodePartyLeader, object);
    Try(DecodePartyClose, object);
    Try(DecodePartyJoinRequest, object);
    Try(DecodePartyMatchmakerTicket, object);
    Try(DecodeNotification, object);
    Try(DecodeNotificationList, object);
    RoundTrip(object, DecodeMatchData, TestRealtimeRecords::EncodeMatchData);
    RoundTrip(object, DecodePartyData, TestRealtimeRecords::EncodePartyData);

    Try(NakamaApiRecords::DecodeUser, object);
    Try(NakamaApiRecords::DecodeAccount, object);
    Try(NakamaApiRecords::DecodeUsers, object);
    Try(NakamaApiRecords::DecodeStorageObject, object);
    Try(NakamaApiRecords::DecodeStorageObjects, object);
    Try(NakamaApiRecords::DecodeStorageObjectAcks, object);
    Try(NakamaApiRecords::DecodeFriendList, object);
    Try(NakamaApiRecords::DecodeGroup, object);
    Try(NakamaApiRecords::DecodeGroupList, object);
    Try(NakamaApiRecords::DecodeGroupUserList, object);
    Try(NakamaApiRecords::DecodeUserGroupList, object);
    Try(NakamaApiRecords::DecodeChannelMessageList, object);
    Try(NakamaApiRecords::DecodeNotificationList, object);
    Try(NakamaApiRecords::DecodeLeaderboardRecord, object);
    Try(NakamaApiRecords::DecodeLeaderboardRecordList, object);
    Try([](const Json& o) { return NakamaApiRecords::DecodeRpc(o, "id"); }, object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto envelope = DecodeEnvelope(text);
    if (envelope.ok()) {
        EveryDecoder(envelope.value.body);
    } else if (auto parsed = NakamaJson::Parse(text)) {
        // An HTTP reply is a bare object, not an envelope.
        EveryDecoder(*parsed);
    }
    return 0;
}
