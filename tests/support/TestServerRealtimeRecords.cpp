/*
 * Turns the socket's C++ records into nlohmann JSON, built from the bottom up: the Put helpers
 * write single optional fields, the Encode functions combine them with EncodePresence for nested
 * users, and each EventEnvelope overload sets an encoded record under its event's kind. The
 * functions share no state and leave their arguments unchanged, so calls may come in any order.
 * Whether a default value is written is decided field by field: some go through a test first,
 * others are set as they are. A reader must therefore take a missing key as the default, not as an
 * error.
 */
#include "tests/support/TestServerRealtimeRecords.h"

#include "sdk/nakama/NakamaJson.h"

namespace TestRealtimeRecords {

namespace {

// The server leaves out empty lists, strings and false flags; so do we.
void PutString(Json& object, const char* key, const std::string& value) {
    if (!value.empty()) object[key] = value;
}
void PutList(Json& object, const char* key, const std::vector<UserPresence>& presences) {
    if (!presences.empty()) object[key] = EncodePresences(presences);
}
// A default-constructed time counts as "not set", so that one value cannot be sent as a time.
void PutTime(Json& object, const char* key, NakamaTimePoint time) {
    if (time != NakamaTimePoint{}) object[key] = NakamaJson::FormatTime(time);
}
// Match data and party data: the sender (absent when the server sent it), the op code as an
// int64 string, the bytes as base64.
template <typename Data>
void PutSenderAndPayload(Json& object, const Data& data) {
    if (data.presence) object["presence"] = EncodePresence(*data.presence);
    // Op code 5 goes out as "5": a JSON number read as a double is no longer exact above 2^53. Op
    // code 0 leaves the key out.
    if (data.opCode != 0) object["op_code"] = std::to_string(data.opCode);
    // Raw bytes need not be valid UTF-8, and nlohmann throws when it dumps a string that is not;
    // base64 keeps them ASCII. The bytes "abc" become "YWJj".
    if (!data.data.empty()) object["data"] = NakamaJson::Base64Encode(data.data);
}

// Writes whichever names are filled, with no check that they fit together: a record with just
// roomName "lobby" gets room_name and none of the other three keys.
template <typename Record>
void PutChannelNames(Json& object, const Record& record) {
    PutString(object, "room_name", record.roomName);
    PutString(object, "group_id", record.groupId);
    PutString(object, "user_id_one", record.userIdOne);
    PutString(object, "user_id_two", record.userIdTwo);
}

// What a channel message and its acknowledgement share; code and persistent are wrappers,
// written even at their defaults.
template <typename Record>
Json ChannelMessageFields(const Record& record) {
    Json object = Json::object();
    object["channel_id"] = record.channelId;
    object["message_id"] = record.messageId;
    object["code"] = record.code;
    PutString(object, "username", record.username);
    PutTime(object, "create_time", record.createTime);
    PutTime(object, "update_time", record.updateTime);
    object["persistent"] = record.persistent;
    PutChannelNames(object, record);
    return object;
}

// Works for any event with joins and leaves. One join in channel "c1" and no leaves gives
// {"channel_id":"c1","joins":[...]}, without a leaves key. An empty id drops the id key too.
template <typename Event>
Json JoinsAndLeaves(const char* idKey, const std::string& id, const Event& event) {
    // Must start as an object: a default Json is null, and an event with no id, joins or leaves
    // would then be sent as null instead of {}.
    Json object = Json::object();
    PutString(object, idKey, id);
    PutList(object, "joins", event.joins);
    PutList(object, "leaves", event.leaves);
    return object;
}

// Used both for the users list and for self, so the two have the same shape. A user outside a
// party has no party_id key.
Json EncodeMatchmakerUser(const MatchmakerUser& user) {
    Json object = Json::object();
    object["presence"] = EncodePresence(user.presence);
    PutString(object, "party_id", user.partyId);
    if (!user.stringProperties.empty()) object["string_properties"] = user.stringProperties;
    if (!user.numericProperties.empty()) object["numeric_properties"] = user.numericProperties;
    return object;
}

// Takes the message by value so that an encoder's temporary result is moved into the envelope and
// its tree is not copied.
Json Wrap(const char* kind, Json message) {
    Json envelope = Json::object();
    envelope[kind] = std::move(message);
    return envelope;
}

}  // namespace

Json EncodePresence(const UserPresence& presence) {
    Json object = Json::object();
    PutString(object, "user_id", presence.userId);
    PutString(object, "session_id", presence.sessionId);
    PutString(object, "username", presence.username);
    if (presence.persistence) object["persistence"] = true;
    // The test is on the optional, not on the text: a status set to "" is still written, so a
    // reader can tell it from no status at all.
    if (presence.status) object["status"] = *presence.status;  // a wrapper
    return object;
}

// Keeps the caller's order. An empty vector gives [] here; it is PutList that leaves the whole key
// out.
Json EncodePresences(const std::vector<UserPresence>& presences) {
    Json list = Json::array();
    for (const auto& presence : presences) list.push_back(EncodePresence(presence));
    return list;
}

// The code is a plain JSON number, unlike a match's op code. An error with code 0, no message and
// no context comes out as {}.
Json EncodeError(const RealtimeError& error) {
    Json object = Json::object();
    if (error.code != 0) object["code"] = error.code;
    PutString(object, "message", error.message);
    if (!error.context.empty()) object["context"] = error.context;
    return object;
}

Json EncodeStatus(const Status& status) {
    Json object = Json::object();
    PutList(object, "presences", status.presences);
    return object;
}

// This event has no id of its own. The empty id makes PutString skip the field, so the empty key
// never gets into the object.
Json EncodeStatusPresenceEvent(const StatusPresenceEvent& event) { return JoinsAndLeaves("", "", event); }

// The channel's id goes under "id" here, whereas messages and presence events use "channel_id".
Json EncodeChannel(const Channel& channel) {
    Json object = Json::object();
    object["id"] = channel.id;
    PutList(object, "presences", channel.presences);
    object["self"] = EncodePresence(channel.self);
    PutChannelNames(object, channel);
    return object;
}

// Content is set as one string: JSON text inside it is escaped when dumped and does not become a
// nested object.
Json EncodeChannelMessage(const ChannelMessage& message) {
    Json object = ChannelMessageFields(message);
    PutString(object, "sender_id", message.senderId);
    PutString(object, "content", message.content);
    return object;
}

Json EncodeChannelMessageAck(const ChannelMessageAck& ack) { return ChannelMessageFields(ack); }

Json EncodeChannelPresenceEvent(const ChannelPresenceEvent& event) {
    Json object = JoinsAndLeaves("channel_id", event.channelId, event);
    PutChannelNames(object, event);
    return object;
}

Json EncodeMatch(const Match& match) {
    Json object = Json::object();
    object["match_id"] = match.matchId;
    if (match.authoritative) object["authoritative"] = true;
    // An optional label: when set it is written even if empty, while a party's plain string label
    // is left out when empty.
    if (match.label) object["label"] = *match.label;
    if (match.size != 0) object["size"] = match.size;
    PutList(object, "presences", match.presences);
    object["self"] = EncodePresence(match.self);
    return object;
}

Json EncodeMatchData(const MatchData& data) {
    Json object = Json::object();
    object["match_id"] = data.matchId;
    PutSenderAndPayload(object, data);
    if (data.reliable) object["reliable"] = true;
    return object;
}

Json EncodeMatchPresenceEvent(const MatchPresenceEvent& event) {
    return JoinsAndLeaves("match_id", event.matchId, event);
}

// Match id and token are tested separately, so the caller decides which of them the client sees.
// The users list is written even when empty, and self is encoded on its own, without being looked
// up in users or added to it.
Json EncodeMatchmakerMatched(const MatchmakerMatched& matched) {
    Json object = Json::object();
    object["ticket"] = matched.ticket;
    PutString(object, "match_id", matched.matchId);
    PutString(object, "token", matched.token);
    Json users = Json::array();
    for (const auto& user : matched.users) users.push_back(EncodeMatchmakerUser(user));
    object["users"] = std::move(users);
    object["self"] = EncodeMatchmakerUser(matched.self);
    return object;
}

Json EncodeParty(const Party& party) {
    Json object = Json::object();
    object["party_id"] = party.partyId;
    if (party.open) object["open"] = true;
    if (party.hidden) object["hidden"] = true;
    if (party.maxSize != 0) object["max_size"] = party.maxSize;
    PutString(object, "label", party.label);
    object["self"] = EncodePresence(party.self);
    object["leader"] = EncodePresence(party.leader);
    PutList(object, "presences", party.presences);
    return object;
}

// Shares the sender, op code and base64 rules with match data, but has no reliable flag.
Json EncodePartyData(const PartyData& data) {
    Json object = Json::object();
    object["party_id"] = data.partyId;
    PutSenderAndPayload(object, data);
    return object;
}

Json EncodePartyPresenceEvent(const PartyPresenceEvent& event) {
    return JoinsAndLeaves("party_id", event.partyId, event);
}

Json EncodePartyLeader(const PartyLeader& leader) {
    return Json{{"party_id", leader.partyId}, {"presence", EncodePresence(leader.presence)}};
}

// Both pairs of braces count: nlohmann reads a list of pairs that start with a string as an
// object. With a single pair this would be the array ["party_id", "<id>"].
Json EncodePartyClose(const PartyClose& close) { return Json{{"party_id", close.partyId}}; }

Json EncodePartyJoinRequest(const PartyJoinRequest& request) {
    Json object = Json::object();
    object["party_id"] = request.partyId;
    PutList(object, "presences", request.presences);
    return object;
}

Json EncodePartyMatchmakerTicket(const PartyMatchmakerTicket& ticket) {
    return Json{{"party_id", ticket.partyId}, {"ticket", ticket.ticket}};
}

// An empty vector still gives {"notifications":[]}, since the list is written without a test.
Json EncodeNotifications(const std::vector<Notification>& notifications) {
    Json list = Json::array();
    for (const auto& notification : notifications) {
        Json object = Json::object();
        object["id"] = notification.id;
        PutString(object, "subject", notification.subject);
        PutString(object, "content", notification.content);
        if (notification.code != 0) object["code"] = notification.code;
        // On the socket the server's own notifications carry the all-zero user id.
        object["sender_id"] =
            notification.senderId.empty() ? "00000000-0000-0000-0000-000000000000" : notification.senderId;
        PutTime(object, "create_time", notification.createTime);
        if (notification.persistent) object["persistent"] = true;
        list.push_back(std::move(object));
    }
    return Json{{"notifications", std::move(list)}};
}

// From here on, the argument's type picks the kind, so the caller never spells the event's name. A
// kind must match what the client's parser looks for.
Json EventEnvelope(const RealtimeError& error) { return Wrap("error", EncodeError(error)); }
Json EventEnvelope(const StatusPresenceEvent& event) {
    return Wrap("status_presence_event", EncodeStatusPresenceEvent(event));
}
Json EventEnvelope(const ChannelMessage& message) { return Wrap("channel_message", EncodeChannelMessage(message)); }
Json EventEnvelope(const ChannelPresenceEvent& event) {
    return Wrap("channel_presence_event", EncodeChannelPresenceEvent(event));
}
Json EventEnvelope(const MatchData& data) { return Wrap("match_data", EncodeMatchData(data)); }
Json EventEnvelope(const MatchPresenceEvent& event) {
    return Wrap("match_presence_event", EncodeMatchPresenceEvent(event));
}
Json EventEnvelope(const MatchmakerMatched& matched) {
    return Wrap("matchmaker_matched", EncodeMatchmakerMatched(matched));
}
Json EventEnvelope(const Party& party) { return Wrap("party", EncodeParty(party)); }
Json EventEnvelope(const PartyData& data) { return Wrap("party_data", EncodePartyData(data)); }
Json EventEnvelope(const PartyPresenceEvent& event) {
    return Wrap("party_presence_event", EncodePartyPresenceEvent(event));
}
Json EventEnvelope(const PartyLeader& leader) { return Wrap("party_leader", EncodePartyLeader(leader)); }
Json EventEnvelope(const PartyClose& close) { return Wrap("party_close", EncodePartyClose(close)); }
Json EventEnvelope(const PartyJoinRequest& request) {
    return Wrap("party_join_request", EncodePartyJoinRequest(request));
}
Json EventEnvelope(const PartyMatchmakerTicket& ticket) {
    return Wrap("party_matchmaker_ticket", EncodePartyMatchmakerTicket(ticket));
}
// The name appears twice on the wire, {"notifications":{"notifications":[...]}}: first as the
// envelope's kind, then as the record's own list field.
Json EventEnvelope(const std::vector<Notification>& notifications) {
    return Wrap("notifications", EncodeNotifications(notifications));
}

}  // namespace TestRealtimeRecords
