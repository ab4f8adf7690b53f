#pragma once
// An on/off switch: a tap flips it; `graphic` (the check mark) shows while it is on.
#include "engine/WeakRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    WeakRef<Graphic> graphic;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);               // notifies when it changes
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& data) override;

private:
    bool isOn = true;
};
