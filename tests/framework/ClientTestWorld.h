#pragma once
// The whole client's scene on a test world: recording platform services, a tween system, the
// application's state from scratch, and the scene the game builds, whose coordinator starts the
// client. `World` is FrameworkTestWorld (virtual clock) or NetworkTestWorld (real clock).
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/TweenSystem.h"
#include "framework/core/ClientCoordinator.h"
#include "app/ClientComposition.h"
#include "framework/core/GlobalLogger.h"
#include "server/DeploymentSettings.h"
#include "server/Panel_Authenticate.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/framework/RecordingPlatform.h"

template <typename World>
struct ClientTestWorld {
    ClientTestWorld() {
        Application::Shared().ResetState();
        // The login's network goes to a port where nothing listens: refused at once, the
        // built-in document, a failed attempt, never a server someone happens to run.
        auto& deployment = DeploymentSettings::Shared();
        deployment.onlineServicesBaseUrl = "http://127.0.0.1:9/";
        deployment.gameServerHost = "127.0.0.1";
        deployment.gameServerPort = 9;
        // A player who accepted the terms before: the start-up goes straight to its connection
        // (the first run's terms gate has its own tests, which clear this).
        StoredSettings::Shared().SetInt(kTermsKey, 1);
    }
    static constexpr const char* kTermsKey = "_TOS_";
    ~ClientTestWorld() {
        ServiceLocator::Clear();
        Application::Shared().ResetState();
        GlobalLogger::Level = LogLevel::Log;
    }

    // Builds the scene and runs frames until the start-up has opened the login screen.
    ClientCoordinator& Start(const std::string& launchLink = {}) {
        Application::Shared().absoluteURL = launchLink;
        coordinator = &BuildClient(world.scene, world.catalogue);
        world.loop.RunUntil([this] { return LoginIsUp(); }, 600);
        return *coordinator;
    }
    // Runs frames until the login's connection attempt (to the port where nothing listens) has
    // ended, so that it changes the facade no more.
    void WaitForTheLoginAttempt() {
        auto* login = coordinator ? coordinator->currentPanel()->GetComponent<Panel_Authenticate>() : nullptr;
        if (!login) return;
        auto ref = WeakRef(login);
        world.loop.RunUntil([&] { return !ref || ref->lastConnectStatus.has_value(); }, 60000);
    }
    [[nodiscard]] bool LoginIsUp() const {
        return coordinator && coordinator->template PanelIsUp<Panel_Authenticate>();
    }

    // The registered services' class names, in registration order.
    [[nodiscard]] static std::vector<std::string> RegistryOrder() {
        std::vector<std::string> names;
        for (const auto& service : ServiceLocator::Services()) names.push_back(detail::ReadableTypeName(typeid(*service)));
        return names;
    }

    World world;
    RecordingPlatform platform{world.data.path};
    TweenSystem tweens{world.loop};
    ClientCoordinator* coordinator = nullptr;
};
