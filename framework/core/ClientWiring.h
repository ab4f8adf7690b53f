#pragma once
// The start-up wiring's way into framework core. The composition root (app/ClientComposition)
// fills it in before the coordinator starts: the services of later subsystems and the login
// screen are reached only through it, so core never includes the subsystems it starts.
#include <functional>

#include "engine/Task.h"
#include "engine/WeakRef.h"

class ClientCoordinator;
class SceneDataHolder;
struct GameConfig;

struct ClientWiring {
    // Registers every service of the start-up list, in its fixed order, for the build.
    std::function<void(ClientCoordinator&, const GameConfig&, SceneDataHolder&)> registerServices;
    // Registers the purchase manager for the build's market; true when purchasing is offered.
    std::function<bool(ClientCoordinator&, const GameConfig&)> registerPurchaseManager;
    // Registers the purchase manager of the web payment; sets hasPurchase by the home region.
    std::function<void(ClientCoordinator&)> fallBackToZarinpal;
    // Opens the login screen in place of the top screen; completes when its set-up has, false
    // when no login screen opened.
    std::function<Task<bool>(WeakRef<ClientCoordinator>)> openLogin;
    // Opens the offline options dialog in place of the top dialog and sets it up; false when
    // none opened.
    std::function<Task<bool>(WeakRef<ClientCoordinator>)> openOfflineOptions;

    [[nodiscard]] static ClientWiring& Shared();
};
