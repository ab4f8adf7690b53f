#pragma once
// The online match screen. A plain screen for now; the match comes with its own work.
#include "framework/Panel.h"

class Panel_OnlineGame : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_OnlineGame";
};
