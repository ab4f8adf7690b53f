#pragma once
// The chat with one player over their persistent direct channel: the header with the player's
// looks and live presence, the newest page of messages oldest first, and the input line and
// sticker picker for sending. Opening it, and each message heard while it is open, marks the
// newest message seen in the player's stored chat record.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/FriendData.h"
#include "server/NakamaUserData.h"
#include "social/ChatMessageData.h"
#include "social/DirectChatScreen.h"
#include "social/FriendStatus.h"

class BIManager;
class Button;
class ChatMessageDataManager;
class ChatPlayerPresenter;
class ChatViewManager;
class CosmeticLoader;
class EventBroker;
class InputField;
class LoadingAnimation;
class NakamaManager;

class Panel_DirectChat final : public DirectChatScreen {
public:
    static constexpr const char* kLeftBubbleKey = "ChatViewItem_Left";
    static constexpr const char* kRightBubbleKey = "ChatViewItem_Right";
    static constexpr int kPageSize = 100;
    static constexpr int kInputCharacterLimit = 300;
    static constexpr const char* kTooLongToast = "پیام خیلی طولانی است!";
    static constexpr const char* kOpenFailedToast = "باز کردن گفتگو ممکن نشد؛ دوباره امتحان کن!";

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<EventBroker> eventBroker;
    std::shared_ptr<CosmeticLoader> cosmeticLoader;

    // Editor-set.
    WeakRef<LoadingAnimation> loadingAnimation;
    WeakRef<ChatPlayerPresenter> chatPlayerPresenter;
    WeakRef<ChatMessageDataManager> chatMessageDataManager;
    WeakRef<ChatViewManager> chatViewManager;
    WeakRef<InputField> sendMsgInputField;
    WeakRef<Button> chatButton, stickerButton, scrollDownButton;
    WeakRef<GameObject> emptyChatNotice;  // shown while the chat holds no message

    std::optional<Channel> dircetChannel;
    std::string nakamaUserID;
    FriendData chatFriendData;
    NakamaUserData chatFriendNakamaUserData;
    // -1 until the opening page is read; 0 when it held no message; 1 once a message arrived.
    int messageCounter = -1;

    [[nodiscard]] Task<void> Setup(Channel channel, std::string userId) override;
    // The bubbles of the newest page, newest first; none when it holds no text or sticker.
    [[nodiscard]] Task<std::optional<std::vector<ChatMessageData>>> FetchMessages();
    void SendChatMessageString(std::string text);
    void SendChatMessageSticker(StickerChatDataType sticker);
    void OnSendMsgEndEdit(const std::string& text);
    void OnChatButton();
    void OnStickerButton();
    void OnStickerSelect(const std::string& stickerName);
    void OnReceivedChatMessage(const ChannelMessage& message);
    void OnFriendStatusUpdated(const std::shared_ptr<FriendStatusTable>& statuses);
    void OnDeleteDirectChat(const std::string& userId);
    void DeleteChatMessage(std::string messageId);
    void OnRemoveAllMsgs();
    void OnChatSeleted(const std::string& text);
    void OnChatDselected(const std::string& text);
    void Close() override;
    void OnEscapeButton() override;

    // The other player of a direct message: its first user id, or the second when the first is
    // the player's own.
    [[nodiscard]] static std::string FriendIdOf(const ChannelMessage& message, const std::string& ownUserId);
    // Whether a text goes out in one socket frame the server accepts.
    [[nodiscard]] bool FitsServerFrame(const std::string& text) const;

    static void BuildTemplate(GameObject& root);
    static void BuildLeftBubble(GameObject& root);
    static void BuildRightBubble(GameObject& root);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] Task<void> SetupCore(Channel channel, std::string userId);
    [[nodiscard]] Task<void> FindFriend(std::string userId);
    [[nodiscard]] Task<void> SetupMessageList(std::optional<std::vector<ChatMessageData>> messages);
    [[nodiscard]] Task<void> MarkSeen();
    [[nodiscard]] Task<void> Send(ChatEnvelope envelope);
    [[nodiscard]] Task<void> RemoveAllMessages();
    void RecordLastMessage(const ChannelMessage& message);
    void Unmute(const std::string& userId);
    void ShowOverlay(bool shown);
    void Subscribe();
    void Unsubscribe();

    bool subscribed = false;
};
