/*
 * Prepares and plays the group tab's movements, which depend on their order. FirstScaleObjects has
 * to run before the two entrance methods, because their tweens only name an end value and would
 * otherwise start from what the last showing left. GoAnimation sets its own start and moves the
 * background alone.
 */
#include "home/AnimationGroupPage.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

void AnimationGroupPage::FirstScaleObjects() {
    for (auto& node : textObjectList) {
        // The height is already 1, so a tween on X alone opens a text; an icon starts at zero on
        // each axis and needs the full Scale.
        if (auto* text = node.Get()) text->SetLocalScale({0, 1, 0});
    }
    for (auto& node : iconObjectList) {
        if (auto* icon = node.Get()) icon->SetLocalScale({0, 0, 0});
    }
    auto* background = backGroundObject.Get();
    auto* rest = positionBackGroundObject.Get();
    if (background && rest) background->SetPosition(rest->Position());
}

void AnimationGroupPage::AnimationLevelBelowSection() {
    for (auto& node : textObjectList) {
        if (auto* text = node.Get()) Tween::ScaleAxis(*text, Axis::X, 1, kScaleSeconds);
    }
    for (auto& node : iconObjectList) {
        if (auto* icon = node.Get()) Tween::Scale(*icon, Vector3{1, 1, 1}, kScaleSeconds);
    }
}

void AnimationGroupPage::AnimationGroupSection() {
    auto* background = backGroundObject.Get();
    auto* shown = targetBackGroundObject.Get();
    if (background && shown) Tween::Move(*background, shown->Position(), timeObjects);
}

void AnimationGroupPage::GoAnimation() {
    auto* background = backGroundObject.Get();
    auto* rest = positionBackGroundObject.Get();
    auto* shown = targetBackGroundObject.Get();
    if (!background || !rest || !shown) return;
    background->SetPosition(shown->Position());
    Tween::Move(*background, rest->Position(), timeObjects);
}
