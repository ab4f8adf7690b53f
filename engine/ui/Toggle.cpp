/*
 * Flips the switch on a click while it is interactable, updating the graphic before listeners hear
 * of the change.
 */
#include "engine/ui/Toggle.h"

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    if (auto* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}
