#pragma once
// The handlers of the server's notifications, each a task of its own that nobody awaits: it
// shows what its code shows, hands the notification to its owner, raises the screens' event and
// deletes it from the server where its code says. They hold the facade weakly and end quietly
// when it goes; a failure ends the handler at that step and reaches only the log.
#include <memory>
#include <string>

#include "engine/Task.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

class NakamaManager;

namespace NotificationHandlers {
using Facade = std::weak_ptr<NakamaManager>;

// The two log lines of a daily-login notice: its code, then its content parsed and written out.
void LogDailyLoginReward(const std::string& origin, const Notification& notification);

[[nodiscard]] Task<void> MessageReceivedWhileOfflineOrNotInChannel(Facade facade, Notification notification);
[[nodiscard]] Task<void> WantsBeFriend(Facade facade, Notification notification);
[[nodiscard]] Task<void> AcceptedFriendInvite(Facade facade, Notification notification);
[[nodiscard]] Task<void> AcceptedToGroup(Facade facade, Notification notification);
[[nodiscard]] Task<void> DeleteOnly(Facade facade, Notification notification);
[[nodiscard]] Task<void> PartyInvitation(Facade facade, Notification notification);
[[nodiscard]] Task<void> NotifyFriendRemoval(Facade facade, Notification notification);
[[nodiscard]] Task<void> NotifyGroupRemoval(Facade facade, Notification notification);
[[nodiscard]] Task<void> DeveloperWarning(Facade facade, Notification notification);
[[nodiscard]] Task<void> AccountBanned(Facade facade, Notification notification);
}  // namespace NotificationHandlers
