#pragma once
// The main screen, with its five tabs (0 group, 1 friends, 2 home, 3 inventory, 4 shop). A plain
// screen for now; its tabs, top bar and set-up come with the main screen's own work.
#include "engine/Task.h"
#include "framework/Panel.h"

class Panel_Main : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_Main";
    // Awaitable set-up; the back navigation awaits it after opening a fresh main screen.
    [[nodiscard]] Task<void> Setup();
    // The set-up for playing offline: reads no server data (the connection-failed dialog's
    // offline choice calls it on a fresh main screen).
    [[nodiscard]] Task<void> SetupOffline();

    int setupCount = 0;  // how many times Setup ran, for the navigation's checks
};
