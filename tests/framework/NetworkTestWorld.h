#pragma once
// For tests against a server on 127.0.0.1: a main loop on the real clock (so replies are waited
// for), a scene, the game's assets, a data folder of their own and recording platform services.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "tests/framework/FrameworkTestWorld.h"
#include "tests/framework/RecordingPlatform.h"

struct NetworkTestWorld {
    TempDataFolder data;
    MainLoop loop;
    Scene scene{loop};
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};
    RecordingPlatform platform{data.path};

    // Runs frames until `done` or `seconds` of real time have passed; gives done().
    bool RunFor(double seconds, const std::function<bool()>& done = [] { return false; }) {
        double until = loop.UnscaledTime() + seconds;
        return loop.RunUntil([&] { return done() || loop.UnscaledTime() >= until; }) && done();
    }
    template <typename T>
    T Await(Task<T> task, double seconds = 20) {
        RunFor(seconds, [&] { return task.IsCompleted(); });
        return task.GetResult();
    }
};

// The same against a server on 127.0.0.1, on a virtual clock that moves only when the test
// advances it: frames take no time, so time limits, stopwatches and delays see exactly what the
// test gives them, however slowly the machine answers. The server answers on its own thread
// while frames run.
struct VirtualNetworkTestWorld {
    VirtualNetworkTestWorld() { loop.SetTargetFrameRate(0); }

    TempDataFolder data;
    MainLoop loop{std::make_unique<VirtualClock>(1000)};
    Scene scene{loop};
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};
    RecordingPlatform platform{data.path};

    // Runs frames until `done`; gives done(). A minute of real time stops a test that hangs: it is
    // a safety stop, not a time any step is expected to take.
    bool RunUntil(const std::function<bool()>& done) {
        const auto stop = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            if (std::chrono::steady_clock::now() > stop) return false;
            // The game sets its frame rate as it starts, and a paced frame would move the clock.
            loop.SetTargetFrameRate(0);
            loop.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // the server's thread runs meanwhile
        }
        return true;
    }
    // Frames for a while of real time with the clock standing: only for checks that nothing more
    // happens, which a slow machine can make weaker but never fail.
    void RunFramesFor(double realSeconds) {
        const auto stop = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        RunUntil([&] { return std::chrono::steady_clock::now() > stop; });
    }
    void Advance(double seconds) {
        static_cast<VirtualClock&>(loop.GetClock()).Advance(seconds);
        loop.SetTargetFrameRate(0);
        loop.RunFrame();
    }
    template <typename T>
    T Await(Task<T> task) {
        RunUntil([&] { return task.IsCompleted(); });
        return task.GetResult();
    }
};
