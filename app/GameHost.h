#pragma once
// Everything the game runs on, built in order and torn down in reverse: the main loop, the data
// folder and random seed, the SDL backend (window or headless), input, the UI event system, the
// scene, its renderer and the asset catalogue.
#include <memory>
#include <string>

#include "app/AppOptions.h"

class MainLoop;
class Scene;
class SdlBackend;
class InputSystem;
class EventSystem;
class AssetCatalogue;

class GameHost {
public:
    struct Created {
        std::unique_ptr<GameHost> host;
        std::string error;
    };
    [[nodiscard]] static Created Create(const AppOptions& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Runs frames until the window closes, the game quits or --frames is reached; then writes
    // the screenshot, stops drawing and saves the stored settings. Returns the process exit code;
    // frames run afterwards carry on everything but drawing.
    int Run();

    MainLoop& Loop() { return *loop; }
    Scene& GetScene() { return *scene; }
    const AppOptions& Options() const { return options; }

private:
    explicit GameHost(AppOptions options);

    AppOptions options;
    std::unique_ptr<MainLoop> loop;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<AssetCatalogue> catalogue;
};
