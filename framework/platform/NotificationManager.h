#pragma once
// Local reminders: the re-engagement reminders three and seven days after the last start, and
// the reminders that a timed reward, a wheel spin or a competition is ready. Each kind keeps at
// most one pending reminder: scheduling it again cancels the pending one, and the id of the new
// one is kept in the stored settings, so a later run (or a new service after a reset) still
// cancels it.
//
// A reminder whose time has already passed is not scheduled, and the pending one of its kind
// stays as it is.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "framework/core/IService.h"
#include "sdk/notifications/LocalNotifications.h"

class NotificationManager : public IService {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Registers the channel group and the channel and listens for reminders that come due
    // while the app runs.
    NotificationManager();

    enum class Reminder {
        DayOne,
        DayThree,
        DaySeven,
        LuckyWheel,
        WeeklyLeaderboard,
        MonthlyLeaderboard,
        SeasonalLeaderboard,
        DailyReward,
        ADReward,
        DailyLoginReward,
    };

    void RegisterDayOneNotification(TimePoint fireTime) { Register(Reminder::DayOne, fireTime); }
    void RegisterDayThreeNotification(TimePoint fireTime) { Register(Reminder::DayThree, fireTime); }
    void RegisterDaySevenNotification(TimePoint fireTime) { Register(Reminder::DaySeven, fireTime); }
    void RegisterLuckyWheelNotification(TimePoint fireTime) { Register(Reminder::LuckyWheel, fireTime); }
    void RegisterWeeklyLeaderboardNotification(TimePoint fireTime) { Register(Reminder::WeeklyLeaderboard, fireTime); }
    void RegisterMonthlyLeaderboardNotification(TimePoint fireTime) {
        Register(Reminder::MonthlyLeaderboard, fireTime);
    }
    void RegisterSeasonalLeaderboardNotification(TimePoint fireTime) {
        Register(Reminder::SeasonalLeaderboard, fireTime);
    }
    void RegisterDailyRewardNotification(TimePoint fireTime) { Register(Reminder::DailyReward, fireTime); }
    void RegisterADRewardNotification(TimePoint fireTime) { Register(Reminder::ADReward, fireTime); }
    void RegisterDailyLoginRewardNotification(TimePoint fireTime) { Register(Reminder::DailyLoginReward, fireTime); }
    // A reminder of the caller's own; its id is kept under key + "-NOTIFICATION-ID".
    void RegisterNotification(const std::string& title, const std::string& text, TimePoint fireTime,
                              const std::string& key);

    // The stored id of a kind's pending reminder; -1 when none was stored.
    [[nodiscard]] static int StoredId(Reminder kind);
    static void SetStoredId(Reminder kind, int id);
    [[nodiscard]] static std::string_view StoredIdKey(Reminder kind);

    [[nodiscard]] int LastDayOneNotificationID() const { return StoredId(Reminder::DayOne); }
    [[nodiscard]] int LastDayThreeNotificationID() const { return StoredId(Reminder::DayThree); }
    [[nodiscard]] int LastDaySevenNotificationID() const { return StoredId(Reminder::DaySeven); }

    // Raised after a reminder that came due while the app runs has been logged; the same event
    // for every service, so a listener outlives resets.
    [[nodiscard]] static Event<const DeliveredNotification&>& NotificationReceived();

    static constexpr const char* kChannelId = "channel_id";

private:
    void Register(Reminder kind, TimePoint fireTime);
    void Send(const std::string& title, const std::string& text, const std::string& smallIcon,
              const std::string& largeIcon, TimePoint fireTime, std::string_view idKey, int missingId);
    static void OnNotificationReceived(const DeliveredNotification& notification);

    std::shared_ptr<ILocalNotifications> notifications;
};
