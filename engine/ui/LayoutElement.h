#pragma once
// Overrides what layout groups read of an object: its minimum, preferred and flexible sizes
// (negative: not overridden), or leaves the object out of its parent's layout.
#include "engine/Component.h"

class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};
