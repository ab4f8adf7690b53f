// pemtar: boots the engine and runs frames until the window closes or --frames is reached.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ClientComposition.h"
#include "app/GameHost.h"
#include "app/QuitSignals.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/LogText.h"
#include "engine/MainLoop.h"
#include "engine/SingleInstance.h"
#include "engine/TweenSystem.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/storage/DataFolder.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/IGameServer.h"

namespace {
// Frames run after the game has ended, so the presence it reports on quitting can go out (only
// a game connected to the server has one to send).
constexpr int64_t kFramesAfterQuit = 10;

// A later start on a folder another game runs on: its links go to that game, and it ends.
int HandLinksOver(const std::filesystem::path& folder, const std::vector<std::string>& links) {
    if (links.empty()) {
        std::fprintf(stderr, "pemtar: a game already runs on the data folder %s\n", folder.c_str());
        return 1;
    }
    const auto handed = SingleInstance::HandOff(folder, links);
    using Outcome = SingleInstance::HandOffResult::Outcome;
    if (handed.outcome == Outcome::Taken) {
        std::printf("pemtar: the running game took the link%s\n", links.size() == 1 ? "" : "s");
        return 0;
    }
    if (handed.outcome == Outcome::NoAnswer) {
        std::fprintf(stderr, "pemtar: a game already runs on the data folder %s but did not take the links (%s)\n",
                     folder.c_str(), handed.error.c_str());
        return 1;
    }
    for (const auto& refusal : handed.refusals) {
        std::fprintf(stderr, "pemtar: the running game refused the link %s\n", refusal.c_str());
    }
    return 1;
}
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

    // One game per data folder: a later start hands its links to the game that runs there.
    if (options.dataDir) DataFolder::SetOverride(*options.dataDir);
    std::string folderError;
    const auto folder = DataFolder::Ensure(&folderError);
    if (!folder && options.dataDir) {
        std::fprintf(stderr, "pemtar: %s\n", folderError.c_str());
        return 1;
    }
    std::unique_ptr<SingleInstance> links;
    if (folder) {
        auto claim = SingleInstance::ClaimFolder(*folder);
        if (claim.outcome == SingleInstance::ClaimOutcome::AnotherGameRuns) return HandLinksOver(*folder, options.links);
        // Without the lock nothing tells this game from another one on the folder: two games
        // would write one session and one store.
        if (claim.outcome == SingleInstance::ClaimOutcome::Failed) {
            std::fprintf(stderr, "pemtar: cannot claim the data folder %s: %s\n", folder->c_str(), claim.error.c_str());
            return 1;
        }
        links = std::move(claim.instance);
        if (!claim.warning.empty()) folderError = claim.warning;
    }
    // This process is the game from here on: a signal while it sets up ends it as a quit does.
    QuitSignals::TakeEarly();
    if (!links || !folderError.empty()) {
        Console::Warning("pemtar: links of later starts will not reach this game: " + folderError);
    }

    auto created = GameHost::Create(options);
    if (!created.host) {
        std::fprintf(stderr, "pemtar: %s\n", created.error.c_str());
        return 1;
    }
    GameHost& host = *created.host;
    TweenSystem tweens(host.Loop());  // outlives the host: the scene goes first
    QuitSignals quitSignals(host.Loop());

    // The first link is the one the app was launched with; later ones arrive as if the system
    // opened them while the game runs. They meet the rules of links handed over.
    std::vector<std::string> startLinks;
    for (const auto& link : options.links) {
        if (auto why = SingleInstance::RefusalOf(link)) {
            Console::Warning("pemtar: refused the link " + LogText::Link(link) + ": " + *why);
        } else {
            startLinks.push_back(link);
        }
    }
    auto& application = Application::Shared();
    if (!startLinks.empty()) application.absoluteURL = startLinks.front();
    if (links) links->Attach(host.Loop());
    auto& coordinator = BuildClient(host.GetScene(), *AssetCatalogue::Current());
    for (size_t i = 1; i < startLinks.size(); ++i) {
        host.Loop().Post([link = startLinks[i]] { Application::Shared().NotifyDeepLink(link); });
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
    if (const auto server = IGameServer::Find(); server && server->IsConnected()) {
        host.Loop().RunUntil([] { return false; }, kFramesAfterQuit);
    }
    links.reset();
    created.host.reset();
    return exitCode;
}
