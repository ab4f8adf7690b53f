/*
 * Builds the animator, the hidden glow and the icon button under one parent and returns references
 * to the animator and button for the caller to wire.
 */
#include "rewards/GlowingRewardButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/UiAnimators.h"

GlowingRewardButton GlowingRewardButton::Build(Ui ui, const std::string& iconKey, float side) {
    auto& animator = ui.Add<Animator>();
    animator.controller = UiAnimators::Controller("RewardButtonGlow");
    // Added before the face so that it lies beneath it; the negative insets make it reach beyond
    // the parent's edges.
    Ui glow = ui.Child("Glow").Stretch({-34, -34, -34, -34});
    glow.Picture("UI/Glow");
    glow.Object().SetActive(false);
    auto& face = GameButton::BuildIcon(ui, "Face", iconKey, side);
    Ui(face.GetGameObject()).Anchor(Ui::kCenter);
    return {animator, face};
}
