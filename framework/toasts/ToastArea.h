#pragma once
// The toast area: its toasts stacked from the top down in sibling order, so the newest (the first
// child) leads; toasts on their way out leave the stack at once.
#include "engine/Component.h"

class ToastArea : public Component {
public:
    float spacing = 16;

protected:
    void OnUpdate() override;
};
