/*
 * Turns a channel message into the item its bubble shows, or into nothing when there is no bubble
 * for it. The message code is looked at first: an ordinary chat message goes on to the envelope
 * path, while a membership code becomes an alert without a payload. The envelope path matches the
 * type name and then reads the data as that type. Message and sender ids are taken from the
 * message itself, not from what the payload says.
 */
#include "groups/GroupChatMessageDecoding.h"

#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "framework/extensions/GameExtensionsText.h"
#include "social/ChatEnvelope.h"

namespace {

using Kind = GroupChatMessageTypeEnum;

// Parsing and conversion share one try, so broken JSON and a conversion that throws both end as a
// warning and nullopt, and the caller drops that one message.
template <typename T>
std::optional<T> ReadPayload(const std::string& data) {
    try {
        return nlohmann::ordered_json::parse(data).get<T>();
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("A group chat payload did not read: ") + e.what());
        return std::nullopt;
    }
}

// Codes outside the six cases give nullopt, so the caller needs no range check of its own.
std::optional<Kind> AlertOf(int32_t code) {
    switch (static_cast<ChatChannelCodeEnum>(code)) {
        case ChatChannelCodeEnum::JoinedGroup: return Kind::GroupJoinedAlert;
        case ChatChannelCodeEnum::AddedToGroup: return Kind::GroupAddedToGroupAlert;
        case ChatChannelCodeEnum::LeftGroup: return Kind::GroupLeftAlert;
        case ChatChannelCodeEnum::KickedFromGroup: return Kind::GroupKickAlert;
        case ChatChannelCodeEnum::PromotedInGroup: return Kind::GroupPromoteAlert;
        case ChatChannelCodeEnum::DemotedInGroup: return Kind::GroupDemoteAlert;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<GroupChatMessageItemData> DecodeGroupChatEnvelope(const ChannelMessage& message) {
    const auto envelope = ChatEnvelope::Parse(message.content);
    if (!envelope) return std::nullopt;
    const std::string& id = message.messageId;
    const std::string& sender = message.senderId;
    if (envelope->TYPE == ChatEnvelope::kStringType) {
        const auto text = envelope->Text();
        if (!text) return std::nullopt;
        return GroupChatMessageItemData(id, sender, Kind::String, GameExtensions::ToFixFarsi(*text, false, true));
    }
    if (envelope->TYPE == StickerChatDataType::kTypeName) {
        const auto sticker = envelope->Sticker();
        if (!sticker) return std::nullopt;
        return GroupChatMessageItemData(id, sender, Kind::StickerChatDataType, *sticker);
    }
    if (envelope->TYPE == GroupPartyInviteData::kTypeName) {
        auto invite = ReadPayload<GroupPartyInviteData>(envelope->DATA);
        if (!invite) return std::nullopt;
        // The sender's own profile in the payload is what the sender wrote: when it names
        // anybody but the player the server says sent it, none of it is shown.
        if (invite->SenderNakamaUserData.UserID.value_or("") != sender) {
            // The fresh profile holds only the id. Its empty DisplayName is what makes
            // ShowPartyInvite fall back to the member table; the party's id, arena and status stay
            // as sent.
            NakamaUserData server;
            server.UserID = sender;
            invite->SenderNakamaUserData = std::move(server);
        }
        return GroupChatMessageItemData(id, sender, Kind::GroupPartyInvite, std::move(*invite));
    }
    if (envelope->TYPE == GroupJoinRequestData::kTypeName) {
        auto request = ReadPayload<GroupJoinRequestData>(envelope->DATA);
        if (!request) return std::nullopt;
        // A request naming another player still becomes an item; IsRequestOfItsSender later
        // decides whether it gets buttons.
        return GroupChatMessageItemData(id, sender, Kind::GroupJoinRequest, std::move(*request));
    }
    return std::nullopt;
}

std::optional<GroupChatMessageItemData> DecodeGroupChatMessage(const ChannelMessage& message) {
    if (message.code == static_cast<int32_t>(ChatChannelCodeEnum::ChatMessage)) return DecodeGroupChatEnvelope(message);
    if (const auto alert = AlertOf(message.code)) {
        return GroupChatMessageItemData(message.messageId, message.senderId, *alert);
    }
    return std::nullopt;
}
