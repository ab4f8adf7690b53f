#pragma once
// Base of the controls: interactable or not, and a tint of its target graphic per state (normal,
// highlighted under the mouse, pressed, selected, disabled) that fades over `fadeDuration`.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
    Color selectedColor = Color(0.96f, 0.96f, 0.96f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    ColorBlock colors;
    WeakRef<Graphic> targetGraphic;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable, and no canvas group above forbids it.
    [[nodiscard]] bool IsInteractable() const;
    State CurrentState() const;
    // The tint the target graphic shows now (mid-fade included).
    Color CurrentTint() const { return tint; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnEnabled() override;
    void OnUpdate() override;
    void OnDisabled() override;

    // Shows `state`, asked for every frame and on every change (instant when the control is
    // enabled): by default the target graphic's tint starts fading to the state's colour. A
    // control that shows its states otherwise overrides it and clears tintsTargetGraphic.
    virtual void DoStateTransition(State state, bool instant);
    bool tintsTargetGraphic = true;

private:
    Color StateColor(State state) const;
    void Apply(bool instant);

    bool interactable = true;
    bool pressed = false;
    bool hovered = false;
    Color tint = Color::White(), fadeFrom = Color::White(), fadeTo = Color::White();
    float fadeTime = 0;
    State shown = State::Normal;
};
