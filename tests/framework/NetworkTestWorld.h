#pragma once
// For tests against a server on 127.0.0.1: a main loop on the real clock (so replies are waited
// for), a scene, the game's assets, a data folder of their own and recording platform services.
#include <functional>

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
