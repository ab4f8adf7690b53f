/*
 * Holds the bubble data that the chat view reads by index. Setup replaces both collections; later
 * messages join at the end and older ones at the front, which keeps the display order. An absent
 * list counts as empty and is created on the first insertion.
 */
#include "social/ChatMessageDataManager.h"

#include <utility>

void ChatMessageDataManager::Setup(std::map<std::string, ChatPersonInfo> persons,
                                   std::optional<std::vector<ChatMessageData>> messages) {
    chatPersonInfoDictionary = std::move(persons);
    chatMessageDataList = std::move(messages);
}

const ChatPersonInfo* ChatMessageDataManager::GetChatPersonInfo(const std::string& userId) const {
    auto it = chatPersonInfoDictionary.find(userId);
    return it == chatPersonInfoDictionary.end() ? nullptr : &it->second;
}

// The pointer leads into the vector, so it must not be kept across an append, a push to the top or
// a new Setup.
const ChatMessageData* ChatMessageDataManager::GetChatMsgByIndex(int index) const {
    if (!chatMessageDataList || index < 0 || index >= TotalItemCount()) return nullptr;
    return &(*chatMessageDataList)[static_cast<size_t>(index)];
}

int ChatMessageDataManager::TotalItemCount() const {
    return chatMessageDataList ? static_cast<int>(chatMessageDataList->size()) : 0;
}

void ChatMessageDataManager::AppendChatMessage(ChatMessageData data) {
    if (!chatMessageDataList) chatMessageDataList.emplace();
    chatMessageDataList->push_back(std::move(data));
}

// The batch must itself be oldest first. Existing indexes shift by its size: after pushing 3
// messages, the former index 0 is 3.
void ChatMessageDataManager::PushChatMessageToTop(std::vector<ChatMessageData> messages) {
    if (!chatMessageDataList) chatMessageDataList.emplace();
    chatMessageDataList->insert(chatMessageDataList->begin(), std::make_move_iterator(messages.begin()),
                                std::make_move_iterator(messages.end()));
}
