// The whole login against the local game server on 127.0.0.1, with the terms accepted before:
// "start_to_main_ms" from the start of the services' reset to the online main screen,
// "login_ms" from the login screen's set-up to the end of the first frame that draws the main
// screen (the frame that presents it, not the moment it was built). Beside them, the same server
// calls made one after another straight through the game-server client, whose sum is what the
// login cannot go below (the online services document, the session refresh the login makes for
// a non-numeric user name, the account and socket calls, the owned items' read among the
// procedures, the friend list and the player's status before the main screen opens; the daily
// notice's delete and the push token's write are not waited for); "ratio" is the login's time over that
// sum. Both screens are looked for between the network pumps' turns in the idle time too, where
// the replies are handled, so their moments are not rounded to frames. "main_up_ms" counts from
// the login screen's set-up to the moment the main screen was built, and "up_ratio" is that over
// the sum: the login's own cost, without the wait for the frame that draws its result.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/ClientComposition.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "engine/Scene.h"
#include "engine/TweenSystem.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "home/Panel_Main.h"
#include "framework/platform/PlatformServices.h"
#include "sdk/nakama/HttpTransport.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "sdk/outbox/Outbox.h"
#include "server/BackendRPCId.h"
#include "server/DeploymentSettings.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "tests/support/LoginProcedureOrder.h"
#include "tests/support/TestServer.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Stage {
    Stage() {
        data = std::filesystem::temp_directory_path() / ("pemtar-login-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        DataFolder::SetOverride(data);
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
        Application::Shared().ResetState();
        platform = PlatformServices::InMemory(outbox, data / "permissions.json");
        PlatformServices::Install(platform);
        GlobalLogger::Level = LogLevel::Error;
        LocalGameServerOptions options;
        options.port = 0;
        options.fixtures = PEMTAR_FIXTURES_DIR;
        local = std::make_unique<LocalGameServer>(options);
        DeploymentSettings::Shared().onlineServicesBaseUrl = local->Server().HttpUrl() + "/";
        StoredSettings::Shared().SetInt(NakamaManager::_TOS_KEY_, 1);
    }
    ~Stage() {
        scene.reset();
        ServiceLocator::Clear();
        PlatformServices::ResetShared();
        Application::Shared().ResetState();
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
        DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto limit = Clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (Clock::now() > limit) return false;
            loop.RunFrame();
        }
        return true;
    }

    ConsoleCapture quiet;
    std::filesystem::path data;
    std::shared_ptr<MemoryOutbox> outbox = std::make_shared<MemoryOutbox>();
    PlatformServices platform;
    std::unique_ptr<LocalGameServer> local;
    MainLoop loop;
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};
    TweenSystem tweens{loop};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(loop);
};

constexpr int kRoundTripRuns = 5;

// The login's server calls, one after another, straight through the client, each handled as soon
// as it arrives (no frame pacing): the pure cost of the round trips.
double RoundTripSeconds(Stage& stage) {
    stage.loop.SetTargetFrameRate(0);
    const auto start = Clock::now();
    NakamaConnectionSettings settings;
    settings.port = stage.local->Server().Port();
    settings.serverKey = stage.local->Server().GetOptions().serverKey;
    HttpTransport transport(&stage.loop);
    HttpRequest document;
    document.url = DeploymentSettings::Shared().OnlineServicesUrl();
    auto fetching = transport.Send(document);
    stage.RunUntil([&] { return fetching.IsCompleted(); });
    NakamaClient client(settings, &stage.loop);
    auto authenticating = client.AuthenticateDevice("login-bench-device");
    stage.RunUntil([&] { return authenticating.IsCompleted(); });
    NakamaSession session = authenticating.GetResult().value;
    if (NakamaManager::SessionNeedsRefresh(session.Username())) {
        auto refreshing = client.SessionRefresh(session);
        stage.RunUntil([&] { return refreshing.IsCompleted(); });
        session = refreshing.GetResult().value;
    }
    auto account = client.GetAccount(session);
    stage.RunUntil([&] { return account.IsCompleted(); });
    auto stored = client.ReadStorageObjects(session, {{"UserData", "custom_account_data", session.UserId()}});
    stage.RunUntil([&] { return stored.IsCompleted(); });
    NakamaSocket socket(settings);
    auto connecting = socket.Connect(session, true, 30, "en");
    stage.RunUntil([&] { return connecting.IsCompleted(); });
    for (const auto& id : kLoginProcedureOrder) {
        auto calling = socket.Rpc(id, "");
        stage.RunUntil([&] { return calling.IsCompleted(); });
        if (id != BackendRPCId::RPCIdListInventoryItems) continue;
        auto owned = client.ReadStorageObjects(
            session, {{NakamaManager::StorageObjectCollectionName::KUserData,
                       NakamaManager::StorageObjectCollectionKeyName::KInventoryWallet, session.UserId()}});
        stage.RunUntil([&] { return owned.IsCompleted(); });
    }
    auto notices = client.ListNotifications(session, 100);
    stage.RunUntil([&] { return notices.IsCompleted(); });
    auto progression = client.ReadStorageObjects(session, {{"Rewards", "progression", session.UserId()}});
    stage.RunUntil([&] { return progression.IsCompleted(); });
    auto friends = client.ListFriends(session, static_cast<int32_t>(NakamaManager::FriendState::MutualFriend), 100);
    stage.RunUntil([&] { return friends.IsCompleted(); });
    auto status = socket.UpdateStatus(std::string("Menu"));
    stage.RunUntil([&] { return status.IsCompleted(); });
    return std::chrono::duration<double>(Clock::now() - start).count();

}

void BM_LoginToTheOnlineMainScreen(benchmark::State& state) {
    Stage stage;
    stage.loop.SetTargetFrameRate(0);
    ClientCoordinator* coordinator = &BuildClient(*stage.scene, stage.catalogue);
    bool first = true;
    double startToMainSeconds = 0;
    double loginSeconds = 0;
    double upSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!first) coordinator->ResetServicesAndReloadGame();
        first = false;
        // The reset sets the game's 60 frames a second; argument 0 takes the pacing away, so
        // what is left is the login's own cost.
        stage.loop.SetTargetFrameRate(static_cast<int>(state.range(0)));
        // The main screen of this login: the previous one is replaced by the login screen first.
        // Both are looked for between the network pumps' turns in the idle time too, where the
        // replies are handled: a login that ends within the frame its screen opened in takes the
        // login screen away before the frame's end could see it.
        std::optional<Clock::time_point> seenLogin;
        std::optional<Clock::time_point> seenUp;
        std::optional<Clock::time_point> presented;
        const auto look = [&] {
            if (!seenLogin && coordinator->PanelIsUp<Panel_Authenticate>()) seenLogin = Clock::now();
            if (seenLogin && !seenUp && coordinator->PanelIsUp<Panel_Main>()) seenUp = Clock::now();
        };
        auto watching = stage.loop.AddNetworkPump([&](double) {
            look();
            return false;
        });
        // The end of the first frame whose draw had the main screen up: when it was presented.
        bool drawnUp = false;
        auto drawing = stage.loop.AddHook(LoopPhase::Draw, [&] {
            look();
            drawnUp = seenUp.has_value();
        });
        auto presenting = stage.loop.AddHook(LoopPhase::EndOfFrame, [&] {
            if (drawnUp && !presented) presented = Clock::now();
        });
        if (!stage.RunUntil([&] {
                look();
                return seenLogin.has_value();
            })) {
            state.SkipWithError("the login screen did not open");
            return;
        }
        if (!stage.RunUntil([&] { return presented.has_value(); })) {
            state.SkipWithError("the login did not reach the main screen");
            return;
        }
        watching.Reset();
        drawing.Reset();
        presenting.Reset();
        startToMainSeconds += std::chrono::duration<double>(*presented - start).count();
        loginSeconds += std::chrono::duration<double>(*presented - *seenLogin).count();
        upSeconds += std::chrono::duration<double>(*seenUp - *seenLogin).count();
    }

    // The sum of the round trips, the median of a few runs: one run alone varies by half.
    std::vector<double> runs;
    for (int run = 0; run < kRoundTripRuns; ++run) runs.push_back(RoundTripSeconds(stage));
    std::sort(runs.begin(), runs.end());
    const double roundTrips = runs[runs.size() / 2];

    const double perLogin = loginSeconds / static_cast<double>(state.iterations());
    state.counters["start_to_main_ms"] = startToMainSeconds / static_cast<double>(state.iterations()) * 1000;
    state.counters["login_ms"] = perLogin * 1000;
    state.counters["round_trips_ms"] = roundTrips * 1000;
    state.counters["ratio"] = perLogin / roundTrips;
    const double perUp = upSeconds / static_cast<double>(state.iterations());
    state.counters["main_up_ms"] = perUp * 1000;
    state.counters["up_ratio"] = perUp / roundTrips;
}
BENCHMARK(BM_LoginToTheOnlineMainScreen)->Arg(60)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
