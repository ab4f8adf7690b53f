#pragma once
// The progression path as a player meets it: the test server holding the chests' configuration
// of the local game server's fixtures, the player's record written by its check and its claims;
// the client's scene on the virtual clock, a facade signed in as the player at a level of the
// test's choosing, and the progression manager over the build's path (or a path of the test's).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ServiceLocator.h"
#include "framework/settings/GameConfig.h"
#include "progression/ProgressionManager.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/FacadeSignIn.h"
#include "tests/support/FixturesFolder.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/SceneTaps.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerProgression.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

// The server side and the player's facade, over a scene driver of the caller's.
struct ProgressionServer {
    // `path`: the progression path of the build; none, the build's own.
    ProgressionServer(SceneDriver& scene, int32_t level, std::optional<std::vector<Progression>> path = std::nullopt)
        : scene(scene), platform(scene.DataPath()), progression(server, FixtureChests()) {
        progression.InstallRpcs();
        scene.RegisterAssetServices();
        PlatformServices::Install(platform.services);
        ServiceLocator::Register(analytics);
        if (!path) path = scene.Catalogue().LoadDataAsync<GameConfig>("GameConfig").WaitForCompletion()->progressions;
        manager = std::make_shared<ProgressionManager>(*path);
        ServiceLocator::Register(manager);

        TestAccount account;
        account.username = "me";
        account.displayName = "me";
        account.metadata = nlohmann::json{{"level", level}}.dump();
        account.wallet = R"({"coins":500,"gems":10})";
        me = server.World().AddAccount(account);
        Connect(level);
    }
    ~ProgressionServer() {
        if (nakama) nakama->Shutdown();
        ServiceLocator::Clear();
    }

    static nlohmann::ordered_json FixtureChests() {
        std::ifstream file(FixturesFolder() / "procedures.json");
        return nlohmann::ordered_json::parse(file).at(BackendRPCId::RPCIdGetProgressionConfig);
    }

    void Connect(int32_t level) {
        nakama = std::make_shared<NakamaManager>();
        SignInWithSocket(*nakama, server, me, scene.Loop());
        nakama->IsProgressionActive = true;
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(me, "me", "me", "Avatar_1", level);
        ServiceLocator::Register(nakama);
    }

    // What the login's fetch does for the path: the chests, the server's check, the record.
    void Login() {
        Await(nakama->GetProgressionConfig());
        (void)Await(nakama->ProgressionCheck());
        (void)Await(nakama->GetPlayerProgressionState());
    }
    // The player's record on the server with `items` (reward name to whether it is claimed).
    void Store(const std::vector<std::pair<std::string, bool>>& items) {
        nlohmann::ordered_json record;
        auto& list = record["player_progression_reward_items"] = nlohmann::ordered_json::object();
        for (const auto& [name, claimed] : items) list[name] = {{"reward_name", name}, {"is_claimed", claimed}};
        TestStorageObject object;
        object.collection = NakamaManager::StorageObjectCollectionName::KRewards;
        object.key = NakamaManager::StorageObjectCollectionKeyName::KProgression;
        object.userId = me;
        object.value = record.dump();
        server.World().PutObject(object);
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 40000) { return RunFramesUntil(scene, done, frames); }
    template <typename T>
    T Await(Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        if constexpr (std::is_void_v<T>) {
            task.GetResult();
        } else {
            return task.GetResult();
        }
    }
    template <typename T>
    T* Up() {
        return PopupUp<T>(scene);
    }
    // A tap on the child `name` of `owner` (several dialogs name their buttons alike).
    bool TapIn(Component& owner, std::string_view name) { return ::TapIn(scene, owner, name); }
    [[nodiscard]] nlohmann::json Wallet() { return nlohmann::json::parse(server.World().Account(me)->wallet); }

    SceneDriver& scene;
    RecordingPlatform platform;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerProgression progression;
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    std::shared_ptr<ProgressionManager> manager;
    std::string me;
    std::shared_ptr<NakamaManager> nakama;
};

struct ProgressionScene {
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
};

// The scene of the tests, with its own driver.
struct ProgressionWorld : ProgressionScene, ProgressionServer {
    explicit ProgressionWorld(int32_t level, std::optional<std::vector<Progression>> path = std::nullopt)
        : ProgressionServer(driver, level, std::move(path)) {}
};
