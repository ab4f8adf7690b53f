/*
 * Plays the top section's transitions in two stages: SlideAside moves things away at once, then a
 * delayed call swaps the buttons and brings the top section to its new place. The delays of 0.4
 * and 0.5 s outlast the default 0.1 s slide; a value of times above them would make two moves of
 * the same object overlap.
 */
#include "home/AnimationTopSection.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

namespace {

void Show(const WeakRef<GameObject>& node, bool shown) {
    if (auto* object = node.Get()) object->SetActive(shown);
}

}  // namespace

// A live marker wins over the fixed position: without tabBarAwayPoint, the tab bar's background
// goes to (0, -17, 0).
Vector3 AnimationTopSection::At(const WeakRef<RectTransform>& point, const Vector3& fallback) const {
    auto* rect = point.Get();
    return rect ? rect->GetGameObject().Position() : fallback;
}

void AnimationTopSection::SlideAside() {
    if (auto* background = backGroundTABButtonstabManagerGameObject.Get()) {
        Tween::Move(*background, At(tabBarAwayPoint, tabBarAwayPosition), times);
    }
    auto* top = topSectionGameObject.Get();
    auto* target = targetTopSectionRectTransform.Get();
    if (top && target) Tween::Move(*top, target->GetGameObject().Position(), times);
}

void AnimationTopSection::TopSectionAnimation() {
    SlideAside();
    auto self = WeakRef(this);
    // The tab bar's background is left at its away place here; only TopSectionPanelMain brings it
    // back.
    Tween::DelayedCall(this, 0.5, [self] {
        if (!self) return;
        Show(self->backButton, true);
        Show(self->progressButtonGameObject, false);
        auto* top = self->topSectionGameObject.Get();
        auto* rest = self->positionTopSectionRectTransform.Get();
        if (top && rest) Tween::Move(*top, rest->GetGameObject().Position(), 0.3);
    });
}

void AnimationTopSection::TopSectionForArena() {
    SlideAside();
    auto self = WeakRef(this);
    // With the default times the top section is away at 0.1 s, starts back at 0.4 s and reaches
    // its arena place at 0.5 s.
    Tween::DelayedCall(this, 0.4, [self] {
        if (!self) return;
        Show(self->progressButtonGameObject, false);
        Show(self->backButton, true);
        if (auto* top = self->topSectionGameObject.Get()) Tween::Move(*top, self->At(self->topSectionArenaPoint, self->topSectionArenaPosition), self->times);
    });
}

void AnimationTopSection::TopSectionPanelMain() {
    SlideAside();
    auto self = WeakRef(this);
    Tween::DelayedCall(this, 0.5, [self] {
        if (!self) return;
        Show(self->progressButtonGameObject, true);
        Show(self->backButton, false);
        auto* top = self->topSectionGameObject.Get();
        auto* rest = self->positionTopSectionRectTransform.Get();
        if (top && rest) Tween::Move(*top, rest->GetGameObject().Position(), self->times);
        if (auto* background = self->backGroundTABButtonstabManagerGameObject.Get()) {
            Tween::Move(*background, self->At(self->tabBarRestPoint, self->tabBarRestPosition), self->times);
        }
    });
}
