#pragma once
// The match result screen. A plain screen for now.
#include "framework/Panel.h"

class Panel_MatchResult : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_MatchResult";
};
