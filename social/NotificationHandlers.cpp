// The notification handlers (see NotificationHandlers.h).
#include "social/NotificationHandlers.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/cosmetics/CosmeticScriptableObjects.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/MainScreenPanel.h"
#include "framework/core/ServiceLocator.h"
#include "framework/audio/DialogSound.h"
#include "engine/Tween.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaExtension.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "server/Popup_AuthorizationAlert.h"
#include "social/NakamaNotificationCode.h"
#include "social/PartyInvitationContent.h"
#include "social/RaiseEvent.h"

namespace NotificationHandlers {
namespace {

// Shows the player what a server notification means and brings the facade's tables into line with
// it. A handler locks the weak facade just long enough to start a task or touch a table, and lets
// go before it waits, so no handler keeps the facade alive across a wait. After a wait the facade
// and the coordinator are looked up anew, since either may have gone. Steps run in order and a
// thrown failure skips the rest, so where the delete stands decides whether a failed handler
// leaves its notification on the server.
ClientCoordinator* Coordinator() { return ClientCoordinator::Instance(); }

// With no coordinator this answers false, so handlers take their showing path, where the toast
// helpers then do nothing.
bool GameScreenUp() {
    auto* coordinator = Coordinator();
    return coordinator && coordinator->IsPanelGameUp;
}

void Toast(const std::string& text) {
    if (auto* coordinator = Coordinator()) coordinator->CreateToastMsg(text);
}

// The avatar of the profile's avatar cosmetic, none when it has none or no loader is there.
Task<std::shared_ptr<const Sprite>> AvatarOf(NakamaUserData profile) {
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader) co_return nullptr;
    auto loading = loader->GetAvatarData(profile.AvatarName.value_or(""));
    // Let go before the wait, so the handler does not hold the loader while the avatar loads.
    loader.reset();
    auto avatar = co_await std::move(loading);
    co_return avatar ? avatar->GetSprite() : nullptr;
}

// The coordinator is asked for only after the avatar has loaded, as it may go meanwhile. A missing
// avatar does not stop the toast; it is passed on as null.
Task<void> ToastWithAvatar(NakamaUserData profile, std::string text) {
    auto loading = AvatarOf(profile);
    auto avatar = co_await std::move(loading);
    if (auto* coordinator = Coordinator()) coordinator->CreateToastMsg(text, avatar);
}

// Throws when the facade has gone, because there is no profile to return; that ends the calling
// handler before it toasts or raises anything. Delete has nothing to return and just ends.
Task<NakamaUserData> ProfileOf(Facade facade, std::string userId) {
    auto self = facade.lock();
    if (!self) throw TaskCanceledError();
    auto reading = self->GetNakamaUserDataByUserId(std::move(userId));
    self.reset();
    co_return co_await std::move(reading);
}

Task<void> Delete(Facade facade, std::string notificationId) {
    auto self = facade.lock();
    if (!self) co_return;
    auto deleting = self->DeleteNotificationId(std::move(notificationId));
    self.reset();
    co_await std::move(deleting);
}

// Runs one of the facade's tasks with the facade held only while it is started.
template <typename Start>
auto Run(Facade facade, Start start) -> decltype(start(std::declval<NakamaManager&>())) {
    // The start function returns a task. What it captures by reference must live until that task
    // ends, which holds for the callers here because they await Run from their own coroutine
    // frames.
    auto self = facade.lock();
    if (!self) throw TaskCanceledError();
    auto running = start(*self);
    self.reset();
    co_return co_await std::move(running);
}

bool MainScreenOnTop() {
    auto* coordinator = Coordinator();
    return coordinator && coordinator->MainScreenIsUp();
}

// Finds the coordinator when it runs, not when it is scheduled, which the delayed call in
// NotifyGroupRemoval relies on.
void OpenGroupTab() {
    auto* coordinator = Coordinator();
    if (coordinator) coordinator->LandMainScreenOn(MainScreenTab::Group);
}

}  // namespace

void LogDailyLoginReward(const std::string& origin, const Notification& notification) {
    const std::string line = origin + " NakamaNotificationCode.DailyLoginReward : ";
    GlobalLogger::Log(line + std::to_string(notification.code));
    // The last argument turns parse exceptions off: bad content gives a discarded value and logs
    // "(not JSON)" instead of throwing into the caller, which may be the sweep's loop.
    auto parsed = nlohmann::ordered_json::parse(notification.content, nullptr, false);
    GlobalLogger::Log(line + (parsed.is_discarded() ? std::string("(not JSON)") : parsed.dump()));
}

// Only a subject containing "wants to chat" joins the sender's direct chat; other subjects go
// straight to the delete. If the join fails the delete is not reached, and the notification stays
// until RevalidateNotifications removes it.
Task<void> MessageReceivedWhileOfflineOrNotInChannel(Facade facade, Notification notification) {
    if (notification.subject.find("wants to chat") != std::string::npos) {
        auto joining = Run(facade, [&](NakamaManager& n) { return n.JoinDirectChatByUserId(notification.senderId); });
        (void)co_await std::move(joining);
    }
    co_await Delete(facade, notification.id);
}

// Does not delete its notification; the sweep does that by code. During a game only the analytics
// event is sent: no profile is read and the request event is not raised.
Task<void> WantsBeFriend(Facade facade, Notification notification) {
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Friend", "Request Recieved Online");
    if (GameScreenUp()) co_return;
    const NakamaUserData profile = co_await ProfileOf(facade, notification.senderId);
    co_await ToastWithAvatar(profile, profile.DisplayName.value_or("") + " درخواست دوستی داده!");
    if (auto self = facade.lock()) RaiseEvent(self->eventBroker, &EventBroker::ReceivedNewFriendRequestNotification, profile);
}

Task<void> AcceptedFriendInvite(Facade facade, Notification notification) {
    if (!GameScreenUp()) {
        const NakamaUserData profile = co_await ProfileOf(facade, notification.senderId);
        co_await ToastWithAvatar(profile, profile.DisplayName.value_or("") + " درخواست دوستی شما رو پذیرفت");
    }
    // FollowAllFriends reads the mutual friends again and follows them all, so the new friend's
    // status is heard too. It throws when there is no socket, and then the notification is not
    // deleted and the accepted event is not raised.
    co_await Run(facade, [](NakamaManager& n) { return n.FollowAllFriends(); });
    co_await Run(facade, [](NakamaManager& n) { return n.JoinDirectChatAllMutualFriend(); });
    co_await Delete(facade, notification.id);
    if (auto self = facade.lock()) RaiseEvent(self->eventBroker, &EventBroker::ReceivedFriendRequestAcceptedNotification);
}

Task<void> AcceptedToGroup(Facade facade, Notification notification) {
    if (!GameScreenUp()) {
        // Membership is asked of a hook that may be unset; inGroup then stays false and nothing is
        // shown. The delete below runs whatever the answer, and during a game as well.
        const auto& hasGroup = NakamaManager::Sections().hasGroup;
        bool inGroup = false;
        if (hasGroup) inGroup = co_await Run(facade, [&hasGroup](NakamaManager& n) { return hasGroup(n); });
        if (inGroup) {
            Toast("درخواست پیوستن به اتحاد قبول شد");
            OpenGroupTab();
            if (auto* coordinator = Coordinator()) coordinator->CloseAllPopup();
        }
    }
    co_await Delete(facade, notification.id);
}

Task<void> DeleteOnly(Facade facade, Notification notification) { co_await Delete(facade, notification.id); }

// No path here deletes the notification: whether it is shown, dropped because the player is
// already in a party, unreadable or meant for another player, it stays on the server until the
// sweep finds it older than 120 minutes.
Task<void> PartyInvitation(Facade facade, Notification notification) {
    auto self = facade.lock();
    if (!self || self->currentParty) co_return;
    auto read = ReadPartyInvitation(notification.id, notification.content);
    if (!read) co_return;
    PartyInviteData invitation = std::move(*read);
    // An invitation meant for someone else (a relay that was not checked) is nobody's here.
    if (invitation.targetUserId != self->NakamaUserId) {
        GlobalLogger::LogWarning("HandlePartyInvitation: notification " + notification.id + " is for another player");
        co_return;
    }
    // Stored before any wait and keyed by notification id, so a repeat of the same notification
    // replaces its entry. This is the table FetchPartyInviteNotifications rebuilds.
    self->receivedPartyInviteDictionary[notification.id] = {notification, invitation};
    auto* coordinator = Coordinator();
    const bool lobbyOnTop = coordinator && coordinator->GetIfPanelIsUpByName("Panel_Party", 1).first;
    auto friendEntry = self->mutualFriendsDictionary.find(notification.senderId);
    // Only the toast depends on these conditions. An invitation from someone who is not a mutual
    // friend, or one that comes during a game or in the lobby, is still stored and still raises
    // the event below.
    if (!GameScreenUp() && !lobbyOnTop && friendEntry != self->mutualFriendsDictionary.end()) {
        auto built = NakamaExtension::GetNakamaUserData(friendEntry->second.Friend);
        // The friend record is preferred for the name and avatar; the profile carried by the
        // invitation stands in when that record cannot be built.
        const NakamaUserData inviter = built.ok() ? built.value : invitation.selfNakamaUserData;
        // friendEntry points into the facade's table and must not be used from here on; inviter is
        // a copy for that reason.
        self.reset();
        auto avatar = co_await AvatarOf(inviter);
        if (auto* toasting = Coordinator()) {
            // The toast's button runs its action once.
            toasting->CreateAcceptToastMsg(inviter.DisplayName.value_or("") + " به بازی دوستانه دعوت کرد", avatar, 3.0f,
                                           [facade, invitation] {
                                               PlayDialogSound("BUTTON");
                                               const auto& accept = NakamaManager::Sections().acceptPartyInvite;
                                               // The toast can outlast this handler, so its action
                                               // owns a copy of the invitation and only a weak
                                               // facade. With the facade gone or the hook unset, a
                                               // tap just plays the sound.
                                               if (auto owner = facade.lock(); owner && accept) accept(*owner, invitation);
                                           });
        }
        self = facade.lock();
        if (!self) co_return;
    }
    RaiseEvent(self->eventBroker, &EventBroker::OnReceivedNewPartyInvitation, invitation);
    GlobalLogger::Log("HandlePartyInvitation notification.Content " + invitation.targetUserId);
    GlobalLogger::Log("HandlePartyInvitation partyInviteData party " + invitation.partyId + ", arena " + invitation.ArenaName);
}

Task<void> NotifyFriendRemoval(Facade facade, Notification notification) {
    const std::string remover = notification.senderId;
    // Read even during a game, and before anything changes: if it fails, the friend stays in the
    // table and the notification on the server.
    const NakamaUserData profile = co_await ProfileOf(facade, remover);
    if (!GameScreenUp()) co_await ToastWithAvatar(profile, profile.DisplayName.value_or("") + " از لیست دوستانش حذفت کرد!");
    auto self = facade.lock();
    if (!self) co_return;
    // The friend has left the table when FriendRemoval is raised, but the chat's stored entry is
    // still there when DeleteDirectChat is raised; it is removed and saved afterwards.
    self->mutualFriendsDictionary.erase(remover);
    RaiseEvent(self->eventBroker, &EventBroker::FriendRemoval, remover);
    RaiseEvent(self->eventBroker, &EventBroker::DeleteDirectChat, remover);
    self->directChatChannelPersistentDataDictionary.Remove(remover);
    self->directChatChannelPersistentDataDictionary.Save();
    self.reset();
    co_await Delete(facade, notification.id);
}

// Toasts during a game too. Whether the main screen is on top is decided now, while the tab opens
// after the delay; the delete does not wait for it.
Task<void> NotifyGroupRemoval(Facade facade, Notification notification) {
    Toast("اتحاد شما توسط رئیس منحل شد");
    if (MainScreenOnTop()) {
        if (auto* coordinator = Coordinator()) {
            // Bound to the coordinator: nothing happens once it has gone.
            (void)Tween::DelayedCall(coordinator, 1.0, [] { OpenGroupTab(); });
        }
    }
    co_await Delete(facade, notification.id);
}

Task<void> DeveloperWarning(Facade facade, Notification notification) {
    // Deleted first, so a failed delete means no popup and the notification stays on the server.
    co_await Delete(facade, notification.id);
    auto* coordinator = Coordinator();
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPopupAsync<Popup_AuthorizationAlert>(false);
    Popup_AuthorizationAlert* alert = co_await std::move(opening);
    if (alert) alert->Setup(false);
}

Task<void> AccountBanned(Facade facade, Notification notification) {
    auto self = facade.lock();
    // One ban logout at a time: a second notice while one runs would start a second login.
    if (!self || self->accountBanLogoutRunning) co_return;
    // Raised before the first wait, so a second notice finds it set. It must be lowered on every
    // way out: after the login panel opens, or in the catch.
    self->accountBanLogoutRunning = true;
    self.reset();
    Toast("اخطار");
    try {
        co_await Delete(facade, notification.id);
        if (auto* coordinator = Coordinator()) coordinator->CloseAllPopup();
        self = facade.lock();
        if (self && self->socket) {
            // This reference keeps the socket alive until it has closed, even if the facade drops
            // it meanwhile.
            std::shared_ptr<NakamaSocket> closing = self->socket;
            self.reset();
            co_await closing->Close();
        }
        // Without a socket the facade is still held at this point, so it is let go before the
        // panel opens.
        self.reset();
        auto* coordinator = Coordinator();
        if (!coordinator) throw std::runtime_error("no coordinator to open the login screen");
        auto opening = coordinator->OpenPanelAsync<Panel_Authenticate>(false);
        Panel_Authenticate* login = co_await std::move(opening);
        // Lowered before the null check, so a panel that did not open does not block later ban
        // notices.
        if (auto owner = facade.lock()) owner->accountBanLogoutRunning = false;
        if (!login) co_return;
        auto loginRef = WeakRef(login);
        co_await loginRef->Setup();
    } catch (...) {
        if (auto owner = facade.lock()) owner->accountBanLogoutRunning = false;
        // Passed on so that the failure still reaches the log.
        throw;
    }
}

}  // namespace NotificationHandlers
