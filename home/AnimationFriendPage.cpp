/*
 * Slides one section between two marker objects. Each method first snaps the section to its
 * starting marker, so a slide begins at the right place wherever the last one left it.
 */
#include "home/AnimationFriendPage.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

void AnimationFriendPage::AnimationFriendiPages() {
    auto* section = friendSectionGameObject.Get();
    auto* off = targetSectionRectTransform.Get();
    if (!section || !off) return;
    section->SetPosition(off->GetGameObject().Position());
    auto self = WeakRef(this);
    // With the default time the section waits 0.2 s and arrives at about 0.7 s. The objects are
    // looked up again because they may be gone after the delay.
    Tween::DelayedCall(this, 0.2, [self] {
        if (!self) return;
        auto* node = self->friendSectionGameObject.Get();
        auto* rest = self->positionSectionRectTransform.Get();
        if (node && rest) Tween::Move(*node, rest->GetGameObject().Position(), self->time);
    });
}

void AnimationFriendPage::GoAnimation() {
    auto* section = friendSectionGameObject.Get();
    auto* rest = positionSectionRectTransform.Get();
    auto* off = targetSectionRectTransform.Get();
    if (!section || !rest || !off) return;
    section->SetPosition(rest->GetGameObject().Position());
    Tween::Move(*section, off->GetGameObject().Position(), time);
}
