/*
 * Sets start poses at once and then tweens the objects out of them. FirstSizeItem prepares the
 * collapsed pose that AnimationArenaSections grows from, so it belongs before it; GoAnimation is a
 * separate route that moves the panels alone. The helpers skip empty weak references, so an unset
 * field costs only its own motion.
 */
#include "party/AnimationArenaSection.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

namespace {

void PutAt(const WeakRef<RectTransform>& panel, const WeakRef<RectTransform>& marker) {
    auto* p = panel.Get();
    auto* m = marker.Get();
    if (p && m) p->SetAnchoredPosition(m->AnchoredPosition());
}

// The marker's place is read when the tween is made, so moving the marker afterwards doesn't
// redirect the panel.
void MoveTo(const WeakRef<RectTransform>& panel, const WeakRef<RectTransform>& marker, double seconds) {
    auto* p = panel.Get();
    auto* m = marker.Get();
    if (p && m) Tween::AnchoredMove(*p, m->AnchoredPosition(), seconds);
}

void ScaleTo(const WeakRef<GameObject>& object, const Vector3& scale) {
    if (auto* o = object.Get()) o->SetLocalScale(scale);
}

// The entrance indexes the icon and button lists by card number; the bounds test lets those lists
// be shorter than `cards`.
template <typename Each>
void ForEntry(const std::vector<WeakRef<GameObject>>& list, size_t i, Each each) {
    if (i < list.size()) {
        if (auto* o = list[i].Get()) each(*o);
    }
}

}  // namespace

void AnimationArenaSection::PutPanelsAtStart() {
    PutAt(arenaPanel, arenaPanelStart);
    PutAt(voicePanel, voicePanelStart);
}

void AnimationArenaSection::MovePanelsToFinal() {
    MoveTo(arenaPanel, arenaPanelFinal, timeMoveGoAnimatin);
    MoveTo(voicePanel, voicePanelFinal, timeMoveGoAnimatin);
}

void AnimationArenaSection::GoAnimation() {
    // Without this reset, panels already at their final places would have no distance to slide.
    PutPanelsAtStart();
    MovePanelsToFinal();
}

void AnimationArenaSection::FirstSizeItem() {
    PutPanelsAtStart();
    // Cards and text blocks lose only their width, because the entrance tweens only X back to 1; a
    // zero height here would never be restored. Icons and buttons are tweened on both axes, so
    // they can start from nothing.
    for (const auto& card : cards) ScaleTo(card, {0, 1, 0});
    for (const auto& icon : arenaIcons) ScaleTo(icon, {0, 0, 0});
    for (const auto& button : tutorialButtons) ScaleTo(button, {0, 0, 0});
    for (const auto& text : textBlocks) ScaleTo(text, {0, 1, 0});
}

Task<void> AnimationArenaSection::AnimationArenaSections() {
    auto self = WeakRef(this);
    // The collapse left the panels at their start places; they slide home while the cards grow,
    // so a section shown again never stays where the collapse put it.
    MovePanelsToFinal();
    // The growth tweens aren't awaited. Three cards start roughly 0.01 s apart but take 0.3 s
    // each, so they overlap as a ripple. The card count drives the loop, so an icon or button past
    // the last card would stay collapsed.
    for (size_t i = 0; i < cards.size(); ++i) {
        ForEntry(cards, i, [](GameObject& o) { Tween::ScaleAxis(o, Axis::X, 1, kCardGrowSeconds).SetEase(Ease::OutBack); });
        ForEntry(arenaIcons, i,
                 [](GameObject& o) { Tween::Scale(o, Vector3{1, 1, 0}, kIconGrowSeconds).SetEase(Ease::OutBack); });
        ForEntry(tutorialButtons, i,
                 [](GameObject& o) { Tween::Scale(o, Vector3{1, 1, 0}, kTutorialGrowSeconds).SetEase(Ease::OutBack); });
        co_await Delay(kNextItemSeconds);
        // The section can be destroyed during the delay, and the next loop test reads its lists.
        if (!self) co_return;
    }
    // The text blocks begin after the last card has started to grow, not after it has finished.
    for (size_t i = 0; i < textBlocks.size(); ++i) {
        ForEntry(textBlocks, i, [](GameObject& o) { Tween::ScaleAxis(o, Axis::X, 1, kTextGrowSeconds).SetEase(Ease::OutBack); });
        co_await Delay(kNextItemSeconds);
        if (!self) co_return;
    }
}
