/*
 * Builds typed records from the parsed JSON of HTTP replies. A decoder fills one struct from one
 * object by key, and larger records are put together from smaller ones: a list decoder hands an
 * element decoder to ReadArray, and a nested record is fetched with ReadObject and passed on to
 * its own decoder. There is no shared state and no order of calls to keep. Nothing here catches,
 * so a NakamaDecodeError thrown deep inside a list also leaves the outermost decoder, and the
 * caller gets no partial record.
 */
#include "sdk/nakama/NakamaApiRecords.h"

#include "sdk/nakama/RealtimeRecords.h"

namespace NakamaApiRecords {

using namespace NakamaJson;

// Serves the standalone user as well as the one nested in accounts, friends and group members, so
// a key changed here changes all of those. An object with none of these keys gives a default user:
// empty strings, offline, zero friends and both times at the epoch.
NakamaUser DecodeUser(const Json& object) {
    NakamaUser user;
    user.id = ReadString(object, "id");
    user.username = ReadString(object, "username");
    user.displayName = ReadString(object, "display_name");
    user.avatarUrl = ReadString(object, "avatar_url");
    user.langTag = ReadString(object, "lang_tag");
    user.location = ReadString(object, "location");
    user.timezone = ReadString(object, "timezone");
    user.metadata = ReadString(object, "metadata");
    user.facebookId = ReadString(object, "facebook_id");
    user.googleId = ReadString(object, "google_id");
    user.gamecenterId = ReadString(object, "gamecenter_id");
    user.steamId = ReadString(object, "steam_id");
    user.appleId = ReadString(object, "apple_id");
    user.facebookInstantGameId = ReadString(object, "facebook_instant_game_id");
    user.online = ReadBool(object, "online");
    user.edgeCount = ReadInt32(object, "edge_count");
    user.createTime = ReadTime(object, "create_time");
    user.updateTime = ReadTime(object, "update_time");
    return user;
}

NakamaAccount DecodeAccount(const Json& object) {
    NakamaAccount account;
    account.user = DecodeUser(ReadObject(object, "user"));
    account.wallet = ReadString(object, "wallet");
    account.email = ReadString(object, "email");
    // The braces below fill NakamaAccountDevice by position, id first and vars second, so the
    // order of the struct's fields matters here, unlike in the decoders that assign by name.
    account.devices = ReadArray(object, "devices", [](const Json& device) {
        return NakamaAccountDevice{ReadString(device, "id"), ReadStringMap(device, "vars")};
    });
    account.customId = ReadString(object, "custom_id");
    account.verifyTime = ReadTime(object, "verify_time");
    account.disableTime = ReadTime(object, "disable_time");
    return account;
}

std::vector<NakamaUser> DecodeUsers(const Json& object) { return ReadArray(object, "users", DecodeUser); }

StorageObject DecodeStorageObject(const Json& object) {
    StorageObject stored;
    stored.collection = ReadString(object, "collection");
    stored.key = ReadString(object, "key");
    stored.userId = ReadString(object, "user_id");
    // The value stays text: the field is a string that itself holds JSON, and it is not parsed
    // here, so this decoder does not notice a malformed one.
    stored.value = ReadString(object, "value");
    stored.version = ReadString(object, "version");
    // Both permissions are kept as plain numbers and not cast to the enums, so a value without an
    // enumerator comes through unchanged.
    stored.permissionRead = ReadInt32(object, "permission_read");
    stored.permissionWrite = ReadInt32(object, "permission_write");
    stored.createTime = ReadTime(object, "create_time");
    stored.updateTime = ReadTime(object, "update_time");
    return stored;
}

std::vector<StorageObject> DecodeStorageObjects(const Json& object) {
    return ReadArray(object, "objects", DecodeStorageObject);
}

std::vector<StorageObjectAck> DecodeStorageObjectAcks(const Json& object) {
    // An ack carries neither the value nor the permissions. Its version is the part a later
    // conditional write needs.
    return ReadArray(object, "acks", [](const Json& ack) {
        StorageObjectAck out;
        out.collection = ReadString(ack, "collection");
        out.key = ReadString(ack, "key");
        out.version = ReadString(ack, "version");
        out.userId = ReadString(ack, "user_id");
        out.createTime = ReadTime(ack, "create_time");
        out.updateTime = ReadTime(ack, "update_time");
        return out;
    });
}

FriendList DecodeFriendList(const Json& object) {
    FriendList list;
    list.friends = ReadArray(object, "friends", [](const Json& f) {
        Friend out;
        out.user = DecodeUser(ReadObject(f, "user"));
        // An absent state reads as 0, which equals FriendState::Friend.
        out.state = ReadInt32(f, "state");
        out.updateTime = ReadTime(f, "update_time");
        out.metadata = ReadString(f, "metadata");
        return out;
    });
    list.cursor = ReadString(object, "cursor");
    return list;
}

ApiGroup DecodeGroup(const Json& object) {
    ApiGroup group;
    group.id = ReadString(object, "id");
    group.creatorId = ReadString(object, "creator_id");
    group.name = ReadString(object, "name");
    group.description = ReadString(object, "description");
    group.langTag = ReadString(object, "lang_tag");
    group.metadata = ReadString(object, "metadata");
    group.avatarUrl = ReadString(object, "avatar_url");
    group.open = ReadBool(object, "open");
    group.edgeCount = ReadInt32(object, "edge_count");
    group.maxCount = ReadInt32(object, "max_count");
    group.createTime = ReadTime(object, "create_time");
    group.updateTime = ReadTime(object, "update_time");
    return group;
}

GroupList DecodeGroupList(const Json& object) {
    return {ReadArray(object, "groups", DecodeGroup), ReadString(object, "cursor")};
}

GroupUserList DecodeGroupUserList(const Json& object) {
    // Each entry nests the user under its own key with the membership state beside it, so the pair
    // is put together here, again by field position.
    auto users = ReadArray(object, "group_users", [](const Json& entry) {
        return GroupUser{DecodeUser(ReadObject(entry, "user")), ReadInt32(entry, "state")};
    });
    return {std::move(users), ReadString(object, "cursor")};
}

UserGroupList DecodeUserGroupList(const Json& object) {
    auto groups = ReadArray(object, "user_groups", [](const Json& entry) {
        return UserGroup{DecodeGroup(ReadObject(entry, "group")), ReadInt32(entry, "state")};
    });
    return {std::move(groups), ReadString(object, "cursor")};
}

ChannelMessageList DecodeChannelMessageList(const Json& object) {
    ChannelMessageList list;
    // The socket's decoder reads the elements, so a message from the history has the same form as
    // one received live.
    list.messages = ReadArray(object, "messages", RealtimeRecords::DecodeChannelMessage);
    list.nextCursor = ReadString(object, "next_cursor");
    list.prevCursor = ReadString(object, "prev_cursor");
    list.cacheableCursor = ReadString(object, "cacheable_cursor");
    return list;
}

NotificationList DecodeNotificationList(const Json& object) {
    // The qualification matters: without it the name would find this very function. Both calls
    // read the same object, the socket's decoder for the notifications and ReadString for the
    // cursor beside them.
    return {RealtimeRecords::DecodeNotificationList(object), ReadString(object, "cacheable_cursor")};
}

LeaderboardRecord DecodeLeaderboardRecord(const Json& object) {
    LeaderboardRecord record;
    record.leaderboardId = ReadString(object, "leaderboard_id");
    record.ownerId = ReadString(object, "owner_id");
    // Kept optional so that a record without a username can be told from one whose username is
    // empty.
    record.username = ReadOptionalString(object, "username");
    record.score = ReadInt64(object, "score");
    record.subscore = ReadInt64(object, "subscore");
    record.numScore = ReadInt32(object, "num_score");
    record.metadata = ReadString(object, "metadata");
    record.createTime = ReadTime(object, "create_time");
    record.updateTime = ReadTime(object, "update_time");
    record.expiryTime = ReadTime(object, "expiry_time");
    record.rank = ReadInt64(object, "rank");
    record.maxNumScore = ReadInt32(object, "max_num_score");
    return record;
}

LeaderboardRecordList DecodeLeaderboardRecordList(const Json& object) {
    LeaderboardRecordList list;
    list.records = ReadArray(object, "records", DecodeLeaderboardRecord);
    // The owners' records have the same form as the main list, so one decoder serves both; they
    // stay in a list of their own and are not merged.
    list.ownerRecords = ReadArray(object, "owner_records", DecodeLeaderboardRecord);
    list.nextCursor = ReadString(object, "next_cursor");
    list.prevCursor = ReadString(object, "prev_cursor");
    list.rankCount = ReadInt64(object, "rank_count");
    return list;
}

NakamaRpc DecodeRpc(const Json& object, std::string id) {
    // The id is the caller's and is not looked up in the reply. The payload is read as a string,
    // so a function's JSON result arrives as text for the caller to parse.
    return {std::move(id), ReadString(object, "payload")};
}

}  // namespace NakamaApiRecords
