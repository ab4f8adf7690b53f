#include "sdk/notifications/LocalNotifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/sdk/TempFolder.h"

namespace {

using Clock = std::chrono::system_clock;

struct NotificationsFixture : ::testing::Test {
    TempFolder temp;
    Clock::time_point now = Clock::time_point(std::chrono::hours(1000));
    std::filesystem::path File() const { return temp.Path() / "notifications.json"; }
    DesktopNotifications Make() {
        return DesktopNotifications(File(), [this] { return now; });
    }
    LocalNotification At(std::chrono::seconds after, std::string title = "t") {
        return {std::move(title), "text", "icon_small", "icon_large", now + after};
    }
};

TEST_F(NotificationsFixture, PendingNotificationsSurviveARestartAndComeDueOnce) {
    int id = 0;
    {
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
    EXPECT_EQ(second.Poll(), 2);
    EXPECT_EQ(second.Poll(), 0);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(second.CheckScheduleStatus(id), NotificationStatus::Delivered);
}

TEST_F(NotificationsFixture, CancelledNotificationNeverComesAndUnknownIdsAreNotScheduled) {
    auto notifications = Make();
    int id = notifications.SendNotification(At(std::chrono::seconds(5)), "channel_id");
    notifications.CancelNotification(id);
    EXPECT_EQ(notifications.CheckScheduleStatus(id), NotificationStatus::Unknown);
    EXPECT_EQ(notifications.CheckScheduleStatus(-1), NotificationStatus::Unknown);
    now += std::chrono::seconds(10);
    EXPECT_EQ(notifications.Poll(), 0);
}

TEST_F(NotificationsFixture, ACorruptFileStartsEmpty) {
    std::ofstream(File()) << "{\"next_id\": 3, \"pending\": [ {\"id\": \"x\"";
    auto notifications = Make();
    EXPECT_TRUE(notifications.PendingNotifications().empty());
    EXPECT_GT(notifications.SendNotification(At(std::chrono::seconds(1)), "channel_id"), 0);
}

}  // namespace
