// The free-gem reward against the local game server, as a player meets it: the login's fetch
// reads the server's ad configuration and hands its weights to the ad service, and a claim is
// credited once, recorded in the player's account data and refused until the wait is over.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "economy/AdManager.h"
#include "economy/AdsWiring.h"
#include "framework/analytics/BIManager.h"
#include "sdk/ads/DesktopAdPlayer.h"
#include "sdk/ads/FakeAdivery.h"
#include "sdk/ads/FakeTapsell.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/server/ServerTestFixture.h"
#include "tests/support/FixturesFolder.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

// Logs a player in against a game server run inside the test and checks the free-gem reward from
// configuration to claim. The fixture's constructor registers the services, installs the ad
// wiring, connects and fetches, so a test body starts with the server's configuration in place.
// These options ask for port 0, which lets the system pick a free port; the constructor reads the
// real one back for the connection.
LocalGameServerOptions Options() {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = FixturesFolder();
    return options;
}

struct AdServerTest : ServerTest {
    AdServerTest() : local(Options()) {
        ServiceLocator::Register(broker);
        ServiceLocator::Register(analytics);
        ServiceLocator::Register(ads);
        InstallAdsWiring();
        auto connection = Connection();
        connection.Port = local.Server().Port();
        connection.ServerKey = local.Server().GetOptions().serverKey;
        nakama->SetConnection(connection);
        EXPECT_EQ(Connect(), ConnectCompleteStatus::OK);
        Await(nakama->FetchServerData());
    }
    // The fetch hooks and the presenter outlive the fixture, so both are put back for the tests
    // that follow.
    ~AdServerTest() override {
        NakamaManager::Fetchers() = saved;
        DesktopAdPlayer::InstallPresenter({});
    }

    // Initialised before the constructor body runs, so it holds the hooks as they were before
    // InstallAdsWiring().
    NakamaManager::FetchHooks saved = NakamaManager::Fetchers();
    LocalGameServer local;
    RecordingPlatform platform{data.path};
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    // The delay function drops its work, so no retry or fallback runs here, and the draw gives the
    // lowest number.
    std::shared_ptr<AdManager> ads = std::make_shared<AdManager>(
        AdNetworks{std::make_shared<FakeTapsell>(), std::make_shared<FakeAdivery>(), [] { return true; }},
        [](std::optional<double>, std::function<void()>) {}, [](int min, int) { return min; });
};

}  // namespace

TEST_F(AdServerTest, LoginFetchesTheConfigurationAndResetsTheWeights) {
    ASSERT_TRUE(nakama->adConfigData);
    EXPECT_EQ(nakama->adConfigData->reward, VirtualCurrency(CurrencyType::Gem, 2));
    EXPECT_EQ(nakama->adConfigData->duration, 3600);
    ASSERT_TRUE(nakama->adConfigData->services);
    EXPECT_EQ(ads->distributions, nakama->adConfigData->services->data) << "the service draws over the server's entries";
    EXPECT_TRUE(console.Contains("nakamaManager.adConfigData : "));
}

TEST_F(AdServerTest, ClaimIsCreditedOnceAndRefusedUntilTheWaitIsOver) {
    EXPECT_TRUE(Await(nakama->IsFreeADEligible()).first);
    const int32_t gemsBefore = nakama->Wallet->Gems;

    EXPECT_EQ(Await(nakama->ClaimADReward()), (StatusTriple{true, 200, ""}));
    Await(nakama->GetCustomAccountData());
    EXPECT_GT(nakama->ADClaimedTimeUnix, 0);
    const auto [eligible, remaining] = Await(nakama->IsFreeADEligible());
    EXPECT_FALSE(eligible);
    // The wait is 3600 seconds; the floor of 3500 leaves a slow run about 100 seconds between
    // claim and check.
    EXPECT_GT(remaining.count(), 3500);
    EXPECT_LE(remaining.count(), 3600);

    const StatusTriple again = Await(nakama->ClaimADReward());
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.code, 429);
    (void)Await(nakama->GetSelfNakamaUserData());
    // Read after both claims: one reward is 2 gems, so a credited second claim would show as 4.
    EXPECT_EQ(nakama->Wallet->Gems, gemsBefore + 2);
}
