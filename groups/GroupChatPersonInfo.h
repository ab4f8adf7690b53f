#pragma once
// A sender as the group chat shows them: the side of their bubbles, their role in the group,
// their user id and display name.
#include <string>
#include <utility>

#include "groups/GroupMemberStatus.h"
#include "social/ChatPersonTypeEnum.h"

struct GroupChatPersonInfo {
    // The name of a sender the chat's member table does not hold.
    static inline const std::string kDefaultName = "کاربر Zelmora";

    ChatPersonTypeEnum chatPersonTypeEnum = ChatPersonTypeEnum::Left;
    GroupMemberStatus memberStatus = GroupMemberStatus::Member;
    std::string userID;
    std::string name;

    GroupChatPersonInfo() = default;
    GroupChatPersonInfo(ChatPersonTypeEnum side, GroupMemberStatus status, std::string id, std::string displayName)
        : chatPersonTypeEnum(side), memberStatus(status), userID(std::move(id)), name(std::move(displayName)) {}

    friend bool operator==(const GroupChatPersonInfo&, const GroupChatPersonInfo&) = default;
};
