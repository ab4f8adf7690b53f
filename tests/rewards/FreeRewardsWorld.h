#pragma once
// The free rewards as a player meets them: the test server playing the daily coins, gift codes
// and the tutorial reward on a clock the test sets (its "time_unix" too); a facade signed in as
// the player with its socket connected; the desktop's placeholder ad behind the ad service; the
// phone's clock following the scene's virtual clock from the server's time, off by what a test
// asks; the client's scene, online.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/AdManager.h"
#include "economy/Popup_PlaceholderAd.h"
#include "engine/Console.h"
#include "engine/storage/StoredSettings.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsTime.h"
#include "framework/platform/NotificationManager.h"
#include "framework/platform/PlatformServices.h"
#include "sdk/ads/DesktopAdPlayer.h"
#include "sdk/notifications/LocalNotifications.h"
#include "server/NakamaManager.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/FacadeSignIn.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/SceneServerSteps.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerFreeRewards.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

struct FreeRewardsScene {
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
};

// The server side, the player's facade and the phone's clock, over a scene driver of the caller's.
struct FreeRewardsServer {
    // The server's clock starts at the real time, so reminders set from the phone's clock are
    // still ahead of the real one; from then on it moves only when a test moves it.
    const int64_t startMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count() / 1000 * 1000;

    explicit FreeRewardsServer(SceneDriver& scene, TestServerFreeRewardsConfig config = TestServerFreeRewardsConfig::Default())
        : scene(scene), platform(scene.DataPath()), rewards(server, std::move(config)) {
        rewards.InstallRpcs(true);
        rewards.SetNowMs(startMs);
        startedAt = scene.Loop().UnscaledTime();
        std::weak_ptr<int> living = alive;
        GameExtensions::PhoneClock() = [this, living] {
            if (!living.lock()) return std::chrono::system_clock::now();
            const double elapsed = this->scene.Loop().UnscaledTime() - startedAt;
            return std::chrono::system_clock::time_point(std::chrono::milliseconds(
                startMs + phoneOffsetMs + static_cast<int64_t>(elapsed * 1000)));
        };
        notifications = std::make_shared<DesktopNotifications>(std::filesystem::path(),
                                                               [] { return std::chrono::system_clock::now(); });
        platform.services.notifications = notifications;
        PlatformServices::Install(platform.services);
        ServiceLocator::Register(std::make_shared<NotificationManager>());
        ServiceLocator::Register(analytics);
        DesktopAdPlayer::InstallPresenter([](DesktopAdPlayer::Showing showing) {
            return Popup_PlaceholderAd::Present(std::move(showing));
        });
        DesktopAdPlayer::SetReachable(true);
        StoredSettings::Shared().DeleteKey(DesktopAdPlayer::kAdsEnabledKey);
        adManager = std::make_shared<AdManager>(AdNetworks::Desktop(), AdScheduling::HelperDelay(), [](int min, int) { return min; });
        ServiceLocator::Register(adManager);

        TestAccount account;
        account.username = "me";
        account.displayName = "me";
        account.metadata = R"({"level":3})";
        account.wallet = R"({"coins":500,"gems":10})";
        me = server.World().AddAccount(account);
        nakama = std::make_shared<NakamaManager>();
        SignInWithSocket(*nakama, server, me, scene.Loop());
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(me, "me", "me", "Avatar_1", 3);
        ServiceLocator::Register(nakama);
        // The server's time as read at the login.
        nakama->ServerTime = {startMs, DateTime::FromUnixSeconds(startMs / 1000).ToLocalTime()};
        scene.Coordinator().clientState = PemtarClientState::Online;
        scene.Frames(3);  // the ad requests are filled
    }
    ~FreeRewardsServer() {
        GameExtensions::PhoneClock() = [] { return std::chrono::system_clock::now(); };
        DesktopAdPlayer::InstallPresenter({});
        StoredSettings::Shared().DeleteKey(DesktopAdPlayer::kAdsEnabledKey);
        if (nakama) nakama->Shutdown();
        ServiceLocator::Clear();
    }

    [[nodiscard]] int64_t PhoneUnixSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(GameExtensions::PhoneNow().time_since_epoch()).count();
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
    [[nodiscard]] int64_t Coins() {
        return nlohmann::json::parse(server.World().Account(me)->wallet).value("coins", 0);
    }
    [[nodiscard]] std::vector<LocalNotification> Reminders(const std::string& key) const {
        std::vector<LocalNotification> found;
        for (const auto& pending : notifications->PendingNotifications()) {
            if (pending.key == key) found.push_back(pending.notification);
        }
        return found;
    }
    // The placeholder ad is up: watched to its end and collected.
    bool WatchAd() {
        if (!RunUntil([&] { return Up<Popup_PlaceholderAd>() != nullptr; }, 200)) return false;
        scene.Step(Popup_PlaceholderAd::kSeconds + 0.5);
        return scene.Tap("CollectButton");
    }

    SceneDriver& scene;
    RecordingPlatform platform;
    std::shared_ptr<DesktopNotifications> notifications;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerFreeRewards rewards;
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    std::shared_ptr<AdManager> adManager;
    std::string me;
    std::shared_ptr<NakamaManager> nakama;
    double startedAt = 0;
    int64_t phoneOffsetMs = 0;  // how far the phone's clock is from the server's
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

struct FreeRewardsWorld : FreeRewardsScene, FreeRewardsServer {
    explicit FreeRewardsWorld(TestServerFreeRewardsConfig config = TestServerFreeRewardsConfig::Default())
        : FreeRewardsServer(FreeRewardsScene::driver, std::move(config)) {}
};
