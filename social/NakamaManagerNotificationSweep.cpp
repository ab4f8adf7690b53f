// NakamaManager's sweep of the player's stored notifications: the main screen runs it before it
// counts them. Codes handled on arrival are handled again or deleted by the code table, and a
// party invitation goes once it is older than two hours.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/NakamaManager.h"
#include "social/NakamaNotificationCode.h"
#include "social/NotificationHandlers.h"

namespace {

constexpr double kPartyInvitationLifetimeMinutes = 120;
constexpr size_t kDeleteChunk = 100;

}  // namespace

bool NakamaManager::PartyInvitationExpired(NakamaTimePoint created, NakamaTimePoint now) {
    const std::chrono::duration<double, std::ratio<60>> age = now - created;
    return age.count() > kPartyInvitationLifetimeMinutes;
}

Task<void> NakamaManager::RevalidateNotifications() {
    using C = NakamaNotificationCode;
    const NakamaTimePoint now = std::chrono::system_clock::now();
    std::vector<std::string> deleting;
    std::weak_ptr<NakamaManager> me = weak_from_this();
    // Every page: a player with more than 100 stored notifications has them all swept.
    auto listing = GetAllNotifications(100);
    const auto page = co_await std::move(listing);
    auto self = me.lock();
    if (!self) co_return;
    for (const auto& notification : page) {
        switch (static_cast<C>(notification.code)) {
            case C::DeveloperAnnouncement:
                (void)self->AddPersonalDeveloperAnnouncement(notification.id, notification.content);
                break;
            case C::PartyInvitation:
                if (PartyInvitationExpired(notification.createTime, now)) deleting.push_back(notification.id);
                break;
            case C::MessageReceivedWhileOfflineOrNotInChannel:
            case C::WantsBeFriend:
            case C::AcceptedFriendInvite:
            case C::WantToJoinGroup:
            case C::FriendHasJoinedGame:
            case C::NotifyFriendRemoval:
            case C::DeveloperWarning:
            case C::AccountBanned: deleting.push_back(notification.id); break;
            case C::AcceptedToGroup: self->HandleAcceptedToGroup(notification); break;
            case C::NotifyGroupRemoval: self->HandleNotifyGroupRemoval(notification); break;
            case C::DailyLoginReward:
                NotificationHandlers::LogDailyLoginReward("RevalidateNotifications", notification);
                self->HandleDailyLoginReward(notification);
                break;
            default: break;  // 0, -7, -8, 1001, 1002 and unknown codes stay
        }
    }
    self.reset();
    while (!deleting.empty()) {
        const size_t count = std::min(kDeleteChunk, deleting.size());
        std::vector<std::string> chunk(deleting.begin(), deleting.begin() + static_cast<std::ptrdiff_t>(count));
        self = me.lock();
        if (!self) co_return;
        auto removing = self->DeleteNotificationIds(std::move(chunk));
        self.reset();
        co_await std::move(removing);
        deleting.erase(deleting.begin(), deleting.begin() + static_cast<std::ptrdiff_t>(count));
    }
}
