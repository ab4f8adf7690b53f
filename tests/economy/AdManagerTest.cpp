// The ad service's draw over the networks, its fallbacks, and the two adapters' sequences, over
// the scriptable networks with the random draw and the frame delay in the test's hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/NakamaManager.h"
#include "tests/economy/AdsWorld.h"

namespace {

// Drives the ad service through an AdsWorld and checks which network it picks, what it does after
// a failure and when the reward is paid. A test scripts the fake networks first, because the
// service is built by the first Ads() or Show() and requests its ads right then. Draw() queues one
// number and reports the network that was asked, while retries and fallbacks pile up in
// world.delayed until NextFrame() runs them. Rewards, closes and errors are raised by the test
// itself.
const std::string kTapsellGem = TapsellAdHandler::idDictionary.at(AdType::Gem);
const std::string kAdiveryGem = AdiveryAdHandler::IdDictionary.at(AdType::Gem);

enum class Shown { None, Tapsell, Adivery };

// Which network was asked to show by the last call, given what each had shown before.
Shown ShownBy(const AdsWorld& world, size_t tapsellBefore, size_t adiveryBefore) {
    // A record longer than before the call means this call reached that network. Tapsell is looked
    // at first, so it would hide an Adivery showing made in the same call.
    if (world.tapsell->shownResponses.size() > tapsellBefore) return Shown::Tapsell;
    if (world.adivery->shown.size() > adiveryBefore) return Shown::Adivery;
    return Shown::None;
}

Shown Draw(AdsWorld& world, int draw) {
    world.adivery->loaded.insert(kAdiveryGem);
    const size_t tapsellBefore = world.tapsell->shownResponses.size();
    const size_t adiveryBefore = world.adivery->shown.size();
    // Assigning replaces the queue, so a number left by an earlier call can't decide this one. A
    // second draw in the same call finds the queue empty and gets the lowest value of its range.
    world.draws = {draw};
    world.Show();
    return ShownBy(world, tapsellBefore, adiveryBefore);
}

}  // namespace

TEST(AdManagerTest, StartsBothNetworksAndRequestsEveryKind) {
    AdsWorld world;
    world.Ads();
    EXPECT_EQ(world.tapsell->initializedKey, TapsellAdHandler::key);
    EXPECT_EQ(world.tapsell->requestedZones,
              (std::vector<std::string>{kTapsellGem, TapsellAdHandler::idDictionary.at(AdType::DailyCoin),
                                        TapsellAdHandler::idDictionary.at(AdType::LuckyWheel)}));
    EXPECT_EQ(world.adivery->configuredAppId, AdiveryAdHandler::APP_ID);
    EXPECT_EQ(world.adivery->prepared.size(), 3u);
    EXPECT_EQ(world.adivery->ListenerCount(), 1u) << "one listener at a time";
    EXPECT_EQ(world.ads->tapsellAdHandler->responseIdDictionary.size(), 3u);

    AdsWorld offline;
    offline.reachable = false;
    offline.Ads();
    EXPECT_TRUE(offline.adivery->prepared.empty()) << "nothing is prepared while the device is offline";
}

TEST(AdManagerTest, DefaultSplitGivesTheFirstHalfToTapsellAndTheRestToAdivery) {
    AdsWorld world;
    // One service takes all hundred draws, so each call must leave the weights as it found them.
    // The running sum is 50 after Tapsell, so 50 is still its draw and 51 is Adivery's.
    for (int draw = 1; draw <= 100; ++draw) {
        SCOPED_TRACE(draw);
        EXPECT_EQ(Draw(world, draw), draw <= 50 ? Shown::Tapsell : Shown::Adivery);
    }
    EXPECT_EQ(world.drawRanges.front(), (std::pair<int, int>{1, 100}));
}

TEST(AdManagerTest, ConfiguredWeightsPickByRunningSum) {
    struct Case {
        const char* name;
        const char* config;
        int draw;
        Shown expected;
    };
    // Entries are walked from the lowest chance up, adding as they go. With 40 for service 1
    // listed before 30 for service 0, the sums are 30 and 70: draw 30 stops at Tapsell, 70 at
    // Adivery, and 71 passes both. In list order the first sum would be 40 and draw 30 would go to
    // Adivery.
    const std::vector<Case> cases{
        {"30 and 40: the lower chance walks first", R"({"services":[{"service":1,"Chance":40},{"service":0,"Chance":30}]})", 30, Shown::Tapsell},
        {"30 and 40: 31 to 70 is the second", R"({"services":[{"service":1,"Chance":40},{"service":0,"Chance":30}]})", 70, Shown::Adivery},
        {"30 and 40: 71 shows nothing", R"({"services":[{"service":1,"Chance":40},{"service":0,"Chance":30}]})", 71, Shown::None},
        {"30 and 40: 100 shows nothing", R"({"services":[{"service":1,"Chance":40},{"service":0,"Chance":30}]})", 100, Shown::None},
        {"service 5 is the second network", R"({"services":[{"service":5,"Chance":100}]})", 77, Shown::Adivery},
        {"a negative service is no network", R"({"services":[{"service":-1,"Chance":100}]})", 10, Shown::None},
        {"an empty list", R"({"services":[]})", 1, Shown::None},
        {"no list keeps the default split", R"({"duration_seconds":60})", 51, Shown::Adivery},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        world.Ads().ResetDistributions(NakamaManager::ProcessADConfigDataJson(c.config));
        EXPECT_EQ(Draw(world, c.draw), c.expected);
        if (c.expected == Shown::None) {
            EXPECT_TRUE(world.delayed.empty()) << "nothing is called back";
            EXPECT_EQ(world.ads->unusedFallbacks, world.ads->distributionFallbacks);
        }
        EXPECT_EQ(world.rewards, 0);
    }
}

TEST(AdManagerTest, TapsellWithoutAnAdFailsAtOnceAndAdiveryIsAskedAFrameLater) {
    AdsWorld world;
    world.tapsell->fillRequests = false;
    world.Ads();
    world.delayed.clear();  // the requests' retries
    world.draws = {10};
    world.Show();
    ASSERT_EQ(world.delayed.size(), 1u) << "the failure ran inside ShowAd and asked for the fallback";
    EXPECT_FALSE(world.delayed.front().wait) << "one frame later";
    EXPECT_TRUE(world.adivery->shown.empty());
    // The queue of draws is empty by now, so the fallback draws 1. With Tapsell's 50 taken out of
    // 100 only Adivery's 50 remain, and 1 falls to it.
    world.NextFrame();
    EXPECT_EQ(world.adivery->shown, (std::vector<std::string>{kAdiveryGem}));
    EXPECT_EQ(world.drawRanges.back(), (std::pair<int, int>{1, 50})) << "the fallback draws over the untried weights";
}

TEST(AdManagerTest, BothNetworksFailingLogsOnceAndTheNextCallStartsAfresh) {
    AdsWorld world;
    world.tapsell->fillRequests = false;
    world.Ads();
    world.delayed.clear();
    world.draws = {10};
    world.Show();
    world.NextFrame();
    world.adivery->RaiseError(kAdiveryGem, "no fill");
    // Retries of ad requests may wait here, and they carry a time. An entry without one would be a
    // further fallback, which must not come once both networks have failed.
    EXPECT_TRUE(world.delayed.empty() || std::none_of(world.delayed.begin(), world.delayed.end(),
                                                      [](const auto& d) { return !d.wait; }));
    EXPECT_EQ(world.Lines(AdManager::kNoAdIsReady), 1);
    EXPECT_EQ(world.ads->unusedFallbacks.size(), 2u);
    EXPECT_EQ(world.rewards, 0);

    world.delayed.clear();
    // 60 lies in Adivery's half, so this round runs the other way: Adivery fails first, then
    // Tapsell, still without an ad, fails as the fallback.
    EXPECT_EQ(Draw(world, 60), Shown::Adivery) << "either network may be picked again";
    world.adivery->RaiseError(kAdiveryGem, "no fill");
    ASSERT_EQ(world.delayed.size(), 1u);
    world.NextFrame();
    EXPECT_EQ(world.Lines(AdManager::kNoAdIsReady), 2) << "Tapsell was tried as the fallback and failed too";
}

TEST(AdManagerTest, TapsellRewardedShowingReportsCompleteThenIncompleteAndRequestsTwice) {
    AdsWorld world;
    world.draws = {1};
    world.Ads();
    // Drops the events of the start-up requests, so the lists below hold only this showing.
    world.platform.outbox->Clear();
    const size_t requests = world.tapsell->requestedZones.size();
    world.Show();
    ASSERT_EQ(world.tapsell->shownResponses, (std::vector<std::string>{"r1"}));
    world.tapsell->Open();
    world.tapsell->Reward(kTapsellGem);
    EXPECT_EQ(world.rewards, 1);
    world.tapsell->Close();
    // The reward and the close each ask for a new ad and each gets one, hence two ad_ready. Only
    // the first of the two requests is reported as ad_request.
    EXPECT_EQ(world.Attributions(),
              (std::vector<std::string>{"ad_complete", "ad_request", "ad_ready", "ad_incomplete", "ad_ready"}));
    EXPECT_EQ(world.platform.DesignIds(),
              (std::vector<std::string>{"Ad:ad_open:Tapsell", "Ad:ad_complete:Tapsell", "Ad:ad_request:Tapsell",
                                        "Ad:ad_ready:Tapsell", "Ad:ad_incomplete:Tapsell", "Ad:ad_ready:Tapsell"}));
    EXPECT_EQ(world.tapsell->requestedZones.size(), requests + 2);
    EXPECT_EQ(world.tapsell->requestedZones.back(), kTapsellGem);
    // The gem zone is requested first and gets r1, the other two kinds r2 and r3, the reward's
    // request r4 and the close's r5, which is the one kept.
    EXPECT_EQ(world.ads->tapsellAdHandler->responseIdDictionary.at(AdType::Gem), "r5");

    world.tapsell->Reward("000000000000000000000000");
    EXPECT_EQ(world.rewards, 1) << "a zone that matches no kind pays nothing";
}

TEST(AdManagerTest, AdiveryCloseIsHandledOncePerShowing) {
    struct Case {
        const char* name;
        bool rewarded;
    };
    for (const Case& c : {Case{"rewarded", true}, Case{"cancelled", false}}) {
        SCOPED_TRACE(c.name);
        AdsWorld world;
        EXPECT_EQ(Draw(world, 99), Shown::Adivery);
        // Taken after the showing, so the extra ad counted below can only come from the closes.
        const size_t prepared = world.adivery->prepared.size();
        world.adivery->RaiseClosed(kAdiveryGem, c.rewarded);
        world.adivery->RaiseClosed(kAdiveryGem, c.rewarded);
        EXPECT_EQ(world.rewards, c.rewarded ? 1 : 0);
        EXPECT_EQ(world.adivery->prepared.size(), prepared + 1) << "one new ad for the one showing";
        EXPECT_EQ(world.adivery->ListenerCount(), 1u);
        EXPECT_TRUE(world.delayed.empty()) << "a close is a success, never a fallback";
    }
}

TEST(AdManagerTest, AdiveryErrorClearsItsCallbacks) {
    AdsWorld world;
    EXPECT_EQ(Draw(world, 70), Shown::Adivery);
    world.adivery->RaiseError(kAdiveryGem, "no fill");
    EXPECT_EQ(world.delayed.size(), 1u);
    EXPECT_FALSE(world.ads->adiveryAdHandler->onSuccess);
    EXPECT_FALSE(world.ads->adiveryAdHandler->onFailure);
    // Had the first error left onFailure in place, this one would queue a second fallback for the
    // same showing and delayed would hold two.
    world.adivery->RaiseError(kAdiveryGem, "no fill");
    EXPECT_EQ(world.delayed.size(), 1u) << "the second error finds no failure callback";
}

TEST(AdManagerTest, TapsellRequestRetriesWaitLongerUntilTheKindGivesUp) {
    struct Case {
        int failures;
        double seconds;
    };
    // The wait doubles from one second and stops at 60: the sixth failure gives 32, the seventh
    // would give 64 and is cut to 60.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{6, 32}, Case{7, 60}, Case{20, 60}}) {
        SCOPED_TRACE(c.failures);
        EXPECT_EQ(TapsellAdHandler::RetryDelaySeconds(c.failures), c.seconds);
    }

    AdsWorld world;
    world.tapsell->fillRequests = false;
    world.Ads();
    std::vector<double> waits;
    // Ends only because each kind stops retrying. A round runs the waiting retries of all three
    // kinds, and the front entry stands for its round: the first request and seven retries make 8
    // per kind, 24 in all.
    while (!world.delayed.empty()) {
        waits.push_back(world.delayed.front().wait.value_or(0));
        world.NextFrame();
    }
    EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 16, 32, 60}));
    EXPECT_EQ(world.tapsell->requestedZones.size(), 3u * TapsellAdHandler::kMaxRequestAttempts);
    const auto ids = world.platform.DesignIds();
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](const std::string& id) { return id.rfind("Investigate:", 0) == 0; }), 3)
        << "one event per kind that gave up";

    // The kind's next showing asks again; a filled request ends the streak.
    world.tapsell->fillRequests = true;
    world.draws = {1};
    world.Show();
    EXPECT_EQ(world.tapsell->requestedZones.back(), kTapsellGem);
    EXPECT_EQ(world.ads->tapsellAdHandler->FailedRequests(AdType::Gem), 0);
    // Streaks are counted per kind: the filled gem request leaves the daily coin's count at its
    // limit.
    EXPECT_EQ(world.ads->tapsellAdHandler->FailedRequests(AdType::DailyCoin), TapsellAdHandler::kMaxRequestAttempts);
    world.tapsell->fillRequests = false;
    world.ads->tapsellAdHandler->PrepareAd(AdType::Gem);
    ASSERT_FALSE(world.delayed.empty());
    EXPECT_EQ(world.delayed.back().wait, 1.0) << "the wait starts again from one second";
}
