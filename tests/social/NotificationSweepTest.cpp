// The sweep of stored notifications and the paged listings it stands on.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/social/SocialWorld.h"

namespace {

using namespace std::chrono_literals;

// Stores notifications for the player directly in the server's world, so a test can choose their
// code and age, and then reads back what a sweep has left.
struct NotificationSweep : SocialWorld {
    std::string Store(int32_t code, NakamaTimePoint created = TestServerWorld::Now()) {
        TestNotification n;
        n.userId = me;
        n.code = code;
        n.subject = "s";
        n.createTime = created;
        return server.World().AddNotification(n);
    }
    // The codes come in the server's order, and the comparison after the sweep depends on that
    // order as well as on the values.
    std::vector<int32_t> StoredCodes() {
        std::vector<int32_t> codes;
        for (const auto& n : server.World().NotificationsOf(me)) codes.push_back(n.code);
        return codes;
    }
    // Counts requests and not the records they remove, so tests clear the recorded calls just
    // before the sweep they measure.
    size_t Deletes() const { return Calls("DELETE /v2/notification"); }
};

}  // namespace

// The limit itself still counts as valid: 120 minutes stays, and one second more expires. Passing
// the same now on both sides makes the exact boundary testable.
TEST(PartyInvitationAge, ExactlyTwoHoursStaysALittleMoreGoes) {
    const NakamaTimePoint now = std::chrono::system_clock::now();
    EXPECT_FALSE(NakamaManager::PartyInvitationExpired(now - 120min, now));
    EXPECT_TRUE(NakamaManager::PartyInvitationExpired(now - 120min - 1s, now));
    EXPECT_FALSE(NakamaManager::PartyInvitationExpired(now, now));
}

TEST_F(NotificationSweep, DeletesByTheCodeTableAndLeavesTheRest) {
    const auto now = TestServerWorld::Now();
    // The same code on both sides of the two-hour limit. A minute's distance each way keeps the
    // time the test itself takes from changing the outcome.
    Store(201, now - 119min);
    Store(201, now - 121min);
    for (int32_t code : {-1, -2, -3, -5, -6, 202, 1003, 1004}) Store(code);
    for (int32_t code : {0, -7, -8, 1001, 1002}) Store(code);
    server.ClearCalls();
    Await(nakama->RevalidateNotifications());
    EXPECT_EQ(StoredCodes(), (std::vector<int32_t>{201, 0, -7, -8, 1001, 1002}));
    // Nine records go, the old 201 and the eight codes of the first loop, and they share one
    // request.
    EXPECT_EQ(Deletes(), 1u);
    // 1003 and 1004 go silently: no dialog, no toast, still signed in.
    Settle();
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(driver.Coordinator().PopupStackCount(), 0);
    EXPECT_TRUE(nakama->IsSocketConnected());
}

TEST_F(NotificationSweep, DeletesAHundredInOneRequestNoneInNoneAndSweepsBeyondThePage) {
    // With nothing to delete, the sweep must not send an empty request.
    Await(nakama->RevalidateNotifications());
    EXPECT_EQ(Deletes(), 0u);
    for (int i = 0; i < 100; ++i) Store(-2);
    server.ClearCalls();
    Await(nakama->RevalidateNotifications());
    EXPECT_EQ(Deletes(), 1u);
    EXPECT_TRUE(StoredCodes().empty());
    // Beyond the first page of 100: everything is swept, in requests of at most 100 ids.
    for (int i = 0; i < 150; ++i) Store(-5);
    server.ClearCalls();
    Await(nakama->RevalidateNotifications());
    // 150 ids are split into 100 and 50, which makes two requests.
    EXPECT_EQ(Deletes(), 2u);
    EXPECT_TRUE(StoredCodes().empty());
}

TEST_F(NotificationSweep, ListingsStopAtAnEmptyPageOrARepeatedCursor) {
    for (int32_t code : {1002, 5, 1002}) Store(code);
    // With pages of two, three stored records need a second page. Both full listings follow the
    // cursor to it, while GetListOfNotifications returns a single page.
    EXPECT_EQ(Await(nakama->GetAllNotificationsByCode(1002, 2)).size(), 2u);
    EXPECT_EQ(Await(nakama->GetAllNotifications(2)).size(), 3u);
    EXPECT_EQ(Await(nakama->GetListOfNotifications(2)).size(), 2u);

    // A server that answers every page with the same cursor and the same records.
    server.OnHttp("GET", "/v2/notification", [](const TestHttpRequest&) {
        return TestHttpReply::Json({{"notifications", {{{"id", "n1"}, {"code", 1002}, {"subject", "s"}}}},
                                    {"cacheable_cursor", "same"}});
    });
    // The first page brings the cursor "same" and the second brings it again, which ends the
    // listing. Both pages were read by then, so n1 is counted twice: repeated records are not
    // merged.
    EXPECT_EQ(Await(nakama->GetAllNotificationsByCode(1002, 1)).size(), 2u);
    // An empty page that still carries a cursor ends it.
    server.OnHttp("GET", "/v2/notification", [](const TestHttpRequest&) {
        return TestHttpReply::Json({{"notifications", nlohmann::json::array()}, {"cacheable_cursor", "more"}});
    });
    EXPECT_TRUE(Await(nakama->GetAllNotificationsByCode(1002, 1)).empty());
    EXPECT_TRUE(Await(nakama->GetAllNotifications(1)).empty());
}

TEST_F(NotificationSweep, InvitationsRebuiltAndInboxMarkers) {
    // An entry with no notification behind it on the server has to vanish, which shows that the
    // fetch rebuilds the dictionary and does not add to it.
    nakama->receivedPartyInviteDictionary["old"] = {};
    Await(nakama->FetchPartyInviteNotifications(100));
    EXPECT_TRUE(nakama->receivedPartyInviteDictionary.empty());

    EXPECT_EQ(nakama->LastSeenInviteNotificationId(), "");
    nakama->LastSeenInviteNotificationId(std::string("n-7"));
    EXPECT_EQ(nakama->LastSeenInviteNotificationId(), "n-7");
    // Writing no value clears the marker, and it then reads as the empty string, just as it did
    // before the first write.
    nakama->LastSeenInviteNotificationId(std::nullopt);
    EXPECT_EQ(nakama->LastSeenInviteNotificationId(), "");
    nakama->LastSeenFriendRequestNotificationUserID(std::string("u-1"));
    EXPECT_EQ(nakama->LastSeenFriendRequestNotificationUserID(), "u-1");
}
