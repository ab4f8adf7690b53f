// The main screen's red dots, the events it listens to and the dialogs it opens on arrival.
#include <algorithm>

#include "engine/GameObject.h"
#include "framework/ClientCoordinator.h"
#include "framework/DialogSound.h"
#include "framework/EventBroker.h"
#include "framework/GlobalLogger.h"
#include "framework/MainScreenServices.h"
#include "framework/Panel_Main.h"
#include "framework/ServiceLocator.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/NakamaUserData.h"

namespace {

MainScreenServices& Services() { return MainScreenServices::Shared(); }

void Show(const WeakRef<GameObject>& node, bool shown) {
    if (auto* object = node.Get()) object->SetActive(shown);
}

// An unset reader counts as 0, so it adds nothing to a sum.
int Count(const std::function<int()>& read) { return read ? read() : 0; }

}  // namespace

void Panel_Main::StartCheck(Task<void> (Panel_Main::*check)()) {
    // The lambda is no coroutine itself: it hands back the check's own task, so the check does not
    // need the captures after the call.
    FireAndForget(StartTask([this, check] { return (this->*check)(); }));
}

Task<void> Panel_Main::CheckForAnyNotSeenNotification() {
    auto* coordinator = ClientCoordinator::Instance();
    // Ends before the mark is touched, which then keeps its present state.
    if (IsDestroyCalled || !coordinator || !coordinator->PanelIsUp<Panel_Main>()) co_return;
    Show(notificationAlertMarkGameObject, false);
    auto& services = Services();
    if (services.revalidateNotifications) co_await services.revalidateNotifications();
    if (services.getListOfNotifications) co_await services.getListOfNotifications(100);
    std::vector<std::string> senders;
    if (services.getFriendRequestSenders) senders = co_await services.getFriendRequestSenders(100);
    // The screen may have been destroyed during the waits above, so this is asked again before its
    // mark is used.
    if (IsDestroyCalled) co_return;
    const std::string seen =
        services.lastSeenFriendRequestNotificationUserID ? services.lastSeenFriendRequestNotificationUserID() : "";
    // Only the last sender in the list counts. With senders a and b, the mark stays dark when b
    // was seen last and lights when a was. An empty list leaves it dark.
    Show(notificationAlertMarkGameObject, !senders.empty() && senders.back() != seen);
}

void Panel_Main::OnNotificationButtonClick() {
    PlayDialogSound("BUTTON");
    if (!Services().openNotifications) {
        GlobalLogger::LogWarning("Panel_Main :: no notification inbox in this build");
        return;
    }
    auto self = WeakRef(this);
    // Runs when the inbox calls its close action, perhaps after this screen is gone, hence the
    // weak reference. The check then works out the mark afresh.
    Services().openNotifications([self] {
        if (self) self->StartCheck(&Panel_Main::CheckForAnyNotSeenNotification);
    });
}

void Panel_Main::SetFriendTapAlertActive(bool active) {
    // InitFriendAlertGameObject relies on this test: it calls here after its waits without asking
    // whether the screen still exists.
    if (IsDestroyCalled) return;
    Show(friendTabButtonAlertGameObject, active);
}

// The first friend whose newest direct message is not the one last seen lights the dot; the
// check compares message ids only.
Task<void> Panel_Main::InitFriendAlertGameObject() {
    // Off first, so that the early return below, or a list in which no chat is unseen, leaves the
    // dot dark.
    SetFriendTapAlertActive(false);
    auto& services = Services();
    GlobalLogger::Log(" nakamaManager.mutualFriendsDictionary " +
                      (services.mutualFriendsJson ? services.mutualFriendsJson() : std::string("{}")));
    if (!services.mutualFriendChats || !services.fetchLastMessageId) co_return;
    // The coroutine keeps its own list, so the loop's references stay valid across the waits.
    const auto friends = services.mutualFriendChats();
    for (const auto& chat : friends) {
        // Without a stored record there is no channel to ask about, so this friend cannot light
        // the dot; nor can one whose channel has no message yet.
        if (!chat.channelId) continue;
        auto last = co_await services.fetchLastMessageId(*chat.channelId);
        if (!last) continue;
        if (*last == chat.lastSeenMessageId) {
            SetFriendTapAlertActive(false);
            continue;
        }
        // One unseen chat is enough. If the second of three friends has newest message m7 but m5
        // was last seen, the dot lights and the third channel is not fetched.
        SetFriendTapAlertActive(true);
        co_return;
    }
}

Task<void> Panel_Main::CheckGroupChatLastSeenMessageID() {
    // With the call unset the group dot keeps its present state, unlike the friend dot, which is
    // put out first.
    if (!Services().checkForNotSeenGroupChatChannelMessage) co_return;
    const bool unseen = co_await Services().checkForNotSeenGroupChatChannelMessage();
    if (IsDestroyCalled) co_return;
    Show(groupTabButtonAlertGameObject, unseen);
}

void Panel_Main::Subscribe() {
    auto broker = ServiceLocator::TryFind<EventBroker>();
    // The flag keeps a repeated set-up from adding every handler twice. It is set only once a
    // broker is found, so a call made too early can be repeated later.
    if (!broker || subscribed) return;
    subscribed = true;
    broker->WalletUpdated.Add(*this, &Panel_Main::onUpdateWallet);
    broker->SelfNakamaUserDataUpdated.Add(*this, &Panel_Main::onSelfNakamaUserDataUpdated);
    // The invitation's record belongs to the party folder; the dot does not read it.
    partyListener = broker->OnReceivedNewPartyInvitation.Add(*this, [self = WeakRef(this)](const PartyInviteData& invite) {
        if (self) self->OnReceivePartyInvite(invite);
    });
    broker->ReceivedNewFriendRequestNotification.Add(*this, &Panel_Main::OnReceivedNewFriendRequestNotification);
    broker->ReceivedReferralInvited.Add(*this, &Panel_Main::OnReceivedReferralInvitedNotification);
    broker->SocketOnReceivedChannelMessage.Add(*this, &Panel_Main::OnReceivedChannelMessage);
}

void Panel_Main::Unsubscribe() {
    auto broker = ServiceLocator::TryFind<EventBroker>();
    // Does nothing unless Subscribe took effect before, so a second call is harmless. Each handler
    // added there needs its removal here.
    if (!broker || !subscribed) return;
    subscribed = false;
    broker->WalletUpdated.Remove(*this, &Panel_Main::onUpdateWallet);
    broker->SelfNakamaUserDataUpdated.Remove(*this, &Panel_Main::onSelfNakamaUserDataUpdated);
    // This listener is a lambda, which cannot be named again, so it goes by the id that Add
    // returned; the others are found by object and method.
    broker->OnReceivedNewPartyInvitation.Remove(partyListener);
    broker->ReceivedNewFriendRequestNotification.Remove(*this, &Panel_Main::OnReceivedNewFriendRequestNotification);
    broker->ReceivedReferralInvited.Remove(*this, &Panel_Main::OnReceivedReferralInvitedNotification);
    broker->SocketOnReceivedChannelMessage.Remove(*this, &Panel_Main::OnReceivedChannelMessage);
}

void Panel_Main::OnReceivePartyInvite(const PartyInviteData&) { Show(notificationAlertMarkGameObject, true); }

void Panel_Main::OnReceivedNewFriendRequestNotification(const NakamaUserData&) {
    Show(notificationAlertMarkGameObject, true);
}

void Panel_Main::OnReceivedReferralInvitedNotification(const Notification&) {
    if (Services().updateReferralButton) Services().updateReferralButton();
}

void Panel_Main::OnReceivedChannelMessage(const ChannelMessage& message) {
    // A message without a group id, or one that comes while hasGroup is unset or answers no,
    // leaves the dot as it is.
    if (message.groupId.empty() || !Services().hasGroup || !Services().hasGroup()) return;
    // While the group tab is open a message puts the dot out; on any other tab it lights it.
    // Without a tab bar CurrentTab answers home, so the dot lights.
    Show(groupTabButtonAlertGameObject, CurrentTab() != kGroupTab);
}

void Panel_Main::CheckShowPopupEnterReferralCode() {
    auto* coordinator = ClientCoordinator::Instance();
    auto profile = Services().selfNakamaUserData ? Services().selfNakamaUserData() : nullptr;
    if (!coordinator || coordinator->clientState != PemtarClientState::Online || !profile) return;
    if (!Services().isConnected || !Services().isConnected()) return;
    // Opens for a player without an inviter after exactly one match: a count of 0 is too early,
    // and from 2 on the dialog no longer comes.
    if (!profile->InviterUserID.empty() || profile->TotalPlayedMatch != 1) return;
    if (Services().openEnterReferralCode) Services().openEnterReferralCode();
}

void Panel_Main::CheckDeveloperAnnouncement() {
    auto& services = Services();
    const int personal = Count(services.personalAnnouncementCount);
    if (Count(services.publicAnnouncementCount) + personal + Count(services.specialAnnouncementCount) == 0) return;
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    static const std::string kShown = "Popup_DeveloperAnnouncement";
    auto& shown = coordinator->ShownPopups;
    // ShownPopups belongs to the coordinator, so another main screen under the same coordinator
    // also finds the name and does not open the announcements again.
    if (std::find(shown.begin(), shown.end(), kShown) != shown.end()) return;
    GlobalLogger::Log("PersonalDeveloperAnnouncements count : " + std::to_string(personal));
    // Recorded before the dialog opens, so a check made while it opens already returns above.
    shown.push_back(kShown);
    if (services.openDeveloperAnnouncements) services.openDeveloperAnnouncements();
}

void Panel_Main::CheckDailyLoginReward() {
    auto& services = Services();
    if (!services.dailyLoginRewardEligible || !services.dailyLoginRewardEligible()) return;
    // A reward can still be claimable while its dialog is up; this keeps a repeated check from
    // opening it again.
    if (services.dailyLoginRewardIsUp && services.dailyLoginRewardIsUp()) return;
    if (services.openDailyLoginReward) services.openDailyLoginReward();
}

void Panel_Main::CheckFirstGameWasLooser() {
    auto profile = Services().selfNakamaUserData ? Services().selfNakamaUserData() : nullptr;
    // Both counts must be 1, which means the first match was lost. A first win (1 played, 0 lost)
    // or a loss in the second match (2 played, 1 lost) opens nothing.
    if (!profile || profile->TotalPlayedMatch != 1 || profile->TotalLostMatch != 1) return;
    if (Services().openNewUserTutorial) Services().openNewUserTutorial();
}
