/*
 * Fills a one-time reward card and guards its tap. Setup stores the callback and binds the
 * listener, while SetLocked keeps the flag which that listener reads; Setup leaves the flag alone,
 * so the two can be called in either order.
 */
#include "luckywheel/FreeDailyRewardOneTimeItemPresenter.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensionsText.h"

void FreeDailyRewardOneTimeItemPresenter::Setup(const std::string& titleText, const std::string& description,
                                                std::shared_ptr<const Sprite> iconSprite, std::function<void()> onTap) {
    if (auto* o = rewardBackground.Get()) o->SetActive(false);
    if (auto* o = rewardIcon.Get()) o->SetActive(false);
    if (auto* image = icon.Get()) image->sprite = std::move(iconSprite);
    if (auto* text = title.Get()) text->text = GameExtensions::ToFixFarsi(titleText);
    if (auto* text = descteption.Get()) text->text = GameExtensions::ToFixFarsi(description);
    action = std::move(onTap);
    if (auto* tap = button.Get()) {
        tap->onClick.RemoveAllListeners();
        // The lock and the callback are looked up at tap time, so a later change to either takes
        // effect without binding again. The weak reference makes a tap after the card is gone do
        // nothing.
        tap->onClick.AddListener([self = WeakRef(this)] {
            if (!self || self->locked) return;
            PlayDialogSound("BUTTON");
            if (self->action) self->action();
        });
    }
}

void FreeDailyRewardOneTimeItemPresenter::SetLocked(bool isLocked) {
    locked = isLocked;
    if (auto* tap = button.Get()) tap->SetInteractable(!locked);
    if (auto* o = lockIcon.Get()) o->SetActive(locked);
    if (auto* o = goLabel.Get()) o->SetActive(!locked);
    // Dimming is optional: a card without a CanvasGroup still locks.
    if (auto* group = GetGameObject().GetComponent<CanvasGroup>()) group->alpha = locked ? 0.55f : 1.0f;
}
