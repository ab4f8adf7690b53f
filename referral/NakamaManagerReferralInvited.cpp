// The notice that somebody entered this player's referral code. Any client can have the server
// relay a notice of any code through its custom-notification procedure, so the sender is
// befriended only when the server's own record, read after the checks, lists the sender as
// invited by this player; any other sender is logged and ignored.
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "server/FacadeTask.h"
#include "server/NakamaManager.h"

namespace {

using Facade = std::weak_ptr<NakamaManager>;

template <typename Start>
auto Run(Facade facade, Start start) {
    return RunOnFacade(std::move(facade), std::move(start));
}

Task<void> HandleNotice(Facade facade, Notification notification) {
    const std::string sender = notification.senderId;
    GlobalLogger::Log("HandleReferralInvited : notification " + notification.id + " from " + sender);
    const StatusTriple checked = co_await Run(facade, [](NakamaManager& n) { return n.ReferralCheckInvitedPlayers(); });
    if (checked.success) {
        (void)co_await Run(facade, [](NakamaManager& n) { return n.ReferralCheckProgressionReward(); });
    }
    co_await Run(facade, [](NakamaManager& n) { return n.GetReferralInvitedPlayers(); });
    {
        auto self = facade.lock();
        if (!self) co_return;
        if (sender.empty() || !self->invitedPlayersDictionary.contains(sender)) {
            GlobalLogger::LogWarning("HandleReferralInvited : the sender " + sender +
                                     " is not a player this player invited; the notice is ignored");
            co_return;
        }
    }
    (void)co_await Run(facade, [&](NakamaManager& n) { return n.SendFriendRequest(sender); });
    auto notices = co_await Run(facade, [](NakamaManager& n) {
        return n.GetAllNotificationsByCode(NakamaManager::kReferralRewardsNotificationCode, 100);
    });
    auto self = facade.lock();
    if (!self) co_return;
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (const auto& notice : notices) ids.push_back(notice.id);
    self->referralClaimableRewardsNotifications = std::move(notices);
    GlobalLogger::Log("nakamaManager.referralClaimableRewardsNotifications : " + ids.dump() + " .");
    if (self->eventBroker && self->eventBroker->ReceivedReferralInvited.HasListeners()) {
        self->eventBroker->ReceivedReferralInvited.Raise(notification);
    }
}

}  // namespace

void NakamaManager::HandleReferralInvited(Notification notification) {
    FireAndForget(StartOwned(ownedWork.Token(), [weak = weak_from_this(), notification = std::move(notification)] {
        return HandleNotice(weak, notification);
    }));
}
