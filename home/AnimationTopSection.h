#pragma once
// The main screen's top section (the bar with the player's cosmetics, wallet and XP) and the tab
// bar's background: a page or the arena section slides them aside and swaps the progress button
// for the back button; the return home brings both back.
#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/WeakRef.h"
#include "engine/ui/RectTransform.h"

class AnimationTopSection : public Component {
public:
    // Editor-set.
    WeakRef<GameObject> backGroundTABButtonstabManagerGameObject;
    WeakRef<GameObject> topSectionGameObject;
    WeakRef<GameObject> backButton;
    WeakRef<GameObject> progressButtonGameObject;
    double times = 0.1;
    WeakRef<RectTransform> positionTopSectionRectTransform;
    WeakRef<RectTransform> targetTopSectionRectTransform;
    // World positions of the layout: the tab bar's background pushed down and at rest, and the
    // top section's place while the arena section is open.
    Vector3 tabBarAwayPosition{0, -17, 0};
    Vector3 tabBarRestPosition{0, -8.7f, 0};
    Vector3 topSectionArenaPosition{0, 9.2f, 0};
    // Points of the layout that stand for the three positions above when set.
    WeakRef<RectTransform> tabBarAwayPoint, tabBarRestPoint, topSectionArenaPoint;

    void TopSectionAnimation();
    void TopSectionForArena();
    void TopSectionPanelMain();

private:
    void SlideAside();
    [[nodiscard]] Vector3 At(const WeakRef<RectTransform>& point, const Vector3& fallback) const;
};
