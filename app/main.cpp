// pemtar: boots the engine and runs frames until the window closes or --frames is reached.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameHost.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "engine/SingleInstance.h"
#include "engine/TweenSystem.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/storage/DataFolder.h"
#include "framework/AudioManager.h"
#include "app/ClientComposition.h"
#include "framework/ClientCoordinator.h"

namespace {
// Frames run after the game has ended, so the presence it reports on quitting can go out.
constexpr int64_t kFramesAfterQuit = 10;

// Where the running game of a data folder listens for the links of later starts.
std::filesystem::path LinkSocket() { return DataFolder::Path() / "links.sock"; }
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = ParseAppOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "pemtar: %s\n%s", parsed.error.c_str(), AppUsage().c_str());
        return 2;
    }
    const AppOptions& options = *parsed.options;
    if (options.showHelp) {
        std::printf("%s", AppUsage().c_str());
        return 0;
    }

    // Links for a game that already runs on this data folder go to it, and this start ends.
    if (options.dataDir) DataFolder::SetOverride(*options.dataDir);
    if (!options.links.empty() && SingleInstance::HandOff(LinkSocket(), options.links)) {
        std::printf("pemtar: the running game took the link\n");
        return 0;
    }

    auto created = GameHost::Create(options);
    if (!created.host) {
        std::fprintf(stderr, "pemtar: %s\n", created.error.c_str());
        return 1;
    }
    GameHost& host = *created.host;
    TweenSystem tweens(host.Loop());  // outlives the host: the scene goes first

    // The first link is the one the app was launched with; later ones arrive as if the system
    // opened them while the game runs.
    auto& application = Application::Shared();
    if (!options.links.empty()) application.absoluteURL = options.links.front();
    std::string listenError;
    std::unique_ptr<SingleInstance> links;
    if (DataFolder::Ensure(&listenError)) links = SingleInstance::Listen(host.Loop(), LinkSocket(), &listenError);
    if (!links) Console::Warning("pemtar: links of later starts will not reach this game: " + listenError);
    auto& coordinator = BuildClient(host.GetScene(), *AssetCatalogue::Current());
    for (size_t i = 1; i < options.links.size(); ++i) {
        host.Loop().Post([link = options.links[i]] { Application::Shared().NotifyDeepLink(link); });
    }

    // Sounds asked for on the command line play on the first frame; one that cannot play (an
    // unknown name, no clip) fails the run once it ends.
    bool soundsPlayed = true;
    host.Loop().Post([&soundsPlayed, sounds = options.sounds] {
        for (const auto& name : sounds) {
            soundsPlayed = AudioManager::PlayNamedSound(name, *AssetCatalogue::Current()) && soundsPlayed;
        }
    });

    // A screen or dialog named on the command line opens over the start-up's; one that has not
    // opened by the end of the run fails it.
    bool screenOpened = !options.open;
    if (options.open) coordinator.OpenOnceStarted(*options.open, [&screenOpened](bool opened) { screenOpened = opened; });

    int exitCode = host.Run();
    if ((!soundsPlayed || !screenOpened) && exitCode == 0) exitCode = 1;
    application.NotifyQuitting();
    host.Loop().RunUntil([] { return false; }, kFramesAfterQuit);
    links.reset();
    created.host.reset();
    return exitCode;
}
