#pragma once
// The inbox: tab 0 lists the friend requests the player has received, tab 1 the party
// invitations that reached the player as notifications, tab 2 is the alerts tab (no source of
// alerts yet). Requests are accepted or rejected here, invitations accepted (the fee, the join,
// the party lobby) or rejected (the notification deleted), and every row opens its sender's
// profile in place of the inbox. Viewing tab 0 or 1 writes that tab's last-seen marker; a red
// mark on a tab says it holds something newer than its marker, the invitations' mark winning.
// While open, new requests and invitations announced by the notification dispatch show at once.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "framework/core/Popup.h"
#include "sdk/nakama/NakamaApiTypes.h"
#include "social/AlertNotificationItemPresenter.h"
#include "social/InviteNotificationItemPresenter.h"
#include "social/RequestNotificationItemPresenter.h"

class EventBroker;
class NakamaManager;
class TabManager;
struct PartyInviteData;

class Popup_Notifications final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Notifications";
    static constexpr int kFriendRequestTab = 0;
    static constexpr int kInviteTab = 1;
    static constexpr int kAlertTab = 2;
    static constexpr int32_t kPageSize = 100;
    static constexpr const char* kErrorTitle = "خطا";
    static constexpr const char* kNoConnectionText = "لطفا از اتصال به اینترنت مطمئن شو!";
    static constexpr const char* kUnknownArenaText = "این بازی دیگر در دسترس نیست؛ دعوت تازه‌ای بگیر!";

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<EventBroker> eventBroker;

    // Editor-set.
    WeakRef<GameObject> contentObject;  // hidden while the inbox loads or works
    WeakRef<TabManager> tabManager;
    std::string alertItemTemplate = AlertNotificationItemPresenter::kTemplateKey;
    WeakRef<GameObject> alertItemsParent;
    std::string inviteItemTemplate = InviteNotificationItemPresenter::kTemplateKey;
    WeakRef<GameObject> inviteTabAlert;
    WeakRef<GameObject> inviteItemsParent;
    std::string friendRequestItemTemplate = RequestNotificationItemPresenter::kTemplateKey;
    WeakRef<GameObject> friendRequestTabAlert;
    WeakRef<GameObject> friendRequestItemsParent;
    WeakRef<GameObject> nothingText;

    std::map<std::string, WeakRef<AlertNotificationItemPresenter>> alertNotifItemPresenterDictionary;  // stays empty
    // Notification id to invitation row, and the invitations behind the rows in the store's order.
    std::map<std::string, WeakRef<InviteNotificationItemPresenter>> inviteNotifItemPresenterDictionary;
    std::vector<InviteNotificationItemData> inviteNotifItemList;
    // Sender's user id to friend-request row; the requests as fetched when the inbox opened.
    std::map<std::string, WeakRef<RequestNotificationItemPresenter>> friendRequestItemPresenterDictionary;
    std::vector<Friend> friendRequests;
    std::function<void()> onCloseAction;

    // Opens the inbox on the main loop and returns at once; `onClose` runs when it closes.
    void Setup(std::function<void()> onClose = {});
    // Once: the event handlers go, the opener's callback runs, "OUT" and "BUTTON", the base close.
    void Close() override;

    void CheckTabAlerts();  // on the main loop
    void TabChanged(int previous, int next);
    void SetupInviteContent();
    void SetupFriendRequestContent();  // on the main loop
    void SetupAlertContent() {}

    // The rows' actions; each runs on the main loop.
    void AcceptRequest(std::string userId);
    void RemoveRequest(std::string userId);
    void RejectRequest(std::string userId) { RemoveRequest(std::move(userId)); }
    void OnAcceptPartyInvite(InviteNotificationItemData data);
    void OnRejectPartyInvite(std::string notificationId, std::string partyId, std::string senderId);

    void OnNewFriendRequestNotification(const NakamaUserData& sender);
    void OnNewPartyInviteNotification(const PartyInviteData& invitation);

    // Which tab's red mark shows: the newest invitation against its marker first; only when that
    // says nothing, the newest request's sender against its marker. None for empty lists.
    enum class TabAlert { None, Invitations, FriendRequests };
    [[nodiscard]] static TabAlert WhichTabAlert(const std::optional<std::string>& newestInvitationId,
                                                const std::string& lastSeenInvitationId,
                                                const std::optional<std::string>& newestRequestSenderId,
                                                const std::string& lastSeenRequestSenderId);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] Task<void> RunSetup();
    [[nodiscard]] Task<void> RunCheckTabAlerts();
    [[nodiscard]] Task<void> RunFriendRequestContent();
    [[nodiscard]] Task<void> RunAcceptRequest(std::string userId);
    [[nodiscard]] Task<void> RunRemoveRequest(std::string userId);
    [[nodiscard]] Task<void> RunAcceptPartyInvite(InviteNotificationItemData data);
    [[nodiscard]] Task<void> RunRejectPartyInvite(std::string notificationId);
    [[nodiscard]] Task<void> RunNewFriendRequest(NakamaUserData sender);
    [[nodiscard]] Task<void> RunNewPartyInvite();
    [[nodiscard]] Task<void> AddFriendRequestRow(NakamaUserData sender);
    void Start(std::function<Task<void>()> work);
    void ShowWorking(bool working);
    void OpenNoConnectionMessage();
    void UpdateNothingText();
    void Unsubscribe();

    bool subscribed = false;
    bool listsIn = false;  // both lists have been read once: the empty notice may be decided
};
