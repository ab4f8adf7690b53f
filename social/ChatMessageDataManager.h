#pragma once
// The direct chat's bubble data in display order (oldest first) and the chat's two people by
// user id. The list may be absent when the chat opened empty.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "social/ChatMessageData.h"

class ChatMessageDataManager final : public Component {
public:
    std::map<std::string, ChatPersonInfo> chatPersonInfoDictionary;
    std::optional<std::vector<ChatMessageData>> chatMessageDataList = std::vector<ChatMessageData>{};

    void Setup(std::map<std::string, ChatPersonInfo> persons, std::optional<std::vector<ChatMessageData>> messages);
    [[nodiscard]] const ChatPersonInfo* GetChatPersonInfo(const std::string& userId) const;
    [[nodiscard]] const ChatMessageData* GetChatMsgByIndex(int index) const;
    [[nodiscard]] int TotalItemCount() const;
    void AppendChatMessage(ChatMessageData data);
    void PushChatMessageToTop(std::vector<ChatMessageData> messages);
};
