/*
 * Turns a channel message into the data of one bubble and checks the people a chat is set up with.
 * FromChannelMessage parses the envelope, picks the text or sticker constructor by its TYPE and
 * carries over the sender's id, which later finds the matching ChatPersonInfo. Content that cannot
 * be shown gives no bubble instead of an exception.
 */
#include "social/ChatMessageData.h"

#include <stdexcept>
#include <utility>

#include "framework/extensions/GameExtensionsText.h"
#include "framework/extensions/GameExtensionsTime.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

ChatPersonInfo::ChatPersonInfo(ChatPersonTypeEnum side, std::string id, std::string name, std::shared_ptr<const Sprite> avatar)
    : chatPersonTypeEnum(side), Id(std::move(id)), name(std::move(name)), personAvatarSprite(std::move(avatar)) {
    // The checks read the members, because the parameters have already been moved from. A bad
    // argument therefore throws after the members are built, and no object comes into being.
    if (Id.empty()) throw std::invalid_argument("id");
    if (!personAvatarSprite) throw std::invalid_argument("personAvatarSprite");
}

ChatMessageData::ChatMessageData(std::string personId, ChatMessageTypeEnum type, std::string text, std::string age,
                                 std::string messageId, std::function<void(std::string)> onDelete)
    : personId(std::move(personId)), chatMessageType(type), messageString(std::move(text)), creationDateString(std::move(age)),
      messageId(std::move(messageId)), onDeleteMessage(std::move(onDelete)) {}

// messageString stays empty for a sticker, just as stickerChatData keeps its default in a text
// bubble; chatMessageType tells which one to read.
ChatMessageData::ChatMessageData(std::string personId, ChatMessageTypeEnum type, StickerChatDataType sticker, std::string age,
                                 std::string messageId, std::function<void(std::string)> onDelete)
    : personId(std::move(personId)), chatMessageType(type), stickerChatData(std::move(sticker)),
      creationDateString(std::move(age)), messageId(std::move(messageId)), onDeleteMessage(std::move(onDelete)) {}

std::optional<ChatMessageData> ChatMessageData::FromChannelMessage(const ChannelMessage& message,
                                                                   std::function<void(std::string)> onDelete) {
    const auto envelope = ChatEnvelope::Parse(message.content);
    if (!envelope) return std::nullopt;
    const std::string age = GameExtensions::ToBriefText(message.createTime);
    if (envelope->TYPE == ChatEnvelope::kStringType) {
        auto text = envelope->Text();
        // A matching TYPE is not enough: DATA may still fail to read as a JSON string.
        if (!text) return std::nullopt;
        // onDelete is moved in one branch or the other, and both return, so it is never used after
        // the move.
        return ChatMessageData(message.senderId, ChatMessageTypeEnum::String, GameExtensions::ToFixFarsi(*text), age,
                               message.messageId, std::move(onDelete));
    }
    if (envelope->TYPE == StickerChatDataType::kTypeName) {
        auto sticker = envelope->Sticker();
        if (!sticker) return std::nullopt;
        return ChatMessageData(message.senderId, ChatMessageTypeEnum::StickerChatDataType, std::move(*sticker), age,
                               message.messageId, std::move(onDelete));
    }
    return std::nullopt;
}
