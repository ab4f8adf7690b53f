#pragma once
// The content of every chat message the game writes, direct or group: a JSON object of "TYPE",
// the payload's type name, and "DATA", the payload's own JSON carried as a string. Readers
// parse the object, then parse "DATA" again as the payload "TYPE" names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The codes the server puts on channel messages; 3 and above are its group membership notes,
// whose content is no envelope.
enum class ChatChannelCodeEnum : int32_t {
    ChatMessage = 0,
    ChatUpdate = 1,
    ChatRemove = 2,
    JoinedGroup = 3,
    AddedToGroup = 4,
    LeftGroup = 5,
    KickedFromGroup = 6,
    PromotedInGroup = 7,
    BannedInGroup = 8,
    DemotedInGroup = 9,
};

// The kind of a direct-chat bubble.
enum class ChatMessageTypeEnum : int32_t { String = 0, StickerChatDataType = 1 };

// A sticker message: the item name of a sticker cosmetic.
struct StickerChatDataType {
    static constexpr std::string_view kTypeName = "StickerChatDataType";
    std::string stickerName;

    StickerChatDataType() = default;
    explicit StickerChatDataType(std::string name) : stickerName(std::move(name)) {}
};

void to_json(nlohmann::ordered_json& json, const StickerChatDataType& sticker);
void from_json(const nlohmann::ordered_json& json, StickerChatDataType& sticker);

struct ChatEnvelope {
    std::string TYPE;
    std::string DATA;  // the payload's JSON text

    static constexpr std::string_view kStringType = "String";

    // The envelope's compact text.
    [[nodiscard]] std::string ToJson() const;
    // The envelope of a text message: "DATA" holds the text as a JSON string.
    [[nodiscard]] static ChatEnvelope OfText(const std::string& text);
    [[nodiscard]] static ChatEnvelope OfSticker(const StickerChatDataType& sticker);
    // A message's content read back; none for content that is no envelope (not JSON, not an
    // object, or either member missing or not a string).
    [[nodiscard]] static std::optional<ChatEnvelope> Parse(std::string_view content);
    // The text of a "String" envelope, the sticker of a "StickerChatDataType" one; none for
    // another type or a "DATA" that does not read as it.
    [[nodiscard]] std::optional<std::string> Text() const;
    [[nodiscard]] std::optional<StickerChatDataType> Sticker() const;
};
