#pragma once
// The daily login reward as a player meets it: the test server playing it (its table, the
// player's tracks on a clock the test moves, the notices), the client's scene on the virtual
// clock, and a facade signed in as the player with its socket connected, whose daily login
// notices go to the facade's handler as the notification dispatch hands them over.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/analytics/BIManager.h"
#include "framework/platform/NotificationManager.h"
#include "framework/platform/PlatformServices.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/core/ServiceLocator.h"
#include "rewards/Popup_DailyLoginReward.h"
#include "rewards/Popup_WelcomeBack.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "sdk/notifications/LocalNotifications.h"
#include "server/NakamaManager.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/SceneTaps.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerDailyLogin.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

// The server side and the player's facade, over a scene driver of the caller's.
struct DailyLoginRewardServer {
    explicit DailyLoginRewardServer(SceneDriver& scene, nlohmann::ordered_json table = TestServerDailyLogin::DefaultTable())
        : scene(scene), platform(scene.DataPath()), daily(server, realtime, std::move(table)) {
        daily.InstallRpcs();
        scene.RegisterAssetServices();
        notifications = std::make_shared<DesktopNotifications>(std::filesystem::path(),
                                                               [] { return std::chrono::system_clock::now(); });
        platform.services.notifications = notifications;
        PlatformServices::Install(platform.services);
        ServiceLocator::Register(std::make_shared<NotificationManager>());
        ServiceLocator::Register(analytics);

        TestAccount account;
        account.username = "me";
        account.displayName = "me";
        account.metadata = R"({"level":3})";
        account.wallet = R"({"coins":500,"gems":10})";
        me = server.World().AddAccount(account);
        Connect();
    }
    ~DailyLoginRewardServer() {
        notices = {};
        if (nakama) nakama->Shutdown();
        ServiceLocator::Clear();
    }

    // A facade of the player's with its socket open and registered as the game's.
    void Connect() {
        nakama = std::make_shared<NakamaManager>();
        NakamaConnectionSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.Port();
        settings.timeoutSeconds = 1e6;  // the virtual clock races ahead of the server thread
        nakama->client = std::make_shared<NakamaClient>(settings);
        auto tokens = server.IssueTokens(me);
        nakama->session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;
        NakamaSocketOptions options;
        options.keepAliveSeconds = 1e6;
        nakama->socket = std::make_shared<NakamaSocket>(settings, options);
        auto connect = nakama->socket->Connect(*nakama->session);
        EXPECT_TRUE(RunUntil([&] { return connect.IsCompleted(); }));
        EXPECT_TRUE(connect.GetResult().ok());
        nakama->IsConnected = true;
        nakama->NakamaUserId = me;
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(me, "me", "me", "Avatar_1", 3);
        // The notification dispatch's hand-over of the daily login notice.
        std::weak_ptr<NakamaManager> weak = nakama;
        notices = nakama->socket->onNotifications.Subscribe([this, weak](const std::vector<Notification>& list) {
            for (const auto& notification : list) {
                received.push_back(notification);
                if (auto facade = weak.lock(); facade && notification.code == NakamaManager::kDailyLoginRewardNotificationCode) {
                    facade->HandleDailyLoginReward(notification);
                }
            }
        });
        ServiceLocator::Register(nakama);
    }

    // The login's fetch of the table, which the server counts as the day's login.
    void Login() {
        auto fetching = nakama->GetDailyLoginRewardConfig();
        ASSERT_TRUE(RunUntil([&] { return fetching.IsCompleted(); }));
        fetching.GetResult();
        ASSERT_TRUE(RunUntil([&] { return Handled(); })) << "the daily login notice was not handled";
    }
    // Every notice that arrived has been handled and deleted.
    bool Handled() { return !received.empty() && server.World().NotificationsOf(me).empty(); }
    // The server's records pushed as a notice, and handled.
    void Push(const TestDailyLoginState& state) {
        daily.SetState(me, state);
        const size_t before = received.size();
        daily.PushRecords(me);
        ASSERT_TRUE(RunUntil([&] { return received.size() > before && server.World().NotificationsOf(me).empty(); }));
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 40000) { return RunFramesUntil(scene, done, frames); }
    // A few frames with a pause each, for what is on its way.
    void Settle(int frames = 40) {
        for (int i = 0; i < frames; ++i) {
            scene.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    template <typename T>
    T* Up() {
        return PopupUp<T>(scene);
    }
    // A tap on the child `name` of `owner` (several dialogs name their buttons alike).
    bool TapIn(Component& owner, std::string_view name) { return ::TapIn(scene, owner, name); }
    // Today on the server's clock, as its records count days.
    [[nodiscard]] int64_t Today() const { return daily.Now() / 86400; }
    [[nodiscard]] size_t Claims(const std::string& kind) const {
        size_t count = 0;
        for (const auto& call : server.CallsOf("rpc")) {
            auto rpc = nlohmann::json::parse(call.body, nullptr, false);
            if (!rpc.is_object() || rpc.value("id", "") != "daily_login_reward_claim") continue;
            if (rpc.value("payload", "").find("\"" + kind + "\"") != std::string::npos) ++count;
        }
        return count;
    }
    [[nodiscard]] nlohmann::json Wallet() {
        return nlohmann::json::parse(server.World().Account(me)->wallet);
    }
    [[nodiscard]] size_t DailyReminders() const {
        size_t count = 0;
        for (const auto& pending : notifications->PendingNotifications()) {
            count += pending.notification.title == "جایزه روزانه آماده شد ⏰";
        }
        return count;
    }

    SceneDriver& scene;
    RecordingPlatform platform;
    std::shared_ptr<DesktopNotifications> notifications;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerDailyLogin daily;
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    std::string me;
    std::shared_ptr<NakamaManager> nakama;
    std::vector<Notification> received;
    EventSubscription notices;
};

struct DailyLoginRewardScene {
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
};

// The scene of the tests, with its own driver.
struct DailyLoginRewardWorld : DailyLoginRewardScene, DailyLoginRewardServer {
    explicit DailyLoginRewardWorld(nlohmann::ordered_json table = TestServerDailyLogin::DefaultTable())
        : DailyLoginRewardServer(driver, std::move(table)) {}
};
