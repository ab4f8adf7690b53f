#pragma once
// A bar that fills from the right (the start of a Persian line) with its value written over it
// as "60/150".
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class ProgressBar : public Component {
public:
    // Editor-set.
    WeakRef<RectTransform> fill;
    WeakRef<Text> label;

    static ProgressBar& Build(Ui parent, std::string name, Vector2 size = {600, 64});

    // `current` out of `maximum`; the fill is clamped, the label says what it is given.
    void SetValue(long long current, long long maximum);
    [[nodiscard]] float Fraction() const { return fraction; }

private:
    float fraction = 0;
};
