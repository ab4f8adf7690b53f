/*
 * Opens the main panel through the coordinator and finishes once its own setup has, or quietly
 * does nothing when the coordinator or the panel is unavailable.
 */
#include "party/PartyMainScreen.h"

#include "engine/WeakRef.h"
#include "framework/ClientCoordinator.h"
#include "framework/Panel_Main.h"

Task<void> OpenMainScreenSetUp() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPanelAsync<Panel_Main>();
    Panel_Main* main = co_await std::move(opening);
    if (!main) co_return;
    auto setup = main->Setup();
    co_await std::move(setup);
}
