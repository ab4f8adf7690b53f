#pragma once
// The cosmetics' screens against the local game server: a scene on a virtual clock with the
// cosmetic assets, the analytics recorded in memory, and a facade signed in to the server with
// its catalogue, owned list, store lists, wallet and profile loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/FixturesFolder.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerEconomy.h"
#include "tools/testserver/LocalGameServer.h"

struct CosmeticsWorld : ::testing::Test {
    CosmeticsWorld() : CosmeticsWorld(FixturesFolder()) {}
    // The server's fixtures read from `fixtures` in place of the source tree's.
    explicit CosmeticsWorld(const std::filesystem::path& fixtures) : local{Options(fixtures)} {
        driver.RegisterAssetServices();
        ServiceLocator::Register(broker);
        ServiceLocator::Register(analytics);
        nakama = std::make_shared<NakamaManager>();
        NakamaConnectionData connection;
        connection.Scheme = "http";
        connection.Host = "127.0.0.1";
        connection.Port = local.Server().Port();
        connection.ServerKey = local.Server().GetOptions().serverKey;
        // The virtual clock races ahead of the server thread while a frame waits for its answer.
        connection.ConnectionDurationLimit = std::numeric_limits<int32_t>::max();
        nakama->SetConnection(connection);
        ServiceLocator::Register(nakama);
    }
    ~CosmeticsWorld() override { nakama->Shutdown(); }

    static LocalGameServerOptions Options(const std::filesystem::path& fixtures) {
        LocalGameServerOptions options;
        options.port = 0;
        options.fixtures = fixtures;
        return options;
    }

    // Frames until `done`; the server answers on its own thread, so each frame leaves it a moment
    // of real time. At most ten seconds.
    bool RunUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            driver.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    template <typename T>
    T Await(Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "the task did not finish";
        return task.GetResult();
    }

    // Signs in and loads what the cosmetics' screens read.
    void Login() {
        std::optional<ConnectCompleteStatus> status;
        Await(nakama->Connect([&](ConnectCompleteStatus s) { status = s; }));
        ASSERT_EQ(status, ConnectCompleteStatus::OK);
        Await(nakama->GetInventoryItems());
        (void)Await(nakama->GetSelfNakamaUserData());
    }
    bool Owns(const std::string& name) const {
        const auto& owned = nakama->ownedInventoryItemList;
        return std::find(owned.begin(), owned.end(), name) != owned.end();
    }
    std::shared_ptr<InventoryItem> Item(const std::string& name) {
        auto* found = nakama->inventoryItemDictionary.Find(name);
        return found ? *found : nullptr;
    }
    std::shared_ptr<StoreItem> Entry(const std::string& name) {
        auto* found = nakama->economyDictionary[EconomyCategoryType::Inventory].Find(name);
        return found ? *found : nullptr;
    }
    // The catalogue keys of the dialogs up, from the bottom up.
    std::vector<std::string> Dialogs() {
        std::vector<std::string> keys;
        for (auto* popup : driver.Coordinator().popupList()) {
            std::string name = popup->GetGameObject().Name();
            if (const auto clone = name.rfind("(Clone)"); clone != std::string::npos) name.erase(clone);
            keys.push_back(std::move(name));
        }
        return keys;
    }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    LocalGameServer local;
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    std::shared_ptr<NakamaManager> nakama;
};
