/*
 * Checks that NotificationManager and a DesktopNotifications service agree on which reminders are
 * pending, with their ids kept in StoredSettings. The fixture installs its own service through
 * PlatformServices, so what a manager schedules lands in the object the test inspects. Two clocks
 * are in play: fire times are taken from the system clock, while the fixture's service reads
 * `now`, which stands still until a test moves it and calls Poll. One case does without the
 * fixture, because it needs a process with no main loop.
 */
#include "framework/platform/NotificationManager.h"

#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/storage/StoredSettings.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/framework/RecordingPlatform.h"

namespace {

using Clock = std::chrono::system_clock;
using namespace std::chrono_literals;

class NotificationManagerTest : public ::testing::Test {
protected:
    NotificationManagerTest() {
        // The lambda reads `now` through `this` at each call, so a later change to the field moves
        // the service's time without building a new service.
        notifications = std::make_shared<DesktopNotifications>(std::filesystem::path(), [this] { return now; });
        platform.services.notifications = notifications;
        // RecordingPlatform has already installed its services by this point; they are installed
        // again to put the replaced notification service into use.
        PlatformServices::Install(platform.services);
    }
    std::vector<std::string> PendingTitles() const {
        std::vector<std::string> titles;
        for (const auto& p : notifications->PendingNotifications()) titles.push_back(p.notification.title);
        return titles;
    }

    FrameworkTestWorld world;
    // Declared after `world` because it takes the data folder's path, and so it is also torn down
    // before that folder is removed.
    RecordingPlatform platform{world.data.path};
    Clock::time_point now = Clock::now();
    std::shared_ptr<DesktopNotifications> notifications;
};

TEST_F(NotificationManagerTest, EachKindKeepsOnePendingReminderAcrossResetsAndRestarts) {
    const auto start = Clock::now();
    NotificationManager first;
    first.RegisterDayThreeNotification(start + 72h);
    ASSERT_EQ(notifications->PendingNotifications().size(), 1u);
    EXPECT_EQ(notifications->Channels().at(0).id, "channel_id");
    EXPECT_EQ(notifications->Channels().at(0).importance, 4);

    // The next start: a new service, the settings read back from the disk.
    StoredSettings::ResetShared();
    NotificationManager second;
    second.RegisterDayThreeNotification(start + 73h);
    second.RegisterDaySevenNotification(start + 168h);
    // Two titles, not three: the reminder for 73h took the place of the one for 72h, although
    // another manager had set that one.
    ASSERT_EQ(PendingTitles(), (std::vector<std::string>{"هی، هنوز اینجا هستی؟ 🎮", "کجایی رفیق؟ 😎"}));
    EXPECT_EQ(notifications->PendingNotifications()[0].notification.fireTime, start + 73h);
    EXPECT_EQ(second.LastDayThreeNotificationID(), notifications->PendingNotifications()[0].id);
}

TEST_F(NotificationManagerTest, AnIdKeptByAnOlderVersionIsCancelledWithItsReminder) {
    // The earlier layout: the reminder without a key, its id only in the stored settings.
    const int old = notifications->SendNotification({"old", "day three, worded before", "", "", Clock::now() + 1h},
                                                    NotificationManager::kChannelId);
    // Puts the id where the manager looks for it. The old reminder has no key to be matched by, so
    // this id is the link to it.
    NotificationManager::SetStoredId(NotificationManager::Reminder::DayThree, old);
    NotificationManager manager;
    manager.RegisterDayThreeNotification(Clock::now() + 72h);
    ASSERT_EQ(PendingTitles(), (std::vector<std::string>{"هی، هنوز اینجا هستی؟ 🎮"}));
    // The replacement does carry a key, and the id found by that key is the one the manager
    // stored.
    EXPECT_EQ(notifications->PendingIdOf("DAY_3_NOTIFICATION"), manager.LastDayThreeNotificationID());
}

TEST_F(NotificationManagerTest, RemindersForAMomentAlreadyGoneAreNotScheduled) {
    struct Case {
        const char* name;
        std::function<void(NotificationManager&, Clock::time_point)> schedule;
    };
    const std::vector<Case> cases{
        {"fixed kind", [](NotificationManager& m, Clock::time_point t) { m.RegisterDailyRewardNotification(t); }},
        {"keyed kind", [](NotificationManager& m, Clock::time_point t) {
             m.RegisterNotification("title", "text", t, "CASH-REWARD-TOURNAMENT");
         }},
    };
    // The first case's reminder is still pending when the second runs, so the checks compare with
    // a snapshot and look at the last entry instead of expecting a fixed count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationManager manager;
        c.schedule(manager, Clock::now() + 1h);
        auto pending = notifications->PendingNotifications();
        c.schedule(manager, Clock::now() - 1min);
        EXPECT_EQ(notifications->PendingNotifications().size(), pending.size());
        // The size alone would also match if the late call had replaced the reminder; the same id
        // shows that it was left untouched.
        EXPECT_EQ(notifications->PendingNotifications().back().id, pending.back().id) << "the earlier one stays";
    }
}

TEST_F(NotificationManagerTest, TheTwoTournamentRemindersShareTheirKey) {
    NotificationManager manager;
    manager.RegisterNotification("start", "a", Clock::now() + 24h, "CASH-REWARD-TOURNAMENT");
    manager.RegisterNotification("one day left", "b", Clock::now() + 48h, "CASH-REWARD-TOURNAMENT");
    ASSERT_EQ(PendingTitles(), (std::vector<std::string>{"one day left"}));
    const auto& kept = notifications->PendingNotifications()[0];
    EXPECT_EQ(kept.notification.smallIcon, "small");
    // For a reminder registered with a key of the caller's, the id is stored under that key plus a
    // suffix, here "-NOTIFICATION-ID".
    EXPECT_EQ(StoredSettings::Shared().GetInt("CASH-REWARD-TOURNAMENT-NOTIFICATION-ID"), kept.id);
}

// The reminders of a start are set together and saved together, once, after them, off the
// frame; by the next frame their ids are on the disk.
TEST_F(NotificationManagerTest, RemindersSetTogetherAreSavedOnceAfterThemAndReachTheDisk) {
    NotificationManager manager;
    manager.RegisterDayThreeNotification(Clock::now() + 72h);
    manager.RegisterDaySevenNotification(Clock::now() + 168h);
    const auto& file = StoredSettings::Shared().File();
    EXPECT_FALSE(std::filesystem::exists(file)) << "no save for each reminder on its own";
    world.RunFrames(2);
    EXPECT_FALSE(StoredSettings::Shared().HasUnsavedChanges());
    // A second settings object on the same file sees what was written to the disk, not the shared
    // object's memory.
    StoredSettings reread(file);
    EXPECT_EQ(reread.GetInt("DAY_3_NOTIFICATION", -1), manager.LastDayThreeNotificationID());
    EXPECT_EQ(reread.GetInt("DAY_7_NOTIFICATION", -1), manager.LastDaySevenNotificationID());
    // Guards the comparisons above: -1 is both their default and the value of a forgotten id, so
    // two missing ids would otherwise count as equal.
    EXPECT_GT(manager.LastDaySevenNotificationID(), 0);
}

// Without a main loop (a tool, a test without frames) the id is saved at once, as before.
TEST(NotificationManagerWithoutLoop, AReminderIsSavedAtOnce) {
    TempDataFolder data;
    RecordingPlatform platform{data.path};
    platform.services.notifications =
        std::make_shared<DesktopNotifications>(std::filesystem::path(), [] { return Clock::now(); });
    PlatformServices::Install(platform.services);
    // With a current loop the save would wait for a frame, and this test runs none.
    ASSERT_EQ(MainLoop::Current(), nullptr);
    NotificationManager manager;
    manager.RegisterDayThreeNotification(Clock::now() + 72h);
    EXPECT_FALSE(StoredSettings::Shared().HasUnsavedChanges());
}

TEST_F(NotificationManagerTest, AReminderThatComesDueForgetsItsIdAndIsAnnounced) {
    NotificationManager manager;
    manager.RegisterDaySevenNotification(Clock::now() + 168h);
    manager.RegisterLuckyWheelNotification(Clock::now() + 1h);
    int luckyWheel = NotificationManager::StoredId(NotificationManager::Reminder::LuckyWheel);
    std::vector<std::string> announced;
    auto subscription = NotificationManager::NotificationReceived().Subscribe(
        [&](const DeliveredNotification& n) { announced.push_back(n.title); });
    ConsoleCapture capture;

    // An hour beyond the later reminder: fire times were counted from the system clock, slightly
    // after `now` was taken, so exactly 168h would fall just short. Both reminders are then due,
    // and one Poll delivers the two.
    now += 169h;
    EXPECT_EQ(notifications->Poll(), 2);
    EXPECT_EQ(manager.LastDaySevenNotificationID(), -1);
    EXPECT_FALSE(StoredSettings::Shared().HasUnsavedChanges()) << "the forgotten id is saved at once";
    // Only the re-engagement ids are forgotten.
    EXPECT_EQ(NotificationManager::StoredId(NotificationManager::Reminder::LuckyWheel), luckyWheel);
    EXPECT_EQ(announced.size(), 2u);
    EXPECT_TRUE(capture.Contains("\n .Channel: channel_id"));
}

}  // namespace
