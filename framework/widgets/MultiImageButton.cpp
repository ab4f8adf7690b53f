#include "framework/widgets/MultiImageButton.h"

#include "engine/GameObject.h"

MultiImageButton::MultiImageButton() { tintsTargetGraphic = false; }

bool MultiImageButton::GetGraphics() {
    if (!targetGraphics) targetGraphics = WeakRef(GetComponent<MultiImageTargetGraphics>());
    auto* list = targetGraphics.Get();
    if (!list) {
        graphics.clear();
        return false;
    }
    graphics = list->GetTargetGraphics();
    return !graphics.empty();
}

// The colour block's colour of the state as it stands; its multiplier is not applied.
Color MultiImageButton::ColorOf(State state) const {
    switch (state) {
        case State::Normal: return colors.normalColor;
        case State::Highlighted: return colors.highlightedColor;
        case State::Pressed: return colors.pressedColor;
        case State::Selected: return colors.selectedColor;
        case State::Disabled: return colors.disabledColor;
    }
    return Color::White();
}

void MultiImageButton::DoStateTransition(State state, bool instant) {
    // The base asks every frame; a fade starts only when the state changes.
    if (!instant && lastState == state) return;
    lastState = state;
    if (!GetGraphics()) return;
    for (auto& fade : fades) fade.Kill();
    fades.clear();
    const Color target = ColorOf(state);
    const double seconds = instant ? 0 : colors.fadeDuration;
    for (const auto& entry : graphics) {
        auto* graphic = entry.Get();
        if (!graphic) continue;
        if (seconds <= 0) {
            graphic->tint = target;
            continue;
        }
        fades.push_back(Tween::To(
                            graphic, [graphic] { return graphic->tint; }, [graphic](const Color& c) { graphic->tint = c; },
                            target, seconds)
                            .SetRealtime());
    }
}

// Asked for from outside, so it fades even when the button already shows its normal state.
void MultiImageButton::DoStateTransition_Normal(bool instant) {
    lastState.reset();
    DoStateTransition(State::Normal, instant);
}
