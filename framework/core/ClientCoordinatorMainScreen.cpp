// The main screen as the features below it reach it: opened by its catalogue key and set up,
// or landed on a tab while it is the top screen.
#include "framework/core/ClientCoordinator.h"
#include "framework/core/MainScreenPanel.h"

namespace {

Task<bool> OpenMainScreenCore(WeakRef<ClientCoordinator> self, MainScreenOpening opening) {
    if (!self) co_return false;
    MainScreenPanel* main = nullptr;
    if (opening.loadNow) {
        main = self->OpenPanel<MainScreenPanel>(false);
    } else {
        auto loading = self->OpenPanelAsync<MainScreenPanel>(false);
        main = co_await std::move(loading);
    }
    if (!self || !main) co_return false;
    auto mainRef = WeakRef(main);
    if (!opening.awaitSetUp) {
        // Owned by the screen, so the set-up ends with it.
        FireAndForget(main->StartTask([mainRef, opening] {
            if (!mainRef) return CompletedTask();
            return opening.offline ? mainRef->SetupOffline() : mainRef->Setup();
        }));
        co_return true;
    }
    // One awaited task a branch: g++ 12 builds both operands of a conditional under co_await.
    if (opening.offline) {
        co_await main->SetupOffline();
    } else {
        co_await main->Setup();
    }
    if (!mainRef) co_return false;
    if (opening.landOn) mainRef->LandOn(*opening.landOn);
    co_return true;
}

}  // namespace

Task<bool> ClientCoordinator::OpenMainScreen(MainScreenOpening opening) {
    return OpenMainScreenCore(WeakRef(this), opening);
}

bool ClientCoordinator::MainScreenIsUp() const { return GetIfPanelIsUp<MainScreenPanel>(1).first; }

bool ClientCoordinator::LandMainScreenOn(MainScreenTab tab) {
    auto [found, main] = GetIfPanelIsUp<MainScreenPanel>(1);
    if (!found || !main) return false;
    main->LandOn(tab);
    return true;
}
