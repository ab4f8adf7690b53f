#pragma once
// The social world with the referral programme on the test server, and its handler of the notice
// that somebody entered my code installed as the composition root installs it. "me" is the
// inviter unless a test says otherwise; my code is my username, "me".
#include <memory>
#include <string>

#include "server/NakamaManager.h"
#include "tests/social/SocialWorld.h"
#include "tests/support/TestServerReferral.h"

struct ReferralWorld : SocialWorld {
    ReferralWorld() {
        referral.InstallRpcs();
        NakamaManager::Sections().referralInvited = [](NakamaManager& n, Notification notification) {
            n.HandleReferralInvited(std::move(notification));
        };
        Await(nakama->GetReferralRewardsConfigListItems());
    }
    ~ReferralWorld() override { NakamaManager::Sections().referralInvited = nullptr; }

    // A connected newcomer who entered my code, at `level`; I have run both checks and read
    // the records and the claimable notices.
    PartyTestClient& Invited(const std::string& name, int32_t level) {
        auto& newcomer = Other(name);
        EXPECT_TRUE(Await(newcomer.nakama->ReferralEnterCode("me")).success);
        referral.SetLevel(newcomer.userId, level);
        Await(nakama->RefreshReferralRewards());
        Await(nakama->GetReferralInvitedPlayers());
        Await(nakama->GetReferralRewards());
        return newcomer;
    }
    // My notices of code 1002 the server holds.
    size_t StoredRewardNotices() {
        size_t count = 0;
        for (const auto& n : server.World().NotificationsOf(me)) count += n.code == TestServerReferral::kRewardCode;
        return count;
    }

    TestServerReferral referral{server, realtime, TestServerReferral::DefaultConfig()};
};
