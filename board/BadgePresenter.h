#pragma once
// The badge on a captured box. Pressed, it shakes: a swell past its size, a dip below it and
// back, in 0.4 s; presses during a shake only sound.
#include "engine/Component.h"
#include "engine/world/MouseDownHandler.h"
#include "engine/world/SpriteRenderer.h"

class BadgePresenter final : public Component, public IMouseDownHandler {
public:
    SpriteRenderer* spriteRenderer = nullptr;  // editor-set
    [[nodiscard]] SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer; }

    // A press on the badge's collider (the event system hands it over).
    void OnMouseDown() override;
    [[nodiscard]] bool IsTweening() const { return isTweening; }

private:
    bool isTweening = false;
};
