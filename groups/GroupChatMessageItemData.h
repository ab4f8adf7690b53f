#pragma once
// One message of the group chat as its bubble shows it: the server's message and sender ids,
// the kind, and the payload of that kind (a text already prepared for right-to-left display,
// a sticker, a party's invitation or a join request; the alerts carry none).
#include <string>
#include <utility>

#include "groups/GroupChatMessageTypeEnum.h"
#include "groups/GroupJoinRequestData.h"
#include "groups/GroupPartyInviteData.h"
#include "social/ChatEnvelope.h"

struct GroupChatMessageItemData {
    std::string messageID;
    std::string userID;
    GroupChatMessageTypeEnum groupChatMessageType = GroupChatMessageTypeEnum::String;
    std::string messageString;
    StickerChatDataType stickerChatData;
    GroupPartyInviteData groupPartyInviteData;
    GroupJoinRequestData groupJoinRequestData;

    GroupChatMessageItemData() = default;
    GroupChatMessageItemData(std::string message, std::string sender, GroupChatMessageTypeEnum type, std::string text)
        : messageID(std::move(message)), userID(std::move(sender)), groupChatMessageType(type), messageString(std::move(text)) {}
    GroupChatMessageItemData(std::string message, std::string sender, GroupChatMessageTypeEnum type,
                             StickerChatDataType sticker)
        : messageID(std::move(message)), userID(std::move(sender)), groupChatMessageType(type),
          stickerChatData(std::move(sticker)) {}
    GroupChatMessageItemData(std::string message, std::string sender, GroupChatMessageTypeEnum type,
                             GroupPartyInviteData invite)
        : messageID(std::move(message)), userID(std::move(sender)), groupChatMessageType(type),
          groupPartyInviteData(std::move(invite)) {}
    GroupChatMessageItemData(std::string message, std::string sender, GroupChatMessageTypeEnum type,
                             GroupJoinRequestData request)
        : messageID(std::move(message)), userID(std::move(sender)), groupChatMessageType(type),
          groupJoinRequestData(std::move(request)) {}
    GroupChatMessageItemData(std::string message, std::string sender, GroupChatMessageTypeEnum type)
        : messageID(std::move(message)), userID(std::move(sender)), groupChatMessageType(type) {}

    // A join request is settled for the sender the server set; a payload that names another
    // player is no request this message may settle.
    [[nodiscard]] bool IsRequestOfItsSender() const {
        return groupChatMessageType == GroupChatMessageTypeEnum::GroupJoinRequest &&
               groupJoinRequestData.nakamaUserId == userID;
    }
};
