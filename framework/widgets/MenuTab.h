#pragma once
// The base of a tab's page that sets itself up when its tab is chosen; the base does nothing.
#include "engine/Component.h"

class MenuTab : public Component {
public:
    virtual void Setup() {}
};
