#pragma once
// The facade against the test server: a main loop on a virtual clock that moves only when the
// test advances it (frames take no time), a data folder of its own, a registry with the event
// broker, and the test server with its real-time behaviour.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

struct ServerTest : ::testing::Test {
    ServerTest() {
        loop.SetTargetFrameRate(0);
        ServiceLocator::Clear();
        ServiceLocator::Init();
        ServiceLocator::Register(broker);
        nakama = std::make_shared<NakamaManager>();
        nakama->SetConnection(Connection());
    }
    ~ServerTest() override {
        nakama->Shutdown();
        ServiceLocator::Clear();
    }

    [[nodiscard]] NakamaConnectionData Connection(int32_t limitMs = 2000) const {
        NakamaConnectionData data;
        data.Scheme = "http";
        data.Host = "127.0.0.1";
        data.Port = server.Port();
        data.ServerKey = server.GetOptions().serverKey;
        data.ConnectionDurationLimit = limitMs;
        return data;
    }

    // Frames (no virtual time passes) until `done`, for at most ten seconds of real time: the
    // server answers on its own thread.
    // Frames until `done`, for at most `cap` of real time (a loaded machine under the sanitizers
    // needs far more than an idle one; nothing here waits for the cap).
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds cap = std::chrono::seconds(10)) {
        const auto limit = std::chrono::steady_clock::now() + cap;
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            loop.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    template <typename T>
    T Await(Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "the task did not finish";
        return task.GetResult();
    }

    // One Connect, run to its end; the status it reported (none when it reported nothing).
    std::optional<ConnectCompleteStatus> Connect() {
        std::optional<ConnectCompleteStatus> status;
        Await(nakama->Connect([&](ConnectCompleteStatus s) { status = s; }));
        return status;
    }

    [[nodiscard]] VirtualClock& Clock() { return static_cast<VirtualClock&>(loop.GetClock()); }

    TempDataFolder data;
    MainLoop loop{std::make_unique<VirtualClock>(1000)};
    ConsoleCapture console;
    TestServer server;
    TestServerRealtime realtime{server};
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::shared_ptr<NakamaManager> nakama;
    struct Listener : WeakReferable {};
    Listener listener;  // owns the test's broker listeners
};
