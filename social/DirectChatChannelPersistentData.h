/*
 * Turns a chat record into JSON and back, so that it survives a round trip with absent and empty
 * values still told apart. The JSON library finds to_json and from_json by argument type, and both
 * lean on the two detail helpers for the optional members. The key strings are the stored format:
 * writer and reader must agree on each one, since a renamed key reads back as a missing member
 * rather than as an error.
 */
#pragma once
// The stored record of one direct chat: the channel as the server gave it on join and the
// newest message the player has seen in it (absent until the chat screen marks one).
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

struct DirectChatChannelPersistentData {
    std::string ChannelId;
    std::string ChannelUserIdOne;
    std::string ChannelUserIdTwo;
    std::optional<std::string> LastSeenMessageContent;
    std::optional<std::string> LastSeenMessageCreateTime;
    std::optional<std::string> LastSeenMessageId;
    std::optional<std::string> LastSeenMessageSenderId;

    DirectChatChannelPersistentData() = default;
    DirectChatChannelPersistentData(std::string channelId, std::string userIdOne, std::string userIdTwo)
        : ChannelId(std::move(channelId)), ChannelUserIdOne(std::move(userIdOne)), ChannelUserIdTwo(std::move(userIdTwo)) {}

    // Replaces all four values at once, so they describe one and the same message. An empty
    // argument is stored as a present, empty text, not as absent.
    void SetLastMessage(std::string content, std::string createTime, std::string messageId, std::string senderId) {
        LastSeenMessageContent = std::move(content);
        LastSeenMessageCreateTime = std::move(createTime);
        LastSeenMessageId = std::move(messageId);
        LastSeenMessageSenderId = std::move(senderId);
    }
};

namespace detail {
inline void PutOptional(nlohmann::ordered_json& json, const char* key, const std::optional<std::string>& value) {
    // Both branches are JSON values, so an absent text becomes a real null while an empty one
    // stays "".
    json[key] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}
inline std::optional<std::string> GetOptional(const nlohmann::ordered_json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    // A member that is present but no string makes get throw the library's type error.
    return it->get<std::string>();
}
}  // namespace detail

// Absent values are written as null; a missing member reads as absent, a channel member as empty.
inline void to_json(nlohmann::ordered_json& json, const DirectChatChannelPersistentData& record) {
    json = nlohmann::ordered_json::object();
    json["ChannelId"] = record.ChannelId;
    json["ChannelUserIdOne"] = record.ChannelUserIdOne;
    json["ChannelUserIdTwo"] = record.ChannelUserIdTwo;
    detail::PutOptional(json, "LastSeenMessageContent", record.LastSeenMessageContent);
    detail::PutOptional(json, "LastSeenMessageCreateTime", record.LastSeenMessageCreateTime);
    detail::PutOptional(json, "LastSeenMessageId", record.LastSeenMessageId);
    detail::PutOptional(json, "LastSeenMessageSenderId", record.LastSeenMessageSenderId);
}

inline void from_json(const nlohmann::ordered_json& json, DirectChatChannelPersistentData& record) {
    // The default covers a missing key only: a null or a number here throws, unlike in the
    // optional members below.
    record.ChannelId = json.value("ChannelId", std::string());
    record.ChannelUserIdOne = json.value("ChannelUserIdOne", std::string());
    record.ChannelUserIdTwo = json.value("ChannelUserIdTwo", std::string());
    record.LastSeenMessageContent = detail::GetOptional(json, "LastSeenMessageContent");
    record.LastSeenMessageCreateTime = detail::GetOptional(json, "LastSeenMessageCreateTime");
    record.LastSeenMessageId = detail::GetOptional(json, "LastSeenMessageId");
    record.LastSeenMessageSenderId = detail::GetOptional(json, "LastSeenMessageSenderId");
}
