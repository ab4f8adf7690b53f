// The notice that somebody entered my code, from a real invitation and forged by a third
// client through the server's relay of custom notices.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/EventBroker.h"
#include "tests/referral/ReferralWorld.h"
#include "tests/support/TestServerRelay.h"

namespace {

using json = nlohmann::ordered_json;

// Records the sender of each notice the client passes on through its broker, so an empty invitedBy
// means that no listener was told of an invitation.
struct ReferralInvitedNotice : ReferralWorld {
    ReferralInvitedNotice() {
        client->broker->ReceivedReferralInvited.Add(*this, [this](const Notification& n) { invitedBy.push_back(n.senderId); });
    }
    size_t FriendRequests() const {
        size_t count = 0;
        // Only requests sent by me are counted; one sent by the other player would not show that
        // this client reacted to the notice.
        for (const auto& call : server.CallsOf("POST /v2/friend")) count += call.userId == me;
        return count;
    }
    std::vector<std::string> invitedBy;
};

TEST_F(ReferralInvitedNotice, ARealInvitationBefriendsTheNewcomerOnce) {
    auto& newcomer = Other("newbie");
    referral.SetLevel(newcomer.userId, 5);
    ASSERT_TRUE(Await(newcomer.nakama->ReferralEnterCode("me")).success);
    ASSERT_TRUE(RunUntil([&] { return !invitedBy.empty(); }));
    // The wait ends at the first notice. Settling afterwards gives a repeated notice or a second
    // friend request time to show up, which is what makes the counts of one meaningful.
    Settle();
    EXPECT_EQ(invitedBy, std::vector<std::string>{newcomer.userId});
    EXPECT_EQ(FriendRequests(), 1u);
    EXPECT_EQ(server.World().FriendState(me, newcomer.userId), 1) << "my request is on its way";
    EXPECT_TRUE(nakama->invitedPlayersDictionary.contains(newcomer.userId));
    // At level 5 with nothing claimed the newcomer has earned exactly these two rewards.
    EXPECT_EQ(nakama->referralClaimableRewardsNotifications.size(), 2u) << "rows 2 and 5 reloaded after the checks";
    bool left = false;
    for (const auto& n : server.World().NotificationsOf(me)) left = left || n.code == TestServerReferral::kInvitedCode;
    EXPECT_TRUE(left) << "the notice stays on the server";
}

TEST_F(ReferralInvitedNotice, ANoticeForgedThroughTheRelaySendsNoRequest) {
    // The game server relays a custom notice of any code a client names.
    server.OnRpc(NakamaManager::CustomNotificationRPCId, [this](const TestRpcCall& call) {
        return TestServerRelay::Relay(server, realtime, call, TestServerReferral::kInvitedCode);
    });
    auto& forger = Other("forger");
    // The forger copies the code of a real invitation and names me as receiver, so the notice can
    // be told apart only by who sent it.
    const json body{{"nakamaRPCSenderReceiverPayload", {{"senderUserId", forger.userId}, {"receiverUserId", me}}},
                    {"nakamaRPCNotificationPayload",
                     {{"subject", "referral invited"}, {"content", "{}"}, {"code", TestServerReferral::kInvitedCode}, {"persistent", true}}}};
    (void)Await(forger.nakama->CallRpc(NakamaManager::CustomNotificationRPCId, body));
    // The log line proves that the notice arrived and was turned down. Without this wait the
    // checks below would also pass if nothing had been delivered.
    ASSERT_TRUE(RunUntil([&] { return Logged("is not a player this player invited"); }));
    Settle();
    EXPECT_EQ(FriendRequests(), 0u);
    EXPECT_EQ(server.World().FriendState(me, forger.userId), std::nullopt);
    EXPECT_TRUE(invitedBy.empty());
}

}  // namespace
