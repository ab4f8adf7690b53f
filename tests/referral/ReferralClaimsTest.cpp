// The checks, the code entry and the claims of the referral programme against the test server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/InventoryItem.h"
#include "server/BackendRPCId.h"
#include "tests/referral/ReferralWorld.h"

namespace {

using json = nlohmann::ordered_json;
using Rewards = std::vector<VirtualCurrency>;

// These tests follow a referral reward from the server's checks, through the records and notices
// the client holds, to the claim and the wallet. Most begin with an invited player at a chosen
// level and then either claim against the test server's own procedures or replace one procedure
// with a scripted answer. The facade's maps are public, so a test can also change what the client
// holds without touching the server's side.
struct ReferralClaims : ReferralWorld {
    // Returns a copy, which stays usable when the maps are refreshed or a claim changes them. A
    // player or reward that isn't held throws out of `at`.
    ReferralRewardItem Record(const std::string& userId, const std::string& name) {
        return nakama->userRewardsDictionary.at(userId).at(name);
    }
    // An empty optional means the server refused; an empty list means it accepted but granted
    // nothing. The tests below depend on that difference.
    std::optional<Rewards> Claim(const ReferralRewardItem& item) { return Await(nakama->ClaimReferralReward(item)); }
    // The claim procedure answers `reply` from now on.
    void ClaimAnswers(const json& reply) {
        // This replaces the server's own claim procedure, so such claims credit no wallet and the
        // same reward can be claimed again and again.
        server.OnRpc(BackendRPCId::RPCIdClaimClaimableReward,
                     [text = reply.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });
    }
};

TEST_F(ReferralClaims, TheChecksTurnLevelsIntoRecordsAndNotices) {
    auto& newcomer = Invited("newbie", 10);
    const auto& invited = nakama->invitedPlayersDictionary.at(newcomer.userId);
    EXPECT_EQ(invited.ReferralProgression, ReferralProgressionType::ReachedLevel10);
    const auto& records = nakama->userRewardsDictionary.at(newcomer.userId);
    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(records.at("reached_level_5").Level(), 5);
    EXPECT_FALSE(records.at("reached_level_10").IsClaimed());
    // One notice per record: level 10 has earned three rewards.
    EXPECT_EQ(nakama->referralClaimableRewardsNotifications.size(), 3u);
}

TEST_F(ReferralClaims, AClaimDeletesItsNoticeWhenHeldAndReturnsWhatTheServerGranted) {
    auto& newcomer = Invited("newbie", 10);
    // The balance is read from the server before the claim, so the test checks the difference and
    // not a fixed total.
    const int64_t gemsBefore = json::parse(server.World().Account(me)->wallet).value("gems", int64_t{0});

    EXPECT_EQ(Claim(Record(newcomer.userId, "reached_level_10")), (Rewards{{CurrencyType::Gem, 30}}))
        << "coins 0 and gems 30 give only the gems";
    // Three notices were stored, and the claim removed the one belonging to its reward.
    EXPECT_EQ(StoredRewardNotices(), 2u) << "the held notice of the reward was deleted";
    EXPECT_EQ(json::parse(server.World().Account(me)->wallet).value("gems", int64_t{0}), gemsBefore + 30);

    // Empties only the client's list; the two stored notices stay on the server. The next claim
    // then finds no held notice to delete, which is why the stored count is still 2 after it.
    nakama->referralClaimableRewardsNotifications.clear();
    EXPECT_EQ(Claim(Record(newcomer.userId, "reached_level_5")), (Rewards{{CurrencyType::Coin, 2000}}))
        << "the rewards come back with no notice held";
    EXPECT_EQ(StoredRewardNotices(), 2u);

    EXPECT_EQ(Claim(Record(newcomer.userId, "reached_level_5")), std::nullopt) << "a second claim is refused";
}

// Claims through the lower call, which returns the status and code that the Claim helper reduces
// to an empty optional.
TEST_F(ReferralClaims, TheServerRefusesUnknownAndForeignRewards) {
    auto& newcomer = Invited("newbie", 5);
    const std::string stranger = Player("stranger");
    struct Case {
        const char* name;
        std::string userId;
        std::string reward;
    };
    // Both rewards are in the configuration, so the lookup below succeeds and the refusal has to
    // come from the server.
    const std::vector<Case> cases{
        {"a reward the player has not earned", newcomer.userId, "reached_level_25"},
        {"a player somebody else invited", stranger, "reached_level_5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& config = nakama->claimableRewardDataReferralDictionary.at(c.reward);
        const StatusTriple claimed = Await(nakama->ClaimClaimableReward(c.userId, config));
        EXPECT_FALSE(claimed.success);
        EXPECT_NE(claimed.code, 200);
    }
}

TEST_F(ReferralClaims, TheSuccessMessageGivesTheListInItsOrder) {
    auto& newcomer = Invited("newbie", 5);
    // A granted item arrives as a bare name. Its kind is looked up in this catalogue, so the frame
    // must be there before the claim.
    auto frame = std::make_shared<FrameInventoryItem>();
    frame->ItemName = "Frame_Gold";
    frame->CurrencyType = CurrencyType::Frame;
    nakama->inventoryItemDictionary.Set("Frame_Gold", frame);
    struct Case {
        const char* name;
        json reply;
        Rewards rewards;
    };
    // The last message names the item first, then 4 gems, then 9 coins, and the result still runs
    // coins, gems, item. The order is the client's own, not that of the reply.
    const std::vector<Case> cases{
        {"no message is \"{}\": nothing", {{"status", true}}, {}},
        {"an empty message: nothing", {{"status", true}, {"message", json::object()}}, {}},
        {"coins, gems, then the cosmetic by the catalogue's kind",
         {{"status", true}, {"message", {{"inventory_item", "Frame_Gold"}, {"gems", 4}, {"coins", 9}}}},
         {{CurrencyType::Coin, 9}, {CurrencyType::Gem, 4}, {CurrencyType::Frame, "Frame_Gold", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClaimAnswers(c.reply);
        EXPECT_EQ(Claim(Record(newcomer.userId, "reached_level_5")), c.rewards);
    }
    // An item of unknown kind makes the whole claim throw; it is neither skipped nor reported as a
    // refusal.
    ClaimAnswers({{"status", true}, {"message", {{"inventory_item", "Frame_Unknown"}}}});
    EXPECT_THROW((void)Claim(Record(newcomer.userId, "reached_level_5")), NakamaException)
        << "an item the catalogue does not hold";
    // The record is built by hand because the client's maps hold none for a reward outside the
    // configuration.
    EXPECT_THROW((void)Claim(ReferralRewardItem(newcomer.userId, "not_configured", false, DateTime::FromUnixSeconds(0), 3)),
                 NakamaException);
}

TEST_F(ReferralClaims, TheSecondCheckRunsOnlyAfterTheFirstSucceeded) {
    int progressionChecks = 0;
    // Counts the calls of the second check. The counter is captured by reference, so the refresh
    // has to finish while this test is still running.
    server.OnRpc(BackendRPCId::RPCIdReferralCheckProgressionReward, [&](const TestRpcCall&) {
        ++progressionChecks;
        return TestRpcReply::Ok(R"({"status": true})");
    });
    // The first check answers false in one pass and true in the next, so the second check should
    // run 0 times and then once.
    for (const bool firstSucceeds : {false, true}) {
        SCOPED_TRACE(firstSucceeds ? "the first succeeds" : "the first fails");
        server.OnRpc(BackendRPCId::RPCIdReferralCheckInvitedPlayers, [firstSucceeds](const TestRpcCall&) {
            return TestRpcReply::Ok(json{{"status", firstSucceeds}}.dump());
        });
        // Reset for each pass, so that the count belongs to this refresh alone.
        progressionChecks = 0;
        Await(nakama->RefreshReferralRewards());
        EXPECT_EQ(progressionChecks, firstSucceeds ? 1 : 0);
    }
}

TEST_F(ReferralClaims, TheCodeGoesAsTypedAndTheServerLinksOnce) {
    std::string sent;
    auto& newcomer = Other("newbie");
    // Stands in for the linking procedure to record the payload exactly as it arrives. It refuses
    // each code, so the newcomer is still without an inviter when the real procedure returns
    // below.
    server.OnRpc(BackendRPCId::RPCIdReferralEnterCode, [&](const TestRpcCall& call) {
        sent = call.payload;
        return TestRpcReply::Ok(R"({"status": false, "code": 404})");
    });
    EXPECT_FALSE(Await(newcomer.nakama->ReferralEnterCode(" 1234 ")).success);
    EXPECT_EQ(json::parse(sent).at("referral_code"), " 1234 ");
    // Pasted unescaped into a JSON text, this quote and brace would end the string and the object
    // early. It comes back whole only if the payload is properly encoded.
    EXPECT_EQ(Await(newcomer.nakama->ReferralEnterCode("\"}")).code, 404);
    EXPECT_EQ(json::parse(sent).at("referral_code"), "\"}") << "the text is JSON-encoded";

    // Puts the server's own procedures back in place of the recording one. The code entered next
    // is the inviter's username.
    referral.InstallRpcs();
    EXPECT_TRUE(Await(newcomer.nakama->ReferralEnterCode("me")).success);
    EXPECT_FALSE(Await(newcomer.nakama->ReferralEnterCode("me")).success) << "a second code is refused";
    // The link is kept on both sides: the newcomer's metadata names the inviter, and the inviter's
    // list names the newcomer.
    EXPECT_EQ(json::parse(server.World().Account(newcomer.userId)->metadata).value("inviterUserID", ""), me);
    EXPECT_TRUE(referral.InvitedPlayers(me).contains(newcomer.userId));
}

TEST_F(ReferralClaims, TheMapsGrowAndKeepPlayersTheRecordNoLongerNames) {
    auto& newcomer = Invited("newbie", 2);
    // This player exists only in the client's maps, so the reads below get nothing about them from
    // the server. They must survive, because a read adds and updates entries but removes none.
    nakama->invitedPlayersDictionary["gone"] = ReferralInvitedPlayers("gone", DateTime::FromUnixSeconds(5), ReferralProgressionType::ReachedLevel1);
    nakama->userRewardsDictionary["gone"] = {};
    Await(nakama->GetReferralInvitedPlayers());
    Await(nakama->GetReferralRewards());
    EXPECT_TRUE(nakama->invitedPlayersDictionary.contains("gone"));
    EXPECT_TRUE(nakama->userRewardsDictionary.contains("gone"));
    EXPECT_TRUE(nakama->invitedPlayersDictionary.contains(newcomer.userId));

    // A copy, since the map itself is what the next read might change.
    const auto before = nakama->userRewardsDictionary;
    server.World().With([&](TestServerWorld::Data& data) {
        data.storage.erase({NakamaManager::StorageObjectCollectionName::KReferral,
                            NakamaManager::StorageObjectCollectionKeyName::KRewards, me});
    });
    Await(nakama->GetReferralRewards());
    // A read that finds no stored record leaves the map as it was and does not empty it.
    EXPECT_EQ(nakama->userRewardsDictionary.size(), before.size()) << "no stored record keeps the map";
}

}  // namespace
