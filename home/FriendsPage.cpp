/*
 * Connects the showing of the friends tab to its animations, its list and the accepted-request
 * event. Enabling plays the entrance, subscribes and starts the set-up; disabling only
 * unsubscribes, so a hidden page does not react to the event.
 */
#include "home/FriendsPage.h"

#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/widgets/LoadingAnimation.h"
#include "home/AnimationFriendPage.h"
#include "home/AnimationTopSection.h"
#include "social/FriendSection.h"

void FriendsPage::OnCreated() { eventBroker = ServiceLocator::TryFind<EventBroker>(); }

void FriendsPage::OnEnabled() {
    if (auto* top = animationTopSection.Get()) top->TopSectionAnimation();
    if (auto* slide = animationFriendPage.Get()) slide->AnimationFriendiPages();
    // The flag keeps Add and Remove paired, so repeated enabling does not register the handler
    // twice. Without a broker the page still works but hears of no accepted requests.
    if (eventBroker && !listening) {
        listening = true;
        eventBroker->ReceivedFriendRequestAcceptedNotification.Add(*this, &FriendsPage::OnFriendRequestAccepted);
    }
    StartSetup();
}

void FriendsPage::OnDisabled() {
    if (eventBroker && listening) {
        listening = false;
        eventBroker->ReceivedFriendRequestAcceptedNotification.Remove(*this, &FriendsPage::OnFriendRequestAccepted);
    }
}

// Only the list set-up runs again; the entrance animations stay with OnEnabled.
void FriendsPage::OnFriendRequestAccepted() { StartSetup(); }

// The overlay only spans the start: the section shows its own while it reads the friends.
void FriendsPage::StartSetup() {
    if (auto* loading = loadingAnimation.Get()) loading->EnableLoadingAnimation();
    FireAndForget(StartTask([this] { return SetupFriendsTab(); }));
    if (auto* loading = loadingAnimation.Get()) loading->DisableLoadingAnimation();
}

Task<void> FriendsPage::SetupFriendsTab() {
    auto* section = friendSection.Get();
    if (!section) co_return;
    auto setting = section->Setup();
    // No member is used after this wait, so the page needs no check that it still exists.
    co_await std::move(setting);
}
