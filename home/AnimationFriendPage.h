#pragma once
// The friends page's section: it waits off its place for a moment when the page is shown and
// slides in; the return home slides it out.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/RectTransform.h"

class AnimationFriendPage : public Component {
public:
    // Editor-set.
    WeakRef<GameObject> friendSectionGameObject;
    WeakRef<RectTransform> positionSectionRectTransform;
    WeakRef<RectTransform> targetSectionRectTransform;
    double time = 0.5;

    void AnimationFriendiPages();
    void GoAnimation();
};
