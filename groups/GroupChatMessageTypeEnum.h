#pragma once
// The kind of a group chat bubble: a player's text or sticker, a party's invitation, a join
// request, or one of the server's membership alerts.
#include <cstdint>

enum class GroupChatMessageTypeEnum : int32_t {
    String = 0,
    StickerChatDataType = 1,
    GroupPartyInvite = 2,
    GroupJoinRequest = 3,
    GroupJoinedAlert = 4,
    GroupAddedToGroupAlert = 5,
    GroupLeftAlert = 6,
    GroupKickAlert = 7,
    GroupPromoteAlert = 8,
    GroupDemoteAlert = 9,
};
