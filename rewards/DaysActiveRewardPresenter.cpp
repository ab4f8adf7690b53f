/*
 * Puts a milestone's state on its label, check mark, glow and chest tint, skipping references that
 * are not set.
 */
#include "rewards/DaysActiveRewardPresenter.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

void DaysActiveRewardPresenter::Setup(bool isActive, bool isClaimed) {
    active = isActive;
    // Active wins over claimed: (true, true) shows the label and glow, not the check mark.
    claimed = isClaimed && !isActive;
    if (auto* label = _textObj.Get()) label->SetActive(!claimed);
    if (auto* check = _checkOffObj.Get()) check->SetActive(claimed);
    if (auto* light = glow.Get()) light->SetActive(active);
    if (auto* chest = _chestImage.Get()) chest->color = Color(1, 1, 1, claimed ? kClaimedAlpha : 1);
}
