/*
 * Offers two layers over the realtime record types: the Encode functions give a bare record, for a
 * caller that wraps it itself, and the EventEnvelope overloads give a whole event message whose
 * kind follows from the argument's C++ type. TestServerRealtime::Push builds on the second layer,
 * so a record type needs an overload here before it can be pushed. Results are returned by value
 * and are the caller's to change, for instance to add a cid.
 */
#pragma once
// The socket's records as the server writes them (fields at their default left out, int64 as
// strings, bytes as base64), for the test server's replies and pushed events.
#include <nlohmann/json.hpp>

#include "sdk/nakama/NakamaRealtimeTypes.h"

namespace TestRealtimeRecords {

using Json = nlohmann::json;

[[nodiscard]] Json EncodePresence(const UserPresence& presence);
[[nodiscard]] Json EncodePresences(const std::vector<UserPresence>& presences);
[[nodiscard]] Json EncodeError(const RealtimeError& error);
// Status, Channel, ChannelMessageAck and Match have an encoder but no EventEnvelope overload.
[[nodiscard]] Json EncodeStatus(const Status& status);
[[nodiscard]] Json EncodeStatusPresenceEvent(const StatusPresenceEvent& event);
[[nodiscard]] Json EncodeChannel(const Channel& channel);
[[nodiscard]] Json EncodeChannelMessage(const ChannelMessage& message);
[[nodiscard]] Json EncodeChannelMessageAck(const ChannelMessageAck& ack);
[[nodiscard]] Json EncodeChannelPresenceEvent(const ChannelPresenceEvent& event);
[[nodiscard]] Json EncodeMatch(const Match& match);
[[nodiscard]] Json EncodeMatchData(const MatchData& data);
[[nodiscard]] Json EncodeMatchPresenceEvent(const MatchPresenceEvent& event);
[[nodiscard]] Json EncodeMatchmakerMatched(const MatchmakerMatched& matched);
[[nodiscard]] Json EncodeParty(const Party& party);
[[nodiscard]] Json EncodePartyData(const PartyData& data);
[[nodiscard]] Json EncodePartyPresenceEvent(const PartyPresenceEvent& event);
[[nodiscard]] Json EncodePartyLeader(const PartyLeader& leader);
[[nodiscard]] Json EncodePartyClose(const PartyClose& close);
[[nodiscard]] Json EncodePartyJoinRequest(const PartyJoinRequest& request);
[[nodiscard]] Json EncodePartyMatchmakerTicket(const PartyMatchmakerTicket& ticket);
[[nodiscard]] Json EncodeNotifications(const std::vector<Notification>& notifications);

// {"<kind>": <record>}: the envelope an event travels in (no cid).
[[nodiscard]] Json EventEnvelope(const RealtimeError& error);
// Push calls these by qualified name from a template, so a new overload must be declared before
// that template, as it is when added here; one declared later would not be found.
[[nodiscard]] Json EventEnvelope(const StatusPresenceEvent& event);
[[nodiscard]] Json EventEnvelope(const ChannelMessage& message);
[[nodiscard]] Json EventEnvelope(const ChannelPresenceEvent& event);
[[nodiscard]] Json EventEnvelope(const MatchData& data);
[[nodiscard]] Json EventEnvelope(const MatchPresenceEvent& event);
[[nodiscard]] Json EventEnvelope(const MatchmakerMatched& matched);
[[nodiscard]] Json EventEnvelope(const Party& party);
[[nodiscard]] Json EventEnvelope(const PartyData& data);
[[nodiscard]] Json EventEnvelope(const PartyPresenceEvent& event);
[[nodiscard]] Json EventEnvelope(const PartyLeader& leader);
[[nodiscard]] Json EventEnvelope(const PartyClose& close);
[[nodiscard]] Json EventEnvelope(const PartyJoinRequest& request);
[[nodiscard]] Json EventEnvelope(const PartyMatchmakerTicket& ticket);
// Takes the whole vector and makes one envelope of it; a single notification has to be put in a
// vector first.
[[nodiscard]] Json EventEnvelope(const std::vector<Notification>& notifications);

}  // namespace TestRealtimeRecords
