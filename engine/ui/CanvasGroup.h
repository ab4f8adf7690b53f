#pragma once
// Fades and locks a subtree: its alpha multiplies everything drawn under it, and it can make its
// controls non-interactable or let taps pass through.
#include "engine/Component.h"

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the alphas of the enabled groups on `object` and its ancestors.
    [[nodiscard]] static float AlphaOf(const GameObject& object);
    [[nodiscard]] static bool AllowsInteraction(const GameObject& object);
    [[nodiscard]] static bool AllowsRaycasts(const GameObject& object);
};
