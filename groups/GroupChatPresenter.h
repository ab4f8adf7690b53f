#pragma once
// The chat of the player's group in the group tab: the members' table (who is the player, each
// member's role and name), the newest 50 messages oldest first with older pages on request,
// every live message of the group's channel by its code (new, rewritten, removed, membership
// alerts), sending texts and stickers, the newest message recorded as seen, and the sender
// tooltip on a tap. The player's own messages are shown when the server's copy comes back.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/extensions/OrderedDictionary.h"
#include "groups/GroupChatMessageItemData.h"
#include "groups/GroupChatPersonInfo.h"
#include "sdk/nakama/NakamaApiTypes.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

class Button;
class EventBroker;
class GroupChatMessageItemPresenter;
class GroupChatMessageTooltip;
class InputField;
class LoadingAnimation;
class NakamaManager;
class RectTransform;
class ScrollRect;
struct ApiGroup;

class GroupChatPresenter final : public Component {
public:
    static constexpr const char* kTemplateKey = "GroupChatPresenter";
    static constexpr int32_t kPageSize = 50;
    // More known messages than this show the load-more row.
    static constexpr size_t kLoadMoreAbove = 9;
    static constexpr const char* kNoMoreMessages = "بیامی برای نمایش نیست!";
    static constexpr float kScrollDownFrom = 0.2f;
    static constexpr double kPopSeconds = 0.2, kPopSettleSeconds = 0.21, kScrollSeconds = 0.5;
    // The server drops the socket on a frame over 4096 bytes; the envelope and the frame around
    // the text need the rest.
    static constexpr size_t kMaxTextFrameBytes = 3500;

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<EventBroker> eventBroker;

    std::map<std::string, GroupChatPersonInfo> groupChatPersonInfoDictionary;
    OrderedDictionary<std::string, GroupChatMessageItemData> groupChatMessageItemDataDictionary;
    std::map<std::string, WeakRef<GroupChatMessageItemPresenter>> groupChatMessageItemPresenterDictionary;
    std::vector<GroupUser> groupMemberList;
    std::optional<std::string> nextCursor;
    bool isSetupCalled = false;
    bool isSetupDone = false;  // the first page is shown and the live messages with it

    // Editor-set.
    WeakRef<LoadingAnimation> loadingAnimation;
    WeakRef<ScrollRect> scrollRect;
    WeakRef<RectTransform> content;
    WeakRef<GameObject> loadMoreRow;
    WeakRef<Button> loadMoreButton;
    WeakRef<InputField> messageInput;
    WeakRef<Button> chatButton, stickerButton, scrollDownButton;
    WeakRef<GroupChatMessageTooltip> groupChatMessageTooltip;
    std::string leftItemTemplate, rightItemTemplate, alertItemTemplate, partyInviteItemTemplate, joinRequestItemTemplate;

    [[nodiscard]] const std::optional<ApiGroup>& group() const;
    [[nodiscard]] const std::optional<Channel>& groupChatChannel() const;

    // Builds the view once; nothing while it is set up. Not awaited.
    void Setup();
    // Back to before Setup: the tables emptied, every bubble gone, the channel's listener off.
    void ClearData();
    void ReceivedMessage(const ChannelMessage& message);
    [[nodiscard]] Task<OrderedDictionary<std::string, GroupChatMessageItemData>> FetchMessages();
    [[nodiscard]] Task<void> FetchPreviousMessage();
    void OnLoadMoreButton();
    void OnSendMsgEndEdit(const std::string& text);
    void OnChatButton();
    void OnStickerButton();
    void OnStickerSelect(const std::string& stickerName);
    void SendChatMessageString(std::string text);
    void SendChatMessageSticker(StickerChatDataType sticker);
    void InitButtons();
    void InitItems(const OrderedDictionary<std::string, GroupChatMessageItemData>& items);
    void AddItem(const GroupChatMessageItemData& item);
    void RemoveItem(const std::string& messageId);
    void ScrollToLastIndex();
    GroupChatPersonInfo GetGroupChatPersonInfo(const std::string& userId);
    [[nodiscard]] std::map<std::string, GroupChatPersonInfo> GetGroupPersonInfo(const std::vector<GroupUser>& users) const;
    void TryAddPersonInfoToGroup(const std::string& userId);
    void OnMessageItemClick(const std::string& userId, const std::string& name, GameObject* anchor);

    // Whether a text fits in one frame the server takes.
    [[nodiscard]] static bool FitsServerFrame(const std::string& text);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] Task<void> SetupAsync();
    [[nodiscard]] Task<void> LoadMore();
    [[nodiscard]] Task<void> Send(std::string typeName, std::string payloadJson, std::string event, std::string detail);
    void HandleLive(const ChannelMessage& message);
    GroupChatMessageItemPresenter* CreateBubble(const GroupChatMessageItemData& item);
    void ApplyLoadMoreRule();
    void SetOverlay(bool shown);
    void StopListening();

    bool listening = false;
    // The player's own message: the list keeps to its bottom until that bubble has popped in and
    // the layout has taken it (a frame or two after it is made active).
    std::string bottomHeldFor;
    int bottomFramesLeft = 0;
    // Messages heard while the first page was on its way: handled once it is shown, so a message
    // in both appears once and in its place.
    std::optional<std::vector<ChannelMessage>> heldMessages;
};
