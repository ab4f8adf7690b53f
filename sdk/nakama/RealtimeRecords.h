#pragma once
// The real-time socket's records to and from JSON. Decoders take the message object of an
// envelope (or a list element) and throw NakamaDecodeError when a field has the wrong type;
// missing fields read as their defaults. ChannelMessage and Notification decoders also serve
// the HTTP list calls, which return the same records.
#include "sdk/nakama/NakamaJson.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

namespace RealtimeRecords {

using Json = NakamaJson::Json;

// --- from the server
[[nodiscard]] UserPresence DecodeUserPresence(const Json& object);
[[nodiscard]] RealtimeError DecodeError(const Json& object);
[[nodiscard]] RealtimeRpc DecodeRpc(const Json& object);
[[nodiscard]] Status DecodeStatus(const Json& object);
[[nodiscard]] StatusPresenceEvent DecodeStatusPresenceEvent(const Json& object);
[[nodiscard]] Channel DecodeChannel(const Json& object);
[[nodiscard]] ChannelMessage DecodeChannelMessage(const Json& object);
[[nodiscard]] ChannelMessageAck DecodeChannelMessageAck(const Json& object);
[[nodiscard]] ChannelPresenceEvent DecodeChannelPresenceEvent(const Json& object);
[[nodiscard]] Match DecodeMatch(const Json& object);
[[nodiscard]] MatchData DecodeMatchData(const Json& object);
[[nodiscard]] MatchPresenceEvent DecodeMatchPresenceEvent(const Json& object);
[[nodiscard]] MatchmakerTicket DecodeMatchmakerTicket(const Json& object);
[[nodiscard]] MatchmakerMatched DecodeMatchmakerMatched(const Json& object);
[[nodiscard]] Party DecodeParty(const Json& object);
[[nodiscard]] PartyData DecodePartyData(const Json& object);
[[nodiscard]] PartyPresenceEvent DecodePartyPresenceEvent(const Json& object);
[[nodiscard]] PartyLeader DecodePartyLeader(const Json& object);
[[nodiscard]] PartyClose DecodePartyClose(const Json& object);
[[nodiscard]] PartyJoinRequest DecodePartyJoinRequest(const Json& object);
[[nodiscard]] PartyMatchmakerTicket DecodePartyMatchmakerTicket(const Json& object);
[[nodiscard]] Notification DecodeNotification(const Json& object);
// The "notifications" event: {"notifications":[...]}.
[[nodiscard]] std::vector<Notification> DecodeNotificationList(const Json& object);

// --- to the server. Optional fields are written only when set: the socket refuses fields it
// does not know, and older servers do not know every field.
[[nodiscard]] Json EncodeUserPresence(const UserPresence& presence);
[[nodiscard]] Json EncodePresences(const std::vector<UserPresence>& presences);
[[nodiscard]] Json EncodeMatchmakerRequest(const MatchmakerRequest& request);

}  // namespace RealtimeRecords
