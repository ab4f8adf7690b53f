/*
 * Runs DesktopNotifications on a JSON file in a temporary folder, with a clock that the tests move
 * by hand. Reminders are stored when they are sent or replaced, and wait until Poll finds them
 * due, passes them to the received handler and returns how many came. Every instance made by the
 * fixture works on the same file, so making another one stands for a restart of the app. Several
 * tests write the file themselves before the first instance is made, to check how odd or broken
 * content is loaded.
 */
#include "sdk/notifications/LocalNotifications.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "tests/sdk/TempFolder.h"

namespace {

using Clock = std::chrono::system_clock;

struct NotificationsFixture : ::testing::Test {
    TempFolder temp;
    // 1000 hours is 3,600,000 seconds after 1970. Fire times in the hand-written files are read
    // against this: 5,000,000 is still ahead and 0 is long past.
    Clock::time_point now = Clock::time_point(std::chrono::hours(1000));
    std::filesystem::path File() const { return temp.Path() / "notifications.json"; }
    // The clock function reads the fixture's own field, so moving now is seen at once by every
    // instance already made.
    DesktopNotifications Make() {
        return DesktopNotifications(File(), [this] { return now; });
    }
    // The fire time is fixed from the clock at the moment of the call; moving now later does not
    // shift it.
    LocalNotification At(std::chrono::seconds after, std::string title = "t") {
        return {std::move(title), "text", "icon_small", "icon_large", now + after};
    }
};

TEST_F(NotificationsFixture, PendingNotificationsSurviveARestartAndComeDueOnce) {
    int id = 0;
    {
        // The first instance is destroyed at the end of this block, so the second can know the
        // reminder only from the file.
        auto first = Make();
        id = first.SendNotification(At(std::chrono::hours(72), "day three"), "channel_id");
        EXPECT_EQ(first.CheckScheduleStatus(id), NotificationStatus::Scheduled);
    }
    auto second = Make();
    EXPECT_EQ(second.CheckScheduleStatus(id), NotificationStatus::Scheduled);
    int next = second.SendNotification(At(std::chrono::hours(1)), "channel_id");
    EXPECT_NE(next, id);  // ids are not reused after a restart

    std::vector<DeliveredNotification> received;
    second.SetNotificationReceivedHandler([&](const DeliveredNotification& n) { received.push_back(n); });
    EXPECT_EQ(second.Poll(), 0);
    now += std::chrono::hours(72);
    // One reminder is long overdue and the other is due at exactly this moment, hour 1072, so a
    // fire time equal to now counts as due. The next Poll returns 0 because delivered reminders
    // are no longer pending.
    EXPECT_EQ(second.Poll(), 2);
    EXPECT_EQ(second.Poll(), 0);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(second.CheckScheduleStatus(id), NotificationStatus::Delivered);
}

TEST_F(NotificationsFixture, CancelledNotificationNeverComesAndUnknownIdsAreNotScheduled) {
    auto notifications = Make();
    int id = notifications.SendNotification(At(std::chrono::seconds(5)), "channel_id");
    notifications.CancelNotification(id);
    // A cancelled id reads the same as one that was never given out.
    EXPECT_EQ(notifications.CheckScheduleStatus(id), NotificationStatus::Unknown);
    EXPECT_EQ(notifications.CheckScheduleStatus(-1), NotificationStatus::Unknown);
    now += std::chrono::seconds(10);
    EXPECT_EQ(notifications.Poll(), 0);
}

TEST_F(NotificationsFixture, IdsStartAgainBeforeTheyOverflowAndPassOverPendingOnes) {
    // The stored counter stands one below the largest int. That id is still given out, then
    // counting starts again at 1, which is pending and passed over, so the next ids are 2 and 3.
    // The reloaded instance continues with 4, which shows that the restarted counter is saved too.
    const int last = std::numeric_limits<int>::max() - 1;
    std::ofstream(File()) << "{\"next_id\": " << last << ", \"pending\": [{\"id\": 1, \"title\": \"t\", \"fire_time\": 5e9}]}";
    auto notifications = Make();
    EXPECT_EQ(notifications.SendNotification(At(std::chrono::hours(1)), "channel_id"), last);
    EXPECT_EQ(notifications.SendNotification(At(std::chrono::hours(1)), "channel_id"), 2) << "1 is still pending";
    EXPECT_EQ(notifications.ReplaceNotification("daily", At(std::chrono::hours(1)), "channel_id", -1), 3);
    auto reloaded = Make();
    EXPECT_EQ(reloaded.SendNotification(At(std::chrono::hours(1)), "channel_id"), 4);
}

// A hand-edited file: a time past the clock's range (nanoseconds from 1970 hold about 292
// years) is held at the range's edge, so the far one never comes due and the early one is due
// at once; an id given twice is read once.
TEST_F(NotificationsFixture, TimesBeyondTheClocksRangeAreHeldAtItsEdgeAndARepeatedIdIsReadOnce) {
    std::ofstream(File()) << R"({"next_id": 3, "pending": [
        {"id": 1, "title": "far", "fire_time": 9223372036854775807},
        {"id": 2, "title": "early", "fire_time": -9223372036854775807},
        {"id": 2, "title": "the same id again", "fire_time": 0}]})";
    auto notifications = Make();
    ASSERT_EQ(notifications.PendingNotifications().size(), 2u) << "a repeated id keeps its first reminder";
    std::vector<std::string> received;
    notifications.SetNotificationReceivedHandler([&](const DeliveredNotification& n) { received.push_back(n.title); });
    // The repeated entry has fire time 0, which is also past, so keeping it would have made this
    // 2.
    EXPECT_EQ(notifications.Poll(), 1);
    EXPECT_EQ(received, std::vector<std::string>{"early"});
    EXPECT_EQ(notifications.CheckScheduleStatus(1), NotificationStatus::Scheduled);
}

TEST_F(NotificationsFixture, ACorruptFileStartsEmpty) {
    std::ofstream(File()) << "{\"next_id\": 3, \"pending\": [ {\"id\": \"x\"";
    auto notifications = Make();
    EXPECT_TRUE(notifications.PendingNotifications().empty());
    // Sending still works after a failed load, and the id is positive, so it cannot be confused
    // with the -1 that stands for no reminder.
    EXPECT_GT(notifications.SendNotification(At(std::chrono::seconds(1)), "channel_id"), 0);
}

TEST_F(NotificationsFixture, AKeyedReminderReplacesItsKindInOneWriteWhateverMomentACrashComes) {
    for (auto step : {ReplaceStep::TemporaryWritten, ReplaceStep::BackupMade, ReplaceStep::Renamed}) {
        SCOPED_TRACE(static_cast<int>(step));
        // Each step starts without the file, so the first instance below holds just the one
        // reminder it writes.
        std::filesystem::remove(File());
        {
            auto first = Make();
            first.ReplaceNotification("DAY_3", At(std::chrono::hours(72), "day three"), "channel_id", 0);
        }
        {
            auto crashing = Make();
            // The hook returns true at the chosen step, which breaks the write off there as a
            // crash would. The earlier hook is put back below, or the last replacement would be
            // broken off as well.
            auto previous = AtomicFile::SetStepHookForTests([step](ReplaceStep at, const auto&) { return at == step; });
            crashing.ReplaceNotification("DAY_3", At(std::chrono::hours(73), "day three"), "channel_id", 0);
            AtomicFile::SetStepHookForTests(std::move(previous));
        }
        auto next = Make();
        // Wherever the write stopped, a restart finds one reminder, neither none nor two. Which of
        // the two times it carries is left open.
        ASSERT_EQ(next.PendingNotifications().size(), 1u);
        const int id = next.ReplaceNotification("DAY_3", At(std::chrono::hours(74), "day three"), "channel_id", 0);
        ASSERT_EQ(next.PendingNotifications().size(), 1u);
        EXPECT_EQ(next.PendingIdOf("DAY_3"), id);
        // The completed replacement must also leave no temporary file behind from the broken one.
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        }
    }
}

TEST_F(NotificationsFixture, AnOlderFileWithoutKeysIsTakenOverWithoutLosingOrDoublingReminders) {
    // What the earlier layout left after kills: three copies of one reminder, ids kept elsewhere.
    std::ofstream(File()) << R"({"next_id": 9, "pending": [
        {"id": 4, "channel": "channel_id", "title": "day three", "text": "text", "fire_time": 5000000},
        {"id": 5, "channel": "channel_id", "title": "day three", "text": "text", "fire_time": 5000001},
        {"id": 6, "channel": "channel_id", "title": "day seven", "text": "text", "fire_time": 5000002},
        {"id": 7, "channel": "channel_id", "title": "day three", "text": "text", "fire_time": "soon"},
        {"id": "8", "channel": 3}]})";
    auto notifications = Make();
    // Ids 4 to 7 are kept, including 7, whose time is unreadable. The last entry's id is a string
    // and so counts as missing, and an entry without an id is dropped.
    ASSERT_EQ(notifications.PendingNotifications().size(), 4u) << "a field of the wrong type reads as missing";
    EXPECT_EQ(notifications.PendingIdOf("DAY_3"), -1);
    // Id 4 is named as the earlier reminder. Its copies 5 and 7 share its channel, title and text
    // and go with it although their times differ, which leaves day seven and the new one.
    const int id = notifications.ReplaceNotification("DAY_3", At(std::chrono::hours(72), "day three"), "channel_id", 4);
    EXPECT_GT(id, 8);
    ASSERT_EQ(notifications.PendingNotifications().size(), 2u);
    EXPECT_EQ(notifications.PendingNotifications()[0].notification.title, "day seven") << "other reminders stay";
    EXPECT_EQ(notifications.PendingIdOf("DAY_3"), id);
    EXPECT_EQ(Make().PendingIdOf("DAY_3"), id) << "the key is kept with the reminder";
}

TEST_F(NotificationsFixture, AnUnreadableFileIsSetAside) {
    std::ofstream(File()) << "{\"next_id\": 3, \"pending\": [";
    auto notifications = Make();
    EXPECT_TRUE(notifications.PendingNotifications().empty());
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        // The comparison adds 1 for each matching name. The broken file is kept under a new name,
        // so a later save does not write over its content.
        aside += entry.path().filename().string().starts_with("notifications.json.unreadable-");
    }
    EXPECT_EQ(aside, 1);
}

}  // namespace
