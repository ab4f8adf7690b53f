#pragma once
// The shop tab's tweens: on entrance the two section banners widen in, and on leaving the list
// slides from its rest mark to its away mark. A mark is a rectangle laid out like the list beside
// it, so the list takes its mark's anchored position.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/widgets/PageLeaveAnimation.h"

class RectTransform;

class AnimationShopPage final : public Component, public PageLeaveAnimation {
public:
    static constexpr double kLeaveSeconds = 0.3;

    // Editor-set.
    WeakRef<RectTransform> list;
    WeakRef<RectTransform> startPoint, targetPoint;
    WeakRef<GameObject> gemBanner, coinBanner;
    WeakRef<GameObject> contact;  // the coming-soon view
    double waitForSecound = 0.1;  // the cards' pace is the tab's own
    double bannerTweenSeconds = 0.5;

    void AnimationItemsShopPage();
    void GoAnimation() override;

private:
    void PlaceListAtStart();
};
