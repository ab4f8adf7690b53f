#pragma once
// Records carried by the game server's real-time socket: the replies to socket requests and
// the events the server pushes. Field names follow the server's JSON in camelCase.
//
// How the server encodes them, and what the decoder makes of it:
// - fields at their default value are left out, so a missing field is its default here;
// - int64 values (op codes) come as strings and are read into int64_t;
// - bytes (match and party data) come as base64 and are held decoded, as raw bytes in a
//   std::string (not necessarily UTF-8);
// - "wrapper" fields (a presence's status, a match label) are written when set, even when
//   empty, so they are std::optional: absent means "not set", which is not the same as "".
// ChannelMessage and Notification are also what the HTTP list calls return.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

using NakamaTimePoint = std::chrono::system_clock::time_point;
using StringProperties = std::map<std::string, std::string>;
using NumericProperties = std::map<std::string, double>;

// One user on one socket. A user has one sessionId per open socket.
struct UserPresence {
    std::string userId;
    std::string sessionId;
    std::string username;
    bool persistence = false;
    std::optional<std::string> status;

    // Two presences are the same socket of the same user; status and persistence may differ.
    [[nodiscard]] bool SameSession(const UserPresence& other) const {
        return userId == other.userId && sessionId == other.sessionId;
    }
};

// ---------------------------------------------------------------------------------------------
// Errors the server sends on the socket (as a reply with a cid, or on its own).

enum class RealtimeErrorCode : int32_t {
    RuntimeException = 0,
    UnrecognizedPayload = 1,
    MissingPayload = 2,
    BadInput = 3,
    MatchNotFound = 4,
    MatchJoinRejected = 5,
    RuntimeFunctionNotFound = 6,
    RuntimeFunctionException = 7,
};

struct RealtimeError {
    int32_t code = 0;  // a RealtimeErrorCode, kept as a number: newer servers may add codes
    std::string message;
    std::map<std::string, std::string> context;
};

// ---------------------------------------------------------------------------------------------
// Remote procedure call over the socket. The payload is any string; it need not be JSON.

struct RealtimeRpc {
    std::string id;
    std::string payload;
};

// ---------------------------------------------------------------------------------------------
// Status of followed users.

// The reply to a follow: the followed users who are online now.
struct Status {
    std::vector<UserPresence> presences;
};

// A status change arrives as a join with the new status and a leave with the old one; going
// offline is a leave alone.
struct StatusPresenceEvent {
    std::vector<UserPresence> joins;
    std::vector<UserPresence> leaves;
};

// ---------------------------------------------------------------------------------------------
// Chat channels.

enum class ChannelType : int32_t {
    Room = 1,
    DirectMessage = 2,
    Group = 3,
};

// Channel message codes; codes 3 and above are written by the server for group changes.
enum class ChannelMessageCode : int32_t {
    Chat = 0,
    ChatUpdate = 1,
    ChatRemove = 2,
    GroupJoin = 3,
    GroupAdd = 4,
    GroupLeave = 5,
    GroupKick = 6,
    GroupPromote = 7,
    GroupBan = 8,
    GroupDemote = 9,
};

// The reply to a channel join. `presences` are the other members; `self` is this socket.
struct Channel {
    std::string id;
    std::vector<UserPresence> presences;
    UserPresence self;
    std::string roomName;
    std::string groupId;
    std::string userIdOne;
    std::string userIdTwo;
};

struct ChannelMessage {
    std::string channelId;
    std::string messageId;
    int32_t code = 0;  // a ChannelMessageCode
    std::string senderId;
    std::string username;
    std::string content;  // a JSON object as text
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
    bool persistent = false;
    std::string roomName;
    std::string groupId;
    std::string userIdOne;
    std::string userIdTwo;
};

// The reply to sending, updating and removing a channel message.
struct ChannelMessageAck {
    std::string channelId;
    std::string messageId;
    int32_t code = 0;
    std::string username;
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
    bool persistent = false;
    std::string roomName;
    std::string groupId;
    std::string userIdOne;
    std::string userIdTwo;
};

struct ChannelPresenceEvent {
    std::string channelId;
    std::vector<UserPresence> joins;
    std::vector<UserPresence> leaves;
    std::string roomName;
    std::string groupId;
    std::string userIdOne;
    std::string userIdTwo;
};

// ---------------------------------------------------------------------------------------------
// Matches.

// The reply to a match create or join. `presences` are the other members.
struct Match {
    std::string matchId;
    bool authoritative = false;
    std::optional<std::string> label;
    int32_t size = 0;
    std::vector<UserPresence> presences;
    UserPresence self;
};

// One match message ("match state"). `presence` is the sender; it is absent when the match
// handler on the server sent the message itself.
struct MatchData {
    std::string matchId;
    std::optional<UserPresence> presence;
    int64_t opCode = 0;
    std::string data;  // raw bytes
    bool reliable = false;
};

struct MatchPresenceEvent {
    std::string matchId;
    std::vector<UserPresence> joins;
    std::vector<UserPresence> leaves;
};

// ---------------------------------------------------------------------------------------------
// Matchmaker.

// What a ticket asks for; shared by the solo and the party matchmaker.
struct MatchmakerRequest {
    int32_t minCount = 2;
    int32_t maxCount = 2;
    std::string query = "*";
    StringProperties stringProperties;
    NumericProperties numericProperties;
    std::optional<int32_t> countMultiple;
};

struct MatchmakerTicket {
    std::string ticket;
};

struct MatchmakerUser {
    UserPresence presence;
    std::string partyId;
    StringProperties stringProperties;
    NumericProperties numericProperties;
};

// A match was found. It carries either a match id (a match the server created) or a token
// to join with (a relayed match).
struct MatchmakerMatched {
    std::string ticket;
    std::string matchId;
    std::string token;
    std::vector<MatchmakerUser> users;  // everyone, the recipient included
    MatchmakerUser self;
};

// ---------------------------------------------------------------------------------------------
// Parties.

// The reply to a party create; also sent to a member who has just been admitted.
struct Party {
    std::string partyId;
    bool open = false;
    bool hidden = false;
    int32_t maxSize = 0;
    std::string label;
    UserPresence self;
    UserPresence leader;
    std::vector<UserPresence> presences;  // every member
};

struct PartyData {
    std::string partyId;
    std::optional<UserPresence> presence;  // the sender
    int64_t opCode = 0;
    std::string data;  // raw bytes
};

struct PartyPresenceEvent {
    std::string partyId;
    std::vector<UserPresence> joins;
    std::vector<UserPresence> leaves;
};

struct PartyLeader {
    std::string partyId;
    UserPresence presence;
};

struct PartyClose {
    std::string partyId;
};

// Users asking to join a closed party; an event to the leader and the reply to listing them.
struct PartyJoinRequest {
    std::string partyId;
    std::vector<UserPresence> presences;
};

struct PartyMatchmakerTicket {
    std::string partyId;
    std::string ticket;
};

// ---------------------------------------------------------------------------------------------
// Notifications.

struct Notification {
    std::string id;
    std::string subject;
    std::string content;  // a JSON object as text
    int32_t code = 0;     // negative codes are the server's own, others the game's
    std::string senderId;
    NakamaTimePoint createTime{};
    bool persistent = false;
};
