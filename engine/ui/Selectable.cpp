/*
 * Picks one state from the interactable flag, the canvas groups, the pointer flags and the current
 * selection, then fades a tint to that state's colour. Pointer handlers set a flag and call Apply;
 * OnUpdate applies again, advances the fade and hands the tint to the target graphic. There is one
 * fade at a time, and a new target colour restarts it from the tint reached so far.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/ui/CanvasGroup.h"

void Selectable::SetInteractable(bool value) {
    interactable = value;
    Apply(false);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

// The order of the tests is the priority: disabled beats pressed, and a selected control under the
// pointer shows as selected, not highlighted.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressed) return State::Pressed;
    auto* events = EventSystem::Current();
    if (events && events->CurrentSelectedGameObject() == &GetGameObject()) return State::Selected;
    if (hovered) return State::Highlighted;
    return State::Normal;
}

Color Selectable::StateColor(State state) const {
    Color c = colors.normalColor;
    switch (state) {
        case State::Normal: break;
        case State::Highlighted: c = colors.highlightedColor; break;
        case State::Pressed: c = colors.pressedColor; break;
        case State::Selected: c = colors.selectedColor; break;
        case State::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // A multiplier above 1 brightens, but each channel, alpha included, stops at 1: 0.8 times 1.5
    // gives 1.
    return {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f), std::min(c.a * m, 1.0f)};
}

void Selectable::Apply(bool instant) { DoStateTransition(CurrentState(), instant); }

void Selectable::DoStateTransition(State state, bool instant) {
    Color target = StateColor(state);
    // OnUpdate gets here every frame, so without this return an unchanged target would reset
    // fadeTime each time and the fade would never finish.
    if (!instant && target == fadeTo) return;
    shown = state;
    fadeFrom = tint;
    fadeTo = target;
    fadeTime = instant || colors.fadeDuration <= 0 ? colors.fadeDuration : 0;
    if (instant || colors.fadeDuration <= 0) tint = target;
}

void Selectable::OnEnabled() { Apply(true); }
// Clears the pointer flags so that the control does not come back pressed or highlighted when
// enabled again.
void Selectable::OnDisabled() {
    pressed = false;
    hovered = false;
}

void Selectable::OnUpdate() {
    Apply(false);  // picks up changes of selection and canvas groups
    if (tint != fadeTo) {
        auto* loop = MainLoop::Current();
        // Without a loop the whole duration is added and the fade ends in one step. With a
        // duration of 0.1, a frame of 0.05 s brings t to 0.5.
        fadeTime += loop ? static_cast<float>(loop->UnscaledDeltaTime()) : colors.fadeDuration;
        float t = colors.fadeDuration > 0 ? std::min(fadeTime / colors.fadeDuration, 1.0f) : 1.0f;
        tint = Color::Lerp(fadeFrom, fadeTo, t);
    }
    // The graphic shows its own colour times the state's tint, as the tint is a multiplier.
    if (!tintsTargetGraphic) return;
    if (auto* graphic = targetGraphic.Get()) graphic->tint = tint;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed = true;
    Apply(false);
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    Apply(false);
}
void Selectable::OnPointerEnter(PointerEventData&) {
    hovered = true;
    Apply(false);
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered = false;
    Apply(false);
}
