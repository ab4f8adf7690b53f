// Presence over the test server's socket: the own status sent once per change and only while
// connected, a failed send sent again, and the friends followed with their presences.
#include <gtest/gtest.h>

#include "tests/social/SocialWorld.h"

namespace {

struct Presence : SocialWorld {
    size_t StatusSends() const { return server.CallsOf("status_update").size(); }
};

}  // namespace

TEST_F(Presence, OwnStatusIsSentOncePerChangeAndOnlyWhileConnected) {
    Await(nakama->UpdateSelfStatus(FriendStatus::Menu));
    Await(nakama->UpdateSelfStatus(FriendStatus::Menu));
    EXPECT_EQ(StatusSends(), 1u);
    EXPECT_EQ(realtime.StatusOf(me), "Menu");
    EXPECT_EQ(nakama->status, FriendStatus::Menu);

    // A refused send keeps the old status, so the next call sends again.
    auto refusals = std::make_shared<int>(1);
    server.OnSocketEnvelope("status_update", [refusals](TestSocketConnection& connection, const nlohmann::json& envelope) {
        if ((*refusals)-- > 0) {
            connection.ReplyError(envelope, 3, "refused");
        } else {
            connection.Reply(envelope);
        }
    });
    auto refused = nakama->UpdateSelfStatus(FriendStatus::OnlineMatch);
    EXPECT_TRUE(RunUntil([&] { return refused.IsCompleted(); }));
    EXPECT_THROW(refused.GetResult(), NakamaException);
    EXPECT_EQ(nakama->status, FriendStatus::Menu);
    Await(nakama->UpdateSelfStatus(FriendStatus::OnlineMatch));
    EXPECT_EQ(StatusSends(), 3u);
    EXPECT_EQ(nakama->status, FriendStatus::OnlineMatch);

    // With the socket down nothing is sent or recorded.
    nakama->IsConnected = false;
    const size_t before = StatusSends();
    Await(nakama->UpdateSelfStatus(FriendStatus::Matchmaking));
    EXPECT_EQ(StatusSends(), before);
    EXPECT_EQ(nakama->status, FriendStatus::OnlineMatch);
}

TEST_F(Presence, FollowingAllFriendsSetsTheirPresencesAndHearsChanges) {
    auto& online = Other("online");
    const std::string offline = Player("offline");
    Befriend(online.userId);
    server.World().SetFriends(me, offline, 0, 0);
    Await(online.nakama->UpdateSelfStatus(FriendStatus::Matchmaking));
    statusUpdates.clear();

    Await(nakama->FollowAllFriends());
    EXPECT_EQ(nakama->mutualFriendsDictionary.size(), 2u);
    EXPECT_EQ(nakama->mutualFriendsDictionary[online.userId].Status, FriendStatus::Matchmaking);
    EXPECT_EQ(nakama->mutualFriendsDictionary[offline].Status, FriendStatus::Offline);
    ASSERT_EQ(statusUpdates.size(), 1u);
    EXPECT_EQ(statusUpdates.back(), (FriendStatusTable{{online.userId, FriendStatus::Matchmaking}}));

    // A change arrives as the old status leaving and the new one joining.
    Await(online.nakama->UpdateSelfStatus(FriendStatus::OnlineMatch));
    EXPECT_TRUE(RunUntil([&] { return statusUpdates.size() == 2; }));
    EXPECT_EQ(nakama->mutualFriendsDictionary[online.userId].Status, FriendStatus::OnlineMatch);
    EXPECT_EQ(statusUpdates.back(), (FriendStatusTable{{online.userId, FriendStatus::OnlineMatch}}));
}

TEST_F(Presence, AFriendWithTwoPresencesGetsTheLaterOne) {
    auto& twice = Other("twice");
    Befriend(twice.userId);
    // Two sockets of one friend: the follow reply lists both presences.
    server.OnSocketEnvelope("status_follow", [&](TestSocketConnection& connection, const nlohmann::json& envelope) {
        nlohmann::json presences = nlohmann::json::array();
        for (const char* text : {"Menu", "OnlineMatch"}) {
            presences.push_back({{"user_id", twice.userId}, {"session_id", std::string("s-") + text},
                                 {"username", "twice"}, {"status", text}});
        }
        connection.Reply(envelope, {{"status", {{"presences", presences}}}});
    });
    Await(nakama->FollowAllFriends());
    EXPECT_EQ(nakama->mutualFriendsDictionary[twice.userId].Status, FriendStatus::OnlineMatch);
}
