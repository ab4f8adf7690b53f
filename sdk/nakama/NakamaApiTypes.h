#pragma once
// Records of the game server's HTTP API: what its replies carry and what some requests send.
// Field names follow the server's JSON in camelCase. As everywhere in this layer, a field the
// server left out holds its default; int64 values arrive as strings and are held as int64_t;
// timestamps are RFC 3339 and held as time points (the epoch when absent). Wrapper fields,
// which the server writes whenever they are set, are std::optional where "not set" differs
// from zero. ChannelMessage and Notification are the socket's records (NakamaRealtimeTypes.h).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sdk/nakama/NakamaRealtimeTypes.h"

// A user's public record.
struct NakamaUser {
    std::string id;
    std::string username;
    std::string displayName;
    std::string avatarUrl;
    std::string langTag;
    std::string location;
    std::string timezone;
    std::string metadata;  // a JSON object as text, written by server code only
    std::string facebookId;
    std::string googleId;
    std::string gamecenterId;
    std::string steamId;
    std::string appleId;
    std::string facebookInstantGameId;
    bool online = false;
    int32_t edgeCount = 0;  // friends
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
};

struct NakamaAccountDevice {
    std::string id;
    std::map<std::string, std::string> vars;
};

// The signed-in user's own account.
struct NakamaAccount {
    NakamaUser user;
    std::string wallet;  // a JSON object as text
    std::string email;
    std::vector<NakamaAccountDevice> devices;
    std::string customId;
    NakamaTimePoint verifyTime{};
    NakamaTimePoint disableTime{};
};

// What an account update changes: only the fields that are set.
struct NakamaAccountUpdate {
    std::optional<std::string> username;
    std::optional<std::string> displayName;
    std::optional<std::string> avatarUrl;
    std::optional<std::string> langTag;
    std::optional<std::string> location;
    std::optional<std::string> timezone;
};

// --- storage

enum class StoragePermissionRead : int32_t { NoRead = 0, OwnerRead = 1, PublicRead = 2 };
enum class StoragePermissionWrite : int32_t { NoWrite = 0, OwnerWrite = 1 };

struct StorageObjectId {
    std::string collection;
    std::string key;
    std::string userId;  // empty: objects the server owns
};

struct StorageObject {
    std::string collection;
    std::string key;
    std::string userId;
    std::string value;    // a JSON object as text
    std::string version;  // what a conditional write compares
    int32_t permissionRead = 0;
    int32_t permissionWrite = 0;
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
};

struct StorageObjectWrite {
    std::string collection;
    std::string key;
    std::string value;  // must be a JSON object as text
    // "" writes unconditionally, "*" only when the object does not exist yet, a version only
    // when it still matches.
    std::string version;
    std::optional<int32_t> permissionRead;   // unset: the server's default
    std::optional<int32_t> permissionWrite;
};

struct StorageObjectAck {
    std::string collection;
    std::string key;
    std::string version;
    std::string userId;
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
};

// --- friends

enum class FriendState : int32_t { Friend = 0, InviteSent = 1, InviteReceived = 2, Blocked = 3 };

struct Friend {
    NakamaUser user;
    int32_t state = 0;  // a FriendState
    NakamaTimePoint updateTime{};
    std::string metadata;
};

struct FriendList {
    std::vector<Friend> friends;
    std::string cursor;  // empty on the last page
};

// --- groups

enum class GroupUserState : int32_t { Superadmin = 0, Admin = 1, Member = 2, JoinRequest = 3 };

struct ApiGroup {
    std::string id;
    std::string creatorId;
    std::string name;
    std::string description;
    std::string langTag;
    std::string metadata;
    std::string avatarUrl;
    bool open = false;
    int32_t edgeCount = 0;  // members
    int32_t maxCount = 0;
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
};

struct GroupList {
    std::vector<ApiGroup> groups;
    std::string cursor;
};

struct GroupUser {
    NakamaUser user;
    int32_t state = 0;  // a GroupUserState
};

struct GroupUserList {
    std::vector<GroupUser> groupUsers;
    std::string cursor;
};

struct UserGroup {
    ApiGroup group;
    int32_t state = 0;  // a GroupUserState
};

struct UserGroupList {
    std::vector<UserGroup> userGroups;
    std::string cursor;
};

struct NakamaGroupCreate {
    std::string name;
    std::string description;
    std::string langTag;
    std::string avatarUrl;
    bool open = false;
    int32_t maxCount = 0;  // 0: the server's default (100)
};

// What a group update changes: only the fields that are set.
struct NakamaGroupUpdate {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> langTag;
    std::optional<std::string> avatarUrl;
    std::optional<bool> open;
};

// What a group list keeps; unset filters are left out of the query.
struct NakamaGroupFilter {
    std::string name;  // a trailing '%' matches by prefix
    std::string cursor;
    std::optional<int32_t> limit;
    std::string langTag;
    std::optional<int32_t> members;
    std::optional<bool> open;
};

// --- chat history, notifications

struct ChannelMessageList {
    std::vector<ChannelMessage> messages;
    std::string nextCursor;
    std::string prevCursor;
    std::string cacheableCursor;
};

struct NotificationList {
    std::vector<Notification> notifications;
    std::string cacheableCursor;  // passing it back gives only newer notifications
};

// --- leaderboards and tournaments

struct LeaderboardRecord {
    std::string leaderboardId;
    std::string ownerId;
    std::optional<std::string> username;
    int64_t score = 0;
    int64_t subscore = 0;
    int32_t numScore = 0;
    std::string metadata;
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
    NakamaTimePoint expiryTime{};
    int64_t rank = 0;
    int32_t maxNumScore = 0;
};

// Tournament record lists have the same shape.
struct LeaderboardRecordList {
    std::vector<LeaderboardRecord> records;
    std::vector<LeaderboardRecord> ownerRecords;
    std::string nextCursor;
    std::string prevCursor;
    int64_t rankCount = 0;
};

// --- remote procedures

struct NakamaRpc {
    std::string id;
    std::string payload;  // what the function returned
};
