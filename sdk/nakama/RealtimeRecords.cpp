/*
 * Maps the socket's message objects onto typed records, and a few records back to JSON. The
 * decoders keep no state and are built in layers: small templates read field groups that several
 * records share, DecodeUserPresence serves the records that hold a user, and lists are read by
 * passing an element decoder to ReadArray. Nothing here catches, so an error thrown by a field
 * reader reaches the caller and no partial record is returned. The encoders leave out optional
 * fields that are not set.
 */
#include "sdk/nakama/RealtimeRecords.h"

namespace RealtimeRecords {

using namespace NakamaJson;

namespace {

std::vector<UserPresence> ReadPresences(const Json& object, std::string_view key) {
    return ReadArray(object, key, DecodeUserPresence);
}

// Looks for the key first, so that a missing presence comes back as nullopt. DecodeUserPresence
// alone would give a presence with default fields, which a caller could not tell from a real
// sender.
std::optional<UserPresence> ReadOptionalPresence(const Json& object, std::string_view key) {
    if (!Find(object, key)) return std::nullopt;
    return DecodeUserPresence(ReadObject(object, key));
}

// Used for the elements of "users" and for "self" in DecodeMatchmakerMatched. Text and number
// properties arrive as two separate maps and stay separate.
MatchmakerUser DecodeMatchmakerUser(const Json& object) {
    MatchmakerUser user;
    user.presence = DecodeUserPresence(ReadObject(object, "presence"));
    user.partyId = ReadString(object, "party_id");
    user.stringProperties = ReadStringMap(object, "string_properties");
    user.numericProperties = ReadNumberMap(object, "numeric_properties");
    return user;
}

// Match data and party data: the sender (absent when the server sent it), the op code, the bytes.
template <typename Data>
void ReadSenderAndPayload(const Json& object, Data& data) {
    data.presence = ReadOptionalPresence(object, "presence");
    data.opCode = ReadInt64(object, "op_code");
    // The payload is read as bytes, unlike the `content` of a channel message, which stays a
    // string.
    data.data = ReadBytes(object, "data");
}

// Every channel record names its channel the same four ways.
template <typename Record>
void ReadChannelNames(const Json& object, Record& record) {
    // All four are read whatever the channel is named by; the ones not sent keep their defaults,
    // so a channel named by its room alone has just roomName filled.
    record.roomName = ReadString(object, "room_name");
    record.groupId = ReadString(object, "group_id");
    record.userIdOne = ReadString(object, "user_id_one");
    record.userIdTwo = ReadString(object, "user_id_two");
}

// What a channel message and the acknowledgement of one share.
template <typename Record>
void ReadChannelMessageFields(const Json& object, Record& record) {
    record.channelId = ReadString(object, "channel_id");
    record.messageId = ReadString(object, "message_id");
    record.code = ReadInt32(object, "code");
    record.username = ReadString(object, "username");
    record.createTime = ReadTime(object, "create_time");
    record.updateTime = ReadTime(object, "update_time");
    record.persistent = ReadBool(object, "persistent");
    // Included here, so callers of this helper must not read the channel names again.
    ReadChannelNames(object, record);
}

}  // namespace

UserPresence DecodeUserPresence(const Json& object) {
    UserPresence presence;
    presence.userId = ReadString(object, "user_id");
    presence.sessionId = ReadString(object, "session_id");
    presence.username = ReadString(object, "username");
    presence.persistence = ReadBool(object, "persistence");
    // Optional so that no status and an empty status stay distinct; EncodeUserPresence keeps the
    // same distinction on the way out.
    presence.status = ReadOptionalString(object, "status");
    return presence;
}

RealtimeError DecodeError(const Json& object) {
    RealtimeError error;
    error.code = ReadInt32(object, "code");
    error.message = ReadString(object, "message");
    error.context = ReadStringMap(object, "context");
    return error;
}

RealtimeRpc DecodeRpc(const Json& object) {
    // The braces fill members by position. Both values are strings, so reordering the struct's
    // members would swap them without a compile error; the other brace-built records here depend
    // on member order too.
    return RealtimeRpc{ReadString(object, "id"), ReadString(object, "payload")};
}

Status DecodeStatus(const Json& object) { return Status{ReadPresences(object, "presences")}; }

StatusPresenceEvent DecodeStatusPresenceEvent(const Json& object) {
    // Joins and leaves are lists of the same type, so their order must match the struct's.
    return StatusPresenceEvent{ReadPresences(object, "joins"), ReadPresences(object, "leaves")};
}

Channel DecodeChannel(const Json& object) {
    Channel channel;
    channel.id = ReadString(object, "id");
    channel.presences = ReadPresences(object, "presences");
    // Decoded apart from the presences; it is neither searched for in that list nor added to it.
    channel.self = DecodeUserPresence(ReadObject(object, "self"));
    ReadChannelNames(object, channel);
    return channel;
}

ChannelMessage DecodeChannelMessage(const Json& object) {
    ChannelMessage message;
    // Fills everything the acknowledgement also has; just the sender and the content are
    // particular to a full message.
    ReadChannelMessageFields(object, message);
    message.senderId = ReadString(object, "sender_id");
    // Kept as the text that was sent; it is not parsed any further here.
    message.content = ReadString(object, "content");
    return message;
}

ChannelMessageAck DecodeChannelMessageAck(const Json& object) {
    ChannelMessageAck ack;
    ReadChannelMessageFields(object, ack);
    return ack;
}

ChannelPresenceEvent DecodeChannelPresenceEvent(const Json& object) {
    ChannelPresenceEvent event;
    event.channelId = ReadString(object, "channel_id");
    event.joins = ReadPresences(object, "joins");
    event.leaves = ReadPresences(object, "leaves");
    ReadChannelNames(object, event);
    return event;
}

Match DecodeMatch(const Json& object) {
    Match match;
    match.matchId = ReadString(object, "match_id");
    match.authoritative = ReadBool(object, "authoritative");
    // Optional here, so a match without a label differs from one with an empty label. DecodeParty
    // reads its label as a plain string and makes no such difference.
    match.label = ReadOptionalString(object, "label");
    // The server's own count, not derived from the presences or compared with them.
    match.size = ReadInt32(object, "size");
    match.presences = ReadPresences(object, "presences");
    match.self = DecodeUserPresence(ReadObject(object, "self"));
    return match;
}

MatchData DecodeMatchData(const Json& object) {
    MatchData data;
    data.matchId = ReadString(object, "match_id");
    // Reads the sender, op code and bytes in the same way as DecodePartyData; the template needs
    // nothing but matching member names.
    ReadSenderAndPayload(object, data);
    data.reliable = ReadBool(object, "reliable");
    return data;
}

MatchPresenceEvent DecodeMatchPresenceEvent(const Json& object) {
    return MatchPresenceEvent{ReadString(object, "match_id"), ReadPresences(object, "joins"),
                              ReadPresences(object, "leaves")};
}

MatchmakerTicket DecodeMatchmakerTicket(const Json& object) { return MatchmakerTicket{ReadString(object, "ticket")}; }

MatchmakerMatched DecodeMatchmakerMatched(const Json& object) {
    MatchmakerMatched matched;
    matched.ticket = ReadString(object, "ticket");
    // The match id and the token are both read with no check on which one was sent, so the
    // consumer has to look for the one that is filled.
    matched.matchId = ReadString(object, "match_id");
    matched.token = ReadString(object, "token");
    matched.users = ReadArray(object, "users", DecodeMatchmakerUser);
    // A full matchmaker user with its properties, where the `self` of a channel, match or party is
    // a bare presence.
    matched.self = DecodeMatchmakerUser(ReadObject(object, "self"));
    return matched;
}

Party DecodeParty(const Json& object) {
    Party party;
    party.partyId = ReadString(object, "party_id");
    party.open = ReadBool(object, "open");
    party.hidden = ReadBool(object, "hidden");
    party.maxSize = ReadInt32(object, "max_size");
    party.label = ReadString(object, "label");
    party.self = DecodeUserPresence(ReadObject(object, "self"));
    // Not optional: a party message without a leader gives a presence with default fields, so test
    // its ids rather than expecting an unset value.
    party.leader = DecodeUserPresence(ReadObject(object, "leader"));
    party.presences = ReadPresences(object, "presences");
    return party;
}

PartyData DecodePartyData(const Json& object) {
    PartyData data;
    data.partyId = ReadString(object, "party_id");
    ReadSenderAndPayload(object, data);
    return data;
}

PartyPresenceEvent DecodePartyPresenceEvent(const Json& object) {
    return PartyPresenceEvent{ReadString(object, "party_id"), ReadPresences(object, "joins"),
                              ReadPresences(object, "leaves")};
}

PartyLeader DecodePartyLeader(const Json& object) {
    // The new leader arrives under "presence", not under "leader" as in DecodeParty.
    return PartyLeader{ReadString(object, "party_id"), DecodeUserPresence(ReadObject(object, "presence"))};
}

PartyClose DecodePartyClose(const Json& object) { return PartyClose{ReadString(object, "party_id")}; }

PartyJoinRequest DecodePartyJoinRequest(const Json& object) {
    return PartyJoinRequest{ReadString(object, "party_id"), ReadPresences(object, "presences")};
}

PartyMatchmakerTicket DecodePartyMatchmakerTicket(const Json& object) {
    // The same ticket field as in DecodeMatchmakerTicket, with the party it belongs to in front.
    return PartyMatchmakerTicket{ReadString(object, "party_id"), ReadString(object, "ticket")};
}

Notification DecodeNotification(const Json& object) {
    Notification notification;
    notification.id = ReadString(object, "id");
    notification.subject = ReadString(object, "subject");
    notification.content = ReadString(object, "content");
    notification.code = ReadInt32(object, "code");
    notification.senderId = ReadString(object, "sender_id");
    notification.createTime = ReadTime(object, "create_time");
    notification.persistent = ReadBool(object, "persistent");
    return notification;
}

std::vector<Notification> DecodeNotificationList(const Json& object) {
    // Hands back the bare vector, as the message has no other field that is read.
    return ReadArray(object, "notifications", DecodeNotification);
}

// The ids and the username are written even when empty. A false persistence is left out, which
// reads back as the default, while a status that is set but empty is still written.
Json EncodeUserPresence(const UserPresence& presence) {
    Json object = Json::object();
    object["user_id"] = presence.userId;
    object["session_id"] = presence.sessionId;
    object["username"] = presence.username;
    if (presence.persistence) object["persistence"] = true;
    if (presence.status) object["status"] = *presence.status;
    return object;
}

Json EncodePresences(const std::vector<UserPresence>& presences) {
    // Starts as an array because a default Json value is null: an empty list must encode as [],
    // not null.
    Json list = Json::array();
    for (const auto& presence : presences) list.push_back(EncodeUserPresence(presence));
    return list;
}

// The counts and the query are always written, and nothing here checks that the minimum is below
// the maximum. Minimum 2, maximum 4 and query "*" with nothing else set give
// {"min_count":2,"max_count":4,"query":"*"}.
Json EncodeMatchmakerRequest(const MatchmakerRequest& request) {
    Json object = Json::object();
    object["min_count"] = request.minCount;
    object["max_count"] = request.maxCount;
    object["query"] = request.query;
    if (!request.stringProperties.empty()) object["string_properties"] = request.stringProperties;
    if (!request.numericProperties.empty()) object["numeric_properties"] = request.numericProperties;
    // Tests whether a value is set, not whether it is non-zero.
    if (request.countMultiple) object["count_multiple"] = *request.countMultiple;
    return object;
}

}  // namespace RealtimeRecords
