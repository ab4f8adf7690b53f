/*
 * Fades a plate and its text in and out on one timeline. BuildTemplate creates the object and
 * stores both widgets in the component; OnStart then starts the tweens, tolerating either widget
 * being absent. The fade-in ends at 0.3 seconds and the fade-out runs from 4.2 to 4.5.
 */
#include "match/MatchStartBanner.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/Ui.h"

namespace {

void SetAlpha(Image* image, Text* text, float alpha) {
    if (image) image->color.a = alpha;
    if (text) text->color.a = alpha;
}

}  // namespace

void MatchStartBanner::OnStart() {
    auto* image = plate.Get();
    auto* label = text.Get();
    // Both start transparent; otherwise the fade to 1 would have nothing to show.
    SetAlpha(image, label, 0);
    if (image) Tween::Fade(*image, 1, kFadeSeconds);
    if (label) Tween::Fade(*label, 1, kFadeSeconds);
    Tween::DelayedCall(this, kFadeOutAt, [self = WeakRef(this)] {
        // The banner may be destroyed before the delay ends.
        if (!self) return;
        if (auto* i = self->plate.Get()) Tween::Fade(*i, 0, kFadeSeconds);
        if (auto* t = self->text.Get()) Tween::Fade(*t, 0, kFadeSeconds);
    });
}

void MatchStartBanner::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Anchor(Ui::kTop).Size(860, 120).Offset(0, -560);
    auto& group = ui.Add<CanvasGroup>();
    group.interactable = false;
    group.blocksRaycasts = false;
    auto& banner = ui.Add<MatchStartBanner>();
    auto& image = ui.Fill("navyRaised", "pill");
    image.raycastTarget = false;
    banner.plate = WeakRef(&image);
    auto& label = ui.Child("Text").Stretch({24, 24, 12, 12}).Label(kMessage, "Heading", TextAnchor::MiddleCenter);
    label.raycastTarget = false;
    banner.text = WeakRef(&label);
}
