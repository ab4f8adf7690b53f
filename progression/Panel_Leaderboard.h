#pragma once
// The leaderboard screen. A plain screen for now.
#include "engine/Task.h"
#include "framework/Panel.h"

class Panel_Leaderboard : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_Leaderboard";
    // Awaitable; loads the rank rewards and shows the weekly board.
    [[nodiscard]] Task<void> Setup() { return CompletedTask(); }
};
