#pragma once
// What the group chat's header shows: the group's picture (a GroupAvatarEnum index) and name.
#include <string>
#include <utility>

struct GroupChatInformationData {
    int groupAvatar = 0;
    std::string name;
    int score = 0;

    GroupChatInformationData() = default;
    GroupChatInformationData(int groupAvatar, std::string name) : groupAvatar(groupAvatar), name(std::move(name)) {}
};
