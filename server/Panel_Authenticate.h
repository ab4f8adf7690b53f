#pragma once
// The login screen. A plain screen for now; the login sequence comes with its own work.
#include "engine/Task.h"
#include "framework/Panel.h"
#include "framework/StartUpScreen.h"

class Panel_Authenticate : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_Authenticate";
    // Awaitable; completes when the connection attempt has ended.
    [[nodiscard]] Task<void> Setup() { return CompletedTask(); }

protected:
    // Until the login's own layout exists, the start-up look shows while the screen is up.
    void OnCreated() override { StartUpScreen::Build(GetGameObject()); }
};
