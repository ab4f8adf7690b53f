/*
 * Both tweens begin by putting the list on its start mark, so an earlier leave cannot shift where
 * the next one begins. An unset list, mark or banner is skipped.
 */
#include "economy/AnimationShopPage.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

void AnimationShopPage::PlaceListAtStart() {
    auto* rect = list.Get();
    auto* start = startPoint.Get();
    if (rect && start) rect->SetAnchoredPosition(start->AnchoredPosition());
}

void AnimationShopPage::AnimationItemsShopPage() {
    PlaceListAtStart();
    for (const auto* banner : {&gemBanner, &coinBanner}) {
        if (auto* object = banner->Get()) {
            // Only the target width, 1, is given, so a banner must already be narrower to be seen
            // widening.
            Tween::ScaleAxis(*object, Axis::X, 1, bannerTweenSeconds).SetEase(Ease::OutBack);
        }
    }
}

void AnimationShopPage::GoAnimation() {
    PlaceListAtStart();
    auto* rect = list.Get();
    auto* target = targetPoint.Get();
    if (rect && target) Tween::AnchoredMove(*rect, target->AnchoredPosition(), kLeaveSeconds);
}
