#pragma once
// What one direct-chat bubble shows, and the two people of the chat. A bubble's data is made
// from a channel message whose content is a text or sticker envelope; its age text is fixed
// when it is made.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "social/ChatEnvelope.h"
#include "social/ChatPersonTypeEnum.h"

class Sprite;
struct ChannelMessage;

struct ChatPersonInfo {
    ChatPersonTypeEnum chatPersonTypeEnum = ChatPersonTypeEnum::Left;
    std::string Id;
    std::string name;
    std::shared_ptr<const Sprite> personAvatarSprite;

    // Refuses an empty id or a missing avatar with std::invalid_argument naming the field.
    ChatPersonInfo(ChatPersonTypeEnum side, std::string id, std::string name, std::shared_ptr<const Sprite> avatar);
};

struct ChatMessageData {
    std::string personId;
    ChatMessageTypeEnum chatMessageType = ChatMessageTypeEnum::String;
    std::string messageString;  // shaped for right-to-left display
    StickerChatDataType stickerChatData;
    std::string creationDateString;
    std::string messageId;
    std::function<void(std::string)> onDeleteMessage;

    ChatMessageData(std::string personId, ChatMessageTypeEnum type, std::string text, std::string age, std::string messageId,
                    std::function<void(std::string)> onDelete);
    ChatMessageData(std::string personId, ChatMessageTypeEnum type, StickerChatDataType sticker, std::string age,
                    std::string messageId, std::function<void(std::string)> onDelete);

    // The bubble of a text or sticker envelope; none for another type or content that is no
    // envelope.
    [[nodiscard]] static std::optional<ChatMessageData> FromChannelMessage(const ChannelMessage& message,
                                                                           std::function<void(std::string)> onDelete);
};
