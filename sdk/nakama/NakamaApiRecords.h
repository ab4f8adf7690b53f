#pragma once
// The HTTP API's records from JSON. Decoders take one object of a reply and throw
// NakamaDecodeError when a field has the wrong type; missing fields read as their defaults.
// Chat messages and notifications use the socket's decoders (RealtimeRecords.h).
#include "sdk/nakama/NakamaApiTypes.h"
#include "sdk/nakama/NakamaJson.h"

namespace NakamaApiRecords {

using Json = NakamaJson::Json;

[[nodiscard]] NakamaUser DecodeUser(const Json& object);
[[nodiscard]] NakamaAccount DecodeAccount(const Json& object);
[[nodiscard]] std::vector<NakamaUser> DecodeUsers(const Json& object);  // {"users":[...]}
[[nodiscard]] StorageObject DecodeStorageObject(const Json& object);
[[nodiscard]] std::vector<StorageObject> DecodeStorageObjects(const Json& object);  // {"objects":[...]}
[[nodiscard]] std::vector<StorageObjectAck> DecodeStorageObjectAcks(const Json& object);  // {"acks":[...]}
[[nodiscard]] FriendList DecodeFriendList(const Json& object);
[[nodiscard]] ApiGroup DecodeGroup(const Json& object);
[[nodiscard]] GroupList DecodeGroupList(const Json& object);
[[nodiscard]] GroupUserList DecodeGroupUserList(const Json& object);
[[nodiscard]] UserGroupList DecodeUserGroupList(const Json& object);
[[nodiscard]] ChannelMessageList DecodeChannelMessageList(const Json& object);
[[nodiscard]] NotificationList DecodeNotificationList(const Json& object);
[[nodiscard]] LeaderboardRecord DecodeLeaderboardRecord(const Json& object);
[[nodiscard]] LeaderboardRecordList DecodeLeaderboardRecordList(const Json& object);
[[nodiscard]] NakamaRpc DecodeRpc(const Json& object, std::string id);

}  // namespace NakamaApiRecords
