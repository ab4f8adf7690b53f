// NakamaManager's notification dispatcher: every notification the socket delivers starts the
// handler of its code (social/NotificationHandlers.cpp) as work of its own, owned by the facade.
#include <memory>
#include <string>
#include <utility>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"
#include "social/NakamaNotificationCode.h"
#include "social/NotificationHandlers.h"

namespace {

using Handler = Task<void> (*)(NotificationHandlers::Facade, Notification);

// The handler of a code, null for a code the dispatcher answers itself or ignores.
Handler HandlerOf(int32_t code) {
    using C = NakamaNotificationCode;
    namespace H = NotificationHandlers;
    // Codes come from the server as plain numbers, so one that is not listed falls to the default
    // and gets no handler. A new code needs a case here or a branch of its own in
    // SocketOnReceivedNotification.
    switch (static_cast<C>(code)) {
        case C::Reserved:
        case C::MessageReceivedWhileOfflineOrNotInChannel: return &H::MessageReceivedWhileOfflineOrNotInChannel;
        case C::WantsBeFriend: return &H::WantsBeFriend;
        case C::AcceptedFriendInvite: return &H::AcceptedFriendInvite;
        case C::AcceptedToGroup: return &H::AcceptedToGroup;
        case C::WantToJoinGroup:
        case C::FriendHasJoinedGame: return &H::DeleteOnly;
        case C::PartyInvitation: return &H::PartyInvitation;
        case C::NotifyFriendRemoval: return &H::NotifyFriendRemoval;
        case C::NotifyGroupRemoval: return &H::NotifyGroupRemoval;
        case C::DeveloperWarning: return &H::DeveloperWarning;
        case C::AccountBanned: return &H::AccountBanned;
        default: return nullptr;
    }
}

}  // namespace

void NakamaManager::InitializeNotificationEvents() {
    if (!socket) return;
    std::weak_ptr<NakamaManager> me = weak_from_this();
    socket->onNotifications.Add([me](const std::vector<Notification>& notifications) {
        for (const auto& notification : notifications) {
            // Locked anew for each notification, because handling one may end the facade; the rest
            // of the batch is then dropped.
            auto self = me.lock();
            if (!self) return;
            self->SocketOnReceivedNotification(notification);
        }
    });
}

// Checks the codes it answers itself before asking HandlerOf. Those branches must return, or the
// code would go on to the lookup and be reported as not handled.
void NakamaManager::SocketOnReceivedNotification(const Notification& notification) {
    using C = NakamaNotificationCode;
    const int32_t code = notification.code;
    // These two are dropped without a log line, unlike unknown codes, which leave a warning.
    if (code == Code(C::FinaleNotifications) || code == Code(C::Banned)) return;
    if (code == Code(C::DeveloperAnnouncement)) {
        (void)AddPersonalDeveloperAnnouncement(notification.id, notification.content);
        return;
    }
    if (code == Code(C::DailyLoginReward)) {
        NotificationHandlers::LogDailyLoginReward("SocketOnReceivedNotification", notification);
        HandleDailyLoginReward(notification);
        return;
    }
    if (code == Code(C::ReferralInvited)) {
        // The referral handler is an optional hook; while none is set, the notification is only
        // logged.
        if (const auto& referral = Sections().referralInvited) {
            referral(*this, notification);
        } else {
            GlobalLogger::LogWarning("Nakama Notification Code: " + std::to_string(code) + "Not handled");
        }
        return;
    }
    Handler handler = HandlerOf(code);
    if (!handler) {
        GlobalLogger::LogWarning("Nakama Notification Code: " + std::to_string(code) + "Not handled");
        return;
    }
    // The notification is copied into the work, as the reference lasts only for the socket's
    // callback. The handler gets the facade weakly, and the token ties the work to ownedWork.
    FireAndForget(StartOwned(ownedWork.Token(), [handler, me = weak_from_this(), notification] {
        return handler(me, notification);
    }));
}

// Starts the same handler as the dispatcher would, without looking at the code, for callers that
// already hold such a notification. It returns at once, so the outcome is not reported to them.
void NakamaManager::HandleAcceptedToGroup(Notification notification) {
    FireAndForget(StartOwned(ownedWork.Token(), [me = weak_from_this(), notification = std::move(notification)] {
        return NotificationHandlers::AcceptedToGroup(me, notification);
    }));
}

// The group removal counterpart, started under the same token and with the same weak facade.
void NakamaManager::HandleNotifyGroupRemoval(Notification notification) {
    FireAndForget(StartOwned(ownedWork.Token(), [me = weak_from_this(), notification = std::move(notification)] {
        return NotificationHandlers::NotifyGroupRemoval(me, notification);
    }));
}
