#pragma once
// The coin leaderboards on the test server: the three boards with their fixture players, the
// prize table and the boards' clock, an account "me" and the client's scene with a game-server
// facade signed in as it (the HTTP client, and the socket the prize table is asked over), the
// reminders kept by a notification stand-in on the boards' clock.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/Console.h"
#include "framework/platform/NotificationManager.h"
#include "framework/platform/PlatformServices.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/support/FacadeSignIn.h"
#include "tests/support/LoopAwait.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerLeaderboards.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

struct LeaderboardWorld {
    explicit LeaderboardWorld(TestServerLeaderboardsOptions options = WithFixturePlayers(),
                              SceneDriver::Options scene = {})
        : ownDriver(std::make_unique<SceneDriver>(scene)), driver(*ownDriver), boards(server, std::move(options)) {
        SetUp();
    }
    // On a scene of the caller's (a gallery case's), whose screens outlive this world: its end
    // only signs the facade out.
    LeaderboardWorld(SceneDriver& scene, TestServerLeaderboardsOptions options)
        : driver(scene), boards(server, std::move(options)), keepScreens(true) {
        SetUp();
    }
    ~LeaderboardWorld() {
        if (!keepScreens) {
            driver.Coordinator().CloseAllPanels();
            driver.Frames(2);
        }
        nakama->Shutdown();
        PlatformServices::Install(previousServices);
        if (!keepScreens) ServiceLocator::Clear();
    }

    void SetUp() {
        boards.InstallRpcs();
        boards.InstallRoutes();
        sync = driver.Loop().AddHook(LoopPhase::EndOfFrame, [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
        nakama = RegisterMatchScreenServices(driver.Catalogue());
        previousServices = PlatformServices::Shared();
        auto services = previousServices;
        // The reminders outlive this world when its screens do; without it they take the real clock.
        std::weak_ptr<int> living = alive;
        reminders = std::make_shared<DesktopNotifications>(std::filesystem::path(), [this, living] {
            return living.lock() ? boards.Now() : std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
        });
        services.notifications = reminders;
        PlatformServices::Install(services);
        ServiceLocator::Register(std::make_shared<NotificationManager>());
        SignIn();
    }

    static TestServerLeaderboardsOptions WithFixturePlayers() {
        TestServerLeaderboardsOptions options;
        options.players = TestServerLeaderboards::FixturePlayers();
        return options;
    }

    // "me" with a look of its own, signed in over HTTP and the socket.
    void SignIn() {
        TestAccount account;
        account.username = "me";
        account.displayName = "بازیکن من";
        account.metadata = R"({"avatar":"cosmetic_avatar_opponent_boy","frame":"cosmetic_frame_default"})";
        me = server.World().AddAccount(account);
        SignInWithSocket(*nakama, server, me, driver.Loop());
        nakama->NakamaUsername = "me";
        nakama->selfNakamaUserData =
            std::make_shared<NakamaUserData>(me, "me", "بازیکن من", "cosmetic_avatar_opponent_boy", 4);
        nakama->selfNakamaUserData->Frame = "cosmetic_frame_default";
    }

    bool RunUntil(const std::function<bool()>& done, int64_t frames = 400000) { return driver.Loop().RunUntil(done, frames); }
    template <typename T>
    T Await(Task<T> task) {
        return AwaitOnLoop(driver.Loop(), std::move(task));
    }
    // The listings of `board` the server has answered so far.
    [[nodiscard]] size_t ListingsOf(const std::string& board) const {
        return server.CallsOf("GET /v2/leaderboard/" + board).size();
    }

    ConsoleCapture console;
    std::unique_ptr<SceneDriver> ownDriver;
    SceneDriver& driver;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerLeaderboards boards;
    std::shared_ptr<NakamaManager> nakama;
    std::shared_ptr<DesktopNotifications> reminders;
    std::string me;
    LoopHook sync;
    bool keepScreens = false;
    PlatformServices previousServices;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
