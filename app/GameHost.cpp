#include "app/GameHost.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SceneRenderer.h"

#ifndef PEMTAR_ASSETS_DEFAULT
#define PEMTAR_ASSETS_DEFAULT "assets"
#endif

namespace {

// What every start reads before its first frame; without it there is no game to show, only a
// black window, so a broken installation ends the start instead.
std::optional<std::string> MissingAssets(const std::filesystem::path& root) {
    for (const auto& needed : {root, root / "data", root / "sounds", root / "data" / "GameConfig.json"}) {
        std::error_code ec;
        if (!std::filesystem::exists(needed, ec)) {
            return "the game's assets are missing (no " + needed.string() +
                   "): the installation is broken; install it again, or set PEMTAR_ASSETS_DIR to its assets folder";
        }
    }
    return std::nullopt;
}

}  // namespace

GameHost::GameHost(AppOptions options) : options(std::move(options)) {}

GameHost::Created GameHost::Create(const AppOptions& options) {
    std::unique_ptr<GameHost> host(new GameHost(options));
    if (options.dataDir) DataFolder::SetOverride(*options.dataDir);
    if (options.seed) Random::Shared().Seed(*options.seed);
    // The assets of the build, unless the environment points elsewhere.
    setenv("PEMTAR_ASSETS_DIR", PEMTAR_ASSETS_DEFAULT, 0);
    if (auto missing = MissingAssets(AssetCatalogue::DefaultRoot())) return {nullptr, *missing};

    host->loop = std::make_unique<MainLoop>();
    SdlBackendOptions backendOptions;
    backendOptions.headless = options.headless;
    // A window plays sound; a headless run only when an audio driver is named (the dummy one in
    // tests), so a headless run on a desktop stays silent.
    backendOptions.audio = !options.headless || std::getenv("SDL_AUDIODRIVER") != nullptr;
    if (options.screenshotPath) backendOptions.screenshotPath = *options.screenshotPath;
    auto created = SdlBackend::Create(*host->loop, backendOptions);
    if (!created.backend) return {nullptr, created.error};
    host->backend = std::move(created.backend);

    // The backend polls SDL first in the Input phase; the input system then applies the events.
    host->input = std::make_unique<InputSystem>(host->loop.get());
    host->events = std::make_unique<EventSystem>(host->loop.get());
    host->scene = std::make_unique<Scene>(*host->loop);
    host->catalogue = std::make_unique<AssetCatalogue>(AssetCatalogue::DefaultRoot());
    Scene* scene = host->scene.get();
    host->backend->SetDrawListSource(
        [renderer = std::make_shared<SceneRenderer>(scene, nullptr)](DrawList& list) { renderer->BuildInto(list); });
    return {std::move(host), {}};
}

GameHost::~GameHost() {
    // The scene's objects go while the loop, the backend and the catalogue still exist.
    scene.reset();
    catalogue.reset();
    events.reset();
    input.reset();
    backend.reset();
    loop.reset();
}

int GameHost::Run() {
    int exitCode = loop->Run(options.frames.value_or(-1));
    if (!backend->Finish()) exitCode = exitCode == 0 ? 1 : exitCode;
    // The frames that follow only let the last messages go out: nobody sees them drawn.
    backend->StopDrawing();
    // What the game stored this run is written before the process goes; a failed save is
    // reported but does not turn a finished run into a failure.
    if (auto saved = StoredSettings::Shared().Save(); !saved) Console::Error("settings not saved: " + saved.error);
    if (auto saved = ProtectedStore::Shared().Save(); !saved) Console::Error("protected settings not saved: " + saved.error);
    return exitCode;
}
