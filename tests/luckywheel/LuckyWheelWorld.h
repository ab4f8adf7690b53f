/*
 * Gives lucky wheel tests a whole player in one object, from the fake server up to the scene. The
 * server part starts the fakes, registers the services in the global ServiceLocator, signs the
 * player in and fetches both configurations before a test's first line runs. Tests then change the
 * server's state, pump frames until something happens, and read the result from the server's
 * accounts, the recorded calls or the analytics events. Player data is held twice, in the server's
 * account and in the facade, and the helpers here keep the two in step.
 */
#pragma once
// The lucky wheel as a player meets it: the test server playing the wheel (and the free-gem ad)
// on a clock the test sets, its "time_unix" too; a facade signed in as the player over HTTP and
// the socket with the wheels' configuration fetched; the ad service over the scriptable
// networks; the client's scene on the virtual clock, online.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/AdManager.h"
#include "engine/Console.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ServiceLocator.h"
#include "framework/platform/NotificationManager.h"
#include "framework/platform/PlatformServices.h"
#include "sdk/ads/FakeAdivery.h"
#include "sdk/ads/FakeTapsell.h"
#include "sdk/notifications/LocalNotifications.h"
#include "server/NakamaManager.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/FacadeSignIn.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/SceneServerSteps.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerAds.h"
#include "tests/support/TestServerLuckyWheel.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

// The console capture is declared first, so it is already in place while the driver is built and
// outlives it.
struct LuckyWheelScene {
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
};

// Level and coins go to both the server's account and the facade, while the configuration goes to
// the fake wheel.
struct LuckyWheelServerOptions {
    int level = 5;
    int64_t coins = 2000;
    nlohmann::ordered_json config = TestServerLuckyWheel::DefaultConfig();
};

// The server side and the player's facade, over a scene driver of the caller's.
struct LuckyWheelServer {
    // This one is in milliseconds and kDay is in seconds, so ClaimedAgo divides by 1000 first:
    // ClaimedAgo(kDay) stores 1700000000 - 86400 = 1699913600.
    static constexpr int64_t kStartMs = 1'700'000'000'000;
    static constexpr int64_t kDay = 86400;

    explicit LuckyWheelServer(SceneDriver& scene, LuckyWheelServerOptions options = {})
        : scene(scene), platform(scene.DataPath()), wheel(server, options.config), ads(server, TestServerAds::DefaultConfig()) {
        wheel.InstallRpcs(true);
        wheel.SetNowMs(kStartMs);
        ads.InstallRpcs(false);
        ads.SetNowMs(kStartMs);
        notifications = std::make_shared<DesktopNotifications>(std::filesystem::path(),
                                                               [] { return std::chrono::system_clock::now(); });
        platform.services.notifications = notifications;
        PlatformServices::Install(platform.services);
        ServiceLocator::Register(std::make_shared<NotificationManager>());
        ServiceLocator::Register(analytics);
        // The last function returns the lower bound in place of a random number, so the choice is
        // the same on every run.
        adManager = std::make_shared<AdManager>(AdNetworks{tapsell, adivery, [] { return true; }},
                                                AdScheduling::HelperDelay(), [](int min, int) { return min; });
        ServiceLocator::Register(adManager);

        TestAccount account;
        account.username = "me";
        account.displayName = "me";
        account.metadata = nlohmann::json{{"level", options.level}}.dump();
        account.wallet = nlohmann::json{{"coins", options.coins}, {"gems", 10}}.dump();
        me = server.World().AddAccount(account);
        nakama = std::make_shared<NakamaManager>();
        SignInWithSocket(*nakama, server, me, scene.Loop());
        // The facade's own copy of the user and wallet is filled by hand with the same values as
        // the account above.
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(me, "me", "me", "Avatar_1", options.level);
        nakama->Wallet->Coins = options.coins;
        nakama->Wallet->Gems = 10;
        ServiceLocator::Register(nakama);
        Await(nakama->GetLuckyWheelConfig());
        Await(nakama->GetADConfig());
        scene.Coordinator().clientState = PemtarClientState::Online;
        // Comes last so that sign-in and the two configuration fetches are not counted by
        // Procedures.
        server.ClearCalls();
    }
    // The body runs while the members are still alive, so the facade shuts down with its server
    // present. Clearing the locator keeps these services from leaking into the next test.
    ~LuckyWheelServer() {
        wheel.ReleaseSpins();
        if (nakama) nakama->Shutdown();
        ServiceLocator::Clear();
    }

    // Pumps the scene until the task is done. A timeout is recorded with EXPECT, since gtest's
    // ASSERT cannot be used in a function that returns a value.
    template <typename T>
    T Await(Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.GetResult();
    }
    void Await(Task<void> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        task.GetResult();
    }

    // The player's last free spin `secondsAgo` before the server's now.
    void ClaimedAgo(int64_t secondsAgo) { wheel.SetClaimedAt(me, kStartMs / 1000 - secondsAgo); }
    // Coins on the server and in the facade's wallet.
    void SetCoins(int64_t coins) {
        // The wallet is replaced as one text, so gems must be written again or they would vanish
        // from the account.
        server.World().EditAccount(me, [&](TestAccount& account) {
            account.wallet = nlohmann::json{{"coins", coins}, {"gems", 10}}.dump();
        });
        nakama->Wallet->Coins = coins;
    }
    [[nodiscard]] int64_t Coins() { return nlohmann::json::parse(server.World().Account(me)->wallet).value("coins", 0); }

    bool RunUntil(const std::function<bool()>& done, int frames = 40000) { return SceneServerSteps::RunUntil(scene, done, frames); }
    void Settle(int frames = 40) { SceneServerSteps::Settle(scene, frames); }
    template <typename T>
    T* Up() {
        return SceneServerSteps::Up<T>(scene);
    }
    bool TapIn(Component& owner, std::string_view name) { return SceneServerSteps::TapIn(scene, owner, name); }
    // Counts recorded calls by the id in their body. A body that is not JSON parses to a discarded
    // value instead of throwing, and adds 0.
    [[nodiscard]] size_t Procedures(const std::string& id) const {
        size_t count = 0;
        for (const auto& call : server.CallsOf("rpc")) {
            auto rpc = nlohmann::json::parse(call.body, nullptr, false);
            count += rpc.is_object() && rpc.value("id", "") == id;
        }
        return count;
    }
    [[nodiscard]] bool Designed(const std::string& id) const {
        for (const auto& event : platform.DesignIds()) {
            if (event == id) return true;
        }
        return false;
    }
    // The network plays the whole ad: opened, rewarded, closed.
    void WatchAd(AdType type) {
        tapsell->Open();
        // The reward is sent under the network's id for this ad type; at() throws for a type that
        // has none.
        tapsell->Reward(TapsellAdHandler::idDictionary.at(type));
        tapsell->Close();
    }

    SceneDriver& scene;
    RecordingPlatform platform;
    std::shared_ptr<DesktopNotifications> notifications;
    // Must stay above realtime, wheel and ads, which take it in their constructors and are
    // destroyed before it.
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerLuckyWheel wheel;
    TestServerAds ads;
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    std::shared_ptr<FakeTapsell> tapsell = std::make_shared<FakeTapsell>();
    std::shared_ptr<FakeAdivery> adivery = std::make_shared<FakeAdivery>();
    std::shared_ptr<AdManager> adManager;
    std::string me;
    std::shared_ptr<NakamaManager> nakama;
};

// The scene base must come first: bases are built in this order, and the server part uses the
// driver in its constructor.
struct LuckyWheelWorld : LuckyWheelScene, LuckyWheelServer {
    explicit LuckyWheelWorld(LuckyWheelServerOptions options = {}) : LuckyWheelServer(LuckyWheelScene::driver, std::move(options)) {}
};
