/*
 * Shows one of three things for a player: the add button, the pending mark or the friend mark.
 * Setup hides all three, reads the friendship through GetFriendStats and reveals the one that
 * fits. A tap on the button sends a request and, once it is accepted by the server, runs Setup
 * again, so the new mark comes from a fresh reading. The widget can be destroyed during any wait,
 * so the code checks a weak reference before touching members again.
 */
#include "social/FriendStatusPresenter.h"

#include <exception>
#include <utility>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "server/NakamaManager.h"

namespace {

void Hide(GameObject* object) {
    if (object) object->SetActive(false);
}

}  // namespace

void FriendStatusPresenter::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
#ifndef NDEBUG
    CheckEditorFields("FriendStatusPresenter", {{"sendFriendRequestButton", sendFriendRequestButton.Get() != nullptr},
                                                {"pendingIcon", pendingIcon.Get() != nullptr},
                                                {"friendIcon", friendIcon.Get() != nullptr}});
#endif
}

Task<FriendStatusPresenter::PresenterFriendStatus> FriendStatusPresenter::GetFriendStats(
    std::shared_ptr<NakamaManager> nakama, std::string userId) {
    if (!nakama) throw std::runtime_error("FriendStatusPresenter: no game server");
    auto listing = nakama->GetFriendsList(NakamaManager::FriendState::All, kFriendsListLimit);
    // The call has been made, so this coroutine drops its share of the manager and does not keep
    // it alive while waiting for the answer.
    nakama.reset();
    const auto edges = co_await std::move(listing);
    using S = NakamaManager::FriendState;
    for (const auto& edge : edges) {
        // The range is checked before the cast to the enum. An edge with a state outside 0 to 3 is
        // passed over, and a later edge to the same user can still decide. A friend beyond the
        // listing's limit reads as NotFriend.
        if (edge.user.id != userId || edge.state < 0 || edge.state > 3) continue;
        switch (static_cast<S>(edge.state)) {
            case S::MutualFriend: co_return PresenterFriendStatus::MutualFriend;
            case S::SentInvitation: co_return PresenterFriendStatus::Pending;
            default: co_return PresenterFriendStatus::NotFriend;
        }
    }
    co_return PresenterFriendStatus::NotFriend;
}

Task<void> FriendStatusPresenter::Setup(std::string id, std::function<void(PresenterFriendStatus)> onGetFriendStatus,
                                        std::string origin) {
    userID = std::move(id);
    callerOrigin = std::move(origin);
    // Everything is hidden before the wait, so a widget set up for another player does not show
    // the previous one's state meanwhile. If the reading throws, all three stay hidden and the
    // callback does not run.
    if (auto* button = sendFriendRequestButton.Get()) button->GetGameObject().SetActive(false);
    Hide(pendingIcon.Get());
    Hide(friendIcon.Get());
    auto self = WeakRef(this);
    auto reading = GetFriendStats(nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>(), userID);
    const PresenterFriendStatus state = co_await std::move(reading);
    if (!self) co_return;
    GlobalLogger::Log("FriendStatusPresenter = " + MemberName(state));
    switch (state) {
        case PresenterFriendStatus::NotFriend:
            if (auto* button = sendFriendRequestButton.Get()) {
                button->GetGameObject().SetActive(true);
                // Setup can run many times on one widget; without this, each run would add another
                // listener to the same tap.
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([self] {
                    if (self) self->OnSendFriendRequestClick();
                });
            }
            break;
        case PresenterFriendStatus::Pending: PopIn(pendingIcon.Get()); break;
        case PresenterFriendStatus::MutualFriend: PopIn(friendIcon.Get()); break;
    }
    if (onGetFriendStatus) onGetFriendStatus(state);
}

void FriendStatusPresenter::PopIn(GameObject* mark) {
    if (!mark) return;
    // The scale goes to zero before the mark is activated, so it cannot appear at full size first.
    // OutBack then carries it slightly past 1 and back.
    mark->SetLocalScale({0, 0, 0});
    mark->SetActive(true);
    Tween::Scale(*mark, 1.0f, kPopInSeconds).SetEase(Ease::OutBack);
}

void FriendStatusPresenter::OnSendFriendRequestClick() {
    if (requesting) return;
    // Set before the task starts, so a second tap is ignored until SendFriendRequest clears it.
    requesting = true;
    StartTask([this] { return SendFriendRequest(); }).Forget();
}

// A refused or failed request leaves the button as it was, ready for another try.
Task<void> FriendStatusPresenter::SendFriendRequest() {
    auto self = WeakRef(this);
    auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    bool sent = false;
    try {
        if (!nakama) throw std::runtime_error("no game server");
        auto sending = nakama->SendFriendRequest(userID);
        nakama.reset();
        sent = co_await std::move(sending);
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(std::string("FriendStatusPresenter: the friend request failed: ") + error.what());
    }
    if (!self) co_return;
    // Cleared before the unsent case returns; otherwise a failed request would leave the button
    // deaf to further taps.
    requesting = false;
    if (!sent) co_return;
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Friend", "Request sent", callerOrigin);
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg(kRequestSentToast);
    // The state is read again and not assumed to be pending: answering a request from the other
    // player can make a mutual friend at once. The empty callback means the original caller is not
    // told a second time, and callerOrigin changes only after the analytics event has used it.
    auto again = Setup(userID, {}, "FriendStatusPresenter");
    co_await std::move(again);
}
