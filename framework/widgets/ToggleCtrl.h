#pragma once
// The on/off switch of the settings and the arena chooser: a knob that sits on the left when on
// and on the right when off, over a background shown only when on. Its button calls
// OnToggleClick; screens that restore a stored value call SetOnValue.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/UiEvent.h"

class ToggleCtrl : public Component {
public:
    static constexpr float kKnobOnX = -40;
    static constexpr float kKnobOffX = 40;

    // Editor-set.
    WeakRef<GameObject> bgGO;
    WeakRef<GameObject> circleGO;
    bool isOn = false;
    UiEvent<> onToggleTrue;
    UiEvent<> onToggleFalse;

    void OnToggleClick();
    void SetOnValue(bool on);

    bool isDestroyed = false;

    // A switch on `parent` named `name`, its button calling OnToggleClick.
    static ToggleCtrl& Build(class Ui parent, std::string name, bool on);

protected:
    void OnDestroyed() override { isDestroyed = true; }
};
