#pragma once
// The free-gem ad as a player meets it: the test server with its ad procedures on a clock the
// test sets (its "time_unix" too), a facade signed in as the player with its socket connected and
// the ad configuration fetched, the ad service over the scriptable networks (the first one picked
// by every draw), and the client's scene on the virtual clock, online.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/AdManager.h"
#include "economy/Popup_AdGem.h"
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
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

struct AdGemScene {
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
};

// The server side and the player's facade, over a scene driver of the caller's.
struct AdGemServer {
    static constexpr int64_t kStartMs = 1'700'000'000'000;

    explicit AdGemServer(SceneDriver& scene, nlohmann::ordered_json config = TestServerAds::DefaultConfig())
        : scene(scene), platform(scene.DataPath()), ads(server, std::move(config)) {
        ads.InstallRpcs(true);
        ads.SetNowMs(kStartMs);
        notifications = std::make_shared<DesktopNotifications>(std::filesystem::path(),
                                                               [] { return std::chrono::system_clock::now(); });
        platform.services.notifications = notifications;
        PlatformServices::Install(platform.services);
        ServiceLocator::Register(std::make_shared<NotificationManager>());
        ServiceLocator::Register(analytics);
        adManager = std::make_shared<AdManager>(AdNetworks{tapsell, adivery, [] { return true; }},
                                                AdScheduling::HelperDelay(), [](int min, int) { return min; });
        ServiceLocator::Register(adManager);

        TestAccount account;
        account.username = "me";
        account.displayName = "me";
        account.metadata = R"({"level":3})";
        account.wallet = R"({"coins":500,"gems":10})";
        me = server.World().AddAccount(account);
        Connect();
        auto fetching = nakama->GetADConfig();
        EXPECT_TRUE(RunUntil([&] { return fetching.IsCompleted(); }));
        fetching.GetResult();
        scene.Coordinator().clientState = PemtarClientState::Online;
        server.ClearCalls();
    }
    ~AdGemServer() {
        if (nakama) nakama->Shutdown();
        ServiceLocator::Clear();
    }

    void Connect() {
        nakama = std::make_shared<NakamaManager>();
        SignInWithSocket(*nakama, server, me, scene.Loop());
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(me, "me", "me", "Avatar_1", 3);
        ServiceLocator::Register(nakama);
    }

    // The player claimed `secondsAgo` before the server's now: on the server and in the facade.
    void ClaimedAgo(int64_t secondsAgo) {
        const int64_t at = kStartMs / 1000 - secondsAgo;
        ads.SetClaimedAt(me, at);
        nakama->ADClaimedTimeUnix = at;
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 40000) {
        return SceneServerSteps::RunUntil(scene, done, frames);
    }
    void Settle(int frames = 40) { SceneServerSteps::Settle(scene, frames); }
    template <typename T>
    T* Up() {
        return SceneServerSteps::Up<T>(scene);
    }
    bool TapIn(Component& owner, std::string_view name) { return SceneServerSteps::TapIn(scene, owner, name); }
    [[nodiscard]] size_t Procedures(const std::string& id) const {
        size_t count = 0;
        for (const auto& call : server.CallsOf("rpc")) {
            auto rpc = nlohmann::json::parse(call.body, nullptr, false);
            count += rpc.is_object() && rpc.value("id", "") == id;
        }
        return count;
    }
    [[nodiscard]] int64_t Gems() { return nlohmann::json::parse(server.World().Account(me)->wallet).value("gems", 0); }
    [[nodiscard]] std::vector<LocalNotification> AdReminders() const {
        std::vector<LocalNotification> found;
        for (const auto& pending : notifications->PendingNotifications()) {
            if (pending.key == "AD_REWARD_NOTIFICATION") found.push_back(pending.notification);
        }
        return found;
    }
    // Opens the dialog in gem mode and waits for its first check.
    Popup_AdGem& OpenGem(std::function<void()> recheck = {}) {
        auto& dialog = scene.OpenDialog<Popup_AdGem>();
        dialog.SetupGem(std::move(recheck));
        Settle();
        return dialog;
    }
    static bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveSelf(); }
    // The network plays the whole ad: opened, rewarded, closed.
    void WatchTapsellAd() {
        tapsell->Open();
        tapsell->Reward(TapsellAdHandler::idDictionary.at(AdType::Gem));
        tapsell->Close();
    }

    SceneDriver& scene;
    RecordingPlatform platform;
    std::shared_ptr<DesktopNotifications> notifications;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerAds ads;
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    std::shared_ptr<FakeTapsell> tapsell = std::make_shared<FakeTapsell>();
    std::shared_ptr<FakeAdivery> adivery = std::make_shared<FakeAdivery>();
    std::shared_ptr<AdManager> adManager;
    std::string me;
    std::shared_ptr<NakamaManager> nakama;
};

// The scene of the tests, with its own driver.
struct AdGemWorld : AdGemScene, AdGemServer {
    explicit AdGemWorld(nlohmann::ordered_json config = TestServerAds::DefaultConfig())
        : AdGemServer(AdGemScene::driver, std::move(config)) {}
};
