#pragma once
// The cash-reward tournament as a player meets it: the test server playing it (its quests,
// chests, board and clock), an account "me" and the client's scene on the virtual clock with a
// game-server facade signed in as it over HTTP and the socket, its analytics recorded. The
// tournament's wall clock follows the server's clock plus the virtual time that has passed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/Console.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/support/FacadeSignIn.h"
#include "tests/support/LoopAwait.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerTournament.h"
#include "tests/support/TestServerWorld.h"
#include "tournament/CashRewardClock.h"
#include "tournament/Panel_CashReward.h"

struct TournamentServer {
    explicit TournamentServer(SceneDriver& scene, TestServerTournamentOptions options = {})
        : driver(scene), platform(scene.DataPath()), tournament(server, std::move(options)) {
        tournament.InstallRpcs();
        sync = driver.Loop().AddHook(LoopPhase::EndOfFrame, [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
        nakama = RegisterMatchScreenServices(driver.Catalogue());
        TestAccount account;
        account.username = "me";
        account.displayName = "بازیکن من";
        account.metadata = R"({"avatar":"cosmetic_avatar_opponent_boy","frame":"cosmetic_frame_default"})";
        me = server.World().AddAccount(account);
        SignInWithSocket(*nakama, server, me, driver.Loop());
        const double startedAt = driver.Loop().UnscaledTime();
        std::weak_ptr<int> living = alive;
        CashRewardClock() = [this, living, startedAt] {
            if (!living.lock()) return int64_t{0};
            return tournament.Now() + static_cast<int64_t>(driver.Loop().UnscaledTime() - startedAt);
        };
    }
    ~TournamentServer() {
        CashRewardClock() = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        };
        nakama->Shutdown();
    }

    template <typename T>
    T Await(Task<T> task) {
        return AwaitOnLoop(driver.Loop(), std::move(task));
    }
    bool RunUntil(const std::function<bool()>& done, int64_t frames = 400000) { return driver.Loop().RunUntil(done, frames); }

    // The login's three loads and the home button's join.
    void Login() {
        Await(nakama->GetCashRewardQuestsConfig());
        Await(nakama->GetCashRewardChestConfig());
        Await(nakama->GetPhoneNumberRequests());
        Await(nakama->JoinCashRewardTournament());
    }
    // The screen opened as the home button opens it, its set-up run to its end; empty once the
    // screen has closed itself and gone.
    WeakRef<Panel_CashReward> OpenWeak() {
        auto screen = WeakRef(&driver.OpenScreen<Panel_CashReward>());
        Await(screen->Setup());
        driver.Frames(2);
        return screen;
    }
    Panel_CashReward& Open() {
        auto screen = OpenWeak();
        if (!screen) throw std::runtime_error("the tournament screen closed itself");
        return *screen;
    }
    [[nodiscard]] size_t CallsOf(const std::string& procedure) const {
        size_t count = 0;
        for (const auto& call : server.CallsOf("rpc")) {
            count += call.body.find("\"" + procedure + "\"") != std::string::npos;
        }
        return count;
    }
    [[nodiscard]] bool Designed(const std::string& prefix) const {
        for (const auto& id : platform.DesignIds()) {
            if (id.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    SceneDriver& driver;
    RecordingPlatform platform;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerTournament tournament;
    std::shared_ptr<NakamaManager> nakama;
    std::string me;
    LoopHook sync;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

struct TournamentScene {
    ConsoleCapture console;
    SceneDriver scene{SceneDriver::Options{.render = false}};
};

struct TournamentWorld : TournamentScene, TournamentServer {
    explicit TournamentWorld(TestServerTournamentOptions options = {}) : TournamentServer(scene, std::move(options)) {}
};
