#pragma once
// The cash-reward tournament screen. A plain screen for now.
#include "framework/Panel.h"

class Panel_CashReward : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_CashReward";
};
