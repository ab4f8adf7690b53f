/*
 * Keeps a two-state switch in step with its value. A click on the button that Build wires goes
 * through OnToggleClick to SetOnValue, which stores the value, logs it, moves the knob and shows
 * or hides the background. Build makes those parts and hands them to the switch as weak
 * references.
 */
#include "framework/widgets/ToggleCtrl.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/ui/Ui.h"

void ToggleCtrl::OnToggleClick() {
    PlayDialogSound("BUTTON");
    SetOnValue(!isOn);
}

// An unchanged value is not filtered out: passing true to a switch that is already on logs and
// fires onToggleTrue again.
void ToggleCtrl::SetOnValue(bool on) {
    isOn = on;
    GlobalLogger::Log(std::string("ToggleCtrl : ") + (on ? "True" : "False"), Color(1, 0.92f, 0.016f, 1));
    // A switch whose object is gone keeps its value for whoever reads it, and touches nothing.
    if (isDestroyed) return;
    if (auto* knob = circleGO.Get()) {
        if (auto* rect = knob->GetComponent<RectTransform>()) rect->SetAnchoredPosition({on ? kKnobOnX : kKnobOffX, 0});
        else knob->SetLocalPosition({on ? kKnobOnX : kKnobOffX, 0, 0});
    }
    if (auto* background = bgGO.Get()) background->SetActive(on);
    // The events come last, so a listener finds isOn, the knob and the background already changed.
    if (on) onToggleTrue.Invoke();
    else onToggleFalse.Invoke();
}

ToggleCtrl& ToggleCtrl::Build(Ui parent, std::string name, bool on) {
    Ui ui = parent.Child(std::move(name)).Size(168, 88);
    auto& track = ui.Picture("UI/Toggle_Off", false);
    track.raycastTarget = true;
    Ui background = ui.Child("Background").Stretch();
    background.Picture("UI/Toggle_On", false);
    Ui knob = ui.Child("Knob").Anchor(Ui::kCenter).Size(74, 74);
    knob.Picture("UI/Toggle_Knob");
    auto& toggle = ui.Add<ToggleCtrl>();
    toggle.bgGO = WeakRef(&background.Object());
    toggle.circleGO = WeakRef(&knob.Object());
    auto& button = ui.Add<Button>();
    button.targetGraphic = WeakRef<Graphic>(&track);
    auto self = WeakRef(&toggle);
    // The listener holds a weak reference, so a click does nothing once the switch is gone.
    button.onClick.AddPersistentListener([self] {
        if (self) self->OnToggleClick();
    });
    // Laid out as the value says, without the log line or the events of a change.
    toggle.isOn = on;
    knob.Rect().SetAnchoredPosition({on ? kKnobOnX : kKnobOffX, 0});
    background.Object().SetActive(on);
    return toggle;
}
