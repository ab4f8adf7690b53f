/*
 * Slides the tab's parts by first snapping them to one set of marks and then, after a short delay,
 * tweening them to the other. ButtonItems runs start to end and GoAnimation runs end to start,
 * also sending the grids away. Only ButtonItems puts the grids back at their start, so it has to
 * run again before a tab that was left is shown.
 */
#include "economy/AnimationInventoryPage.h"

#include <optional>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

namespace {

// Empty when the mark is unset or gone; callers then leave the part where it is.
std::optional<Vector2> At(const WeakRef<RectTransform>& mark) {
    if (auto* rect = mark.Get()) return rect->AnchoredPosition();
    return std::nullopt;
}

RectTransform* RectOf(const WeakRef<GameObject>& node) {
    auto* object = node.Get();
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

void Place(const WeakRef<GameObject>& node, const WeakRef<RectTransform>& mark) {
    auto* rect = RectOf(node);
    auto where = At(mark);
    if (rect && where) rect->SetAnchoredPosition(*where);
}

// Reads the mark at the moment of the call, so after a delay it uses the mark's position at that
// time. Without an ease the tween keeps its default one.
void MoveTo(const WeakRef<GameObject>& node, const WeakRef<RectTransform>& mark, double seconds,
            std::optional<Ease> ease = std::nullopt) {
    auto* rect = RectOf(node);
    auto where = At(mark);
    if (!rect || !where) return;
    auto tween = Tween::AnchoredMove(*rect, *where, seconds);
    if (ease) tween.SetEase(*ease);
}

}  // namespace

void AnimationInventoryPage::ButtonItems() {
    Place(profileTabBody, bodyStart);
    Place(cosmeticTabBody, bodyStart);
    Place(profileTabButton, profileButtonStart);
    Place(cosmeticTabButton, cosmeticButtonStart);
    Place(profileGridView, gridStart);
    Place(cosmeticGridView, gridStart);
    auto self = WeakRef(this);
    // With the default times the parts start moving at 0.3 s and arrive at 1.0 s. The page may be
    // gone by the time the delay ends, hence the weak reference.
    Tween::DelayedCall(this, kEntranceDelaySeconds, [self] {
        auto* page = self.Get();
        if (!page) return;
        MoveTo(page->profileTabButton, page->profileButtonEnd, page->timeMove);
        MoveTo(page->cosmeticTabButton, page->cosmeticButtonEnd, page->timeMove);
        MoveTo(page->profileTabBody, page->bodyEnd, page->timeMove);
        MoveTo(page->cosmeticTabBody, page->bodyEnd, page->timeMove);
    });
}

void AnimationInventoryPage::GoAnimation() {
    // Snapping to the end marks first gives the leave a fixed starting point, even when it
    // interrupts an entrance.
    Place(profileTabBody, bodyEnd);
    Place(cosmeticTabBody, bodyEnd);
    Place(profileTabButton, profileButtonEnd);
    Place(cosmeticTabButton, cosmeticButtonEnd);
    auto self = WeakRef(this);
    Tween::DelayedCall(this, kLeaveDelaySeconds, [self] {
        auto* page = self.Get();
        if (!page) return;
        MoveTo(page->profileTabButton, page->profileButtonStart, page->timeGoMove, Ease::OutBack);
        MoveTo(page->cosmeticTabButton, page->cosmeticButtonStart, page->timeGoMove, Ease::OutBack);
        MoveTo(page->profileTabBody, page->bodyStart, page->timeGoMove, Ease::OutBack);
        MoveTo(page->cosmeticTabBody, page->bodyStart, page->timeGoMove, Ease::OutBack);
        MoveTo(page->profileGridView, page->gridEnd, page->timeGoMove, Ease::OutBack);
        MoveTo(page->cosmeticGridView, page->gridEnd, page->timeGoMove, Ease::OutBack);
    });
}
