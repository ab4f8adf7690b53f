#pragma once
// The red dot of a button or tab: hidden at zero, a plain dot for a flag, a count up to 9 and
// "9+" past it. It sits on its parent's upper corner.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class RedDot : public Component {
public:
    static constexpr int kMaxShown = 9;

    WeakRef<Text> count;  // editor-set

    static RedDot& Build(Ui parent, float side = 54);
    // 0 hides it; a negative count shows the dot alone.
    void SetCount(int value);
    [[nodiscard]] int Count() const { return shown; }

private:
    int shown = 0;
};
