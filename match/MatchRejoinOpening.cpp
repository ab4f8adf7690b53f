/*
 * Opens the online match panel for a stored match and starts its set-up as a separate task, so the
 * returned task ends without waiting for the join.
 */
#include "match/MatchRejoinOpening.h"

#include <memory>

#include "framework/assets/AssetLoader.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "match/Panel_OnlineGame.h"

namespace {

// Every arena's board has eight boxes a side; the snapshot the join brings sets the rest.
constexpr int kRejoinBoardSize = 8;

}  // namespace

Task<void> OpenRejoinedMatch(WeakRef<ClientCoordinator> coordinator, std::string matchId) {
    if (!coordinator) co_return;
    GlobalLogger::Log("Rejoining match " + matchId);
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> config;
    if (auto loader = ServiceLocator::TryFind<AssetLoader>()) {
        config = loader->GetPemtarPresenterConfigScriptableObject<PemtarPresenterConfigScriptableObject>(kRejoinBoardSize)
                     .asset;
    }
    // Only logged: the panel still opens, and Setup receives the null configuration.
    if (!config) GlobalLogger::LogError("Rejoining match " + matchId + ": no board configuration of size 8");
    auto opening = coordinator->OpenPanelAsync<Panel_OnlineGame>(false);
    Panel_OnlineGame* screen = co_await std::move(opening);
    if (!screen) co_return;
    // The lambda owns copies of the configuration and match id, and checks the weak reference when
    // it runs, since the screen may have closed by then.
    FireAndForget(screen->StartTask([ref = WeakRef(screen), config, matchId] {
        return ref ? ref->Setup(config, matchId) : CompletedTask();
    }));
}
