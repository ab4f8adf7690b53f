#pragma once
// The group tab's entrance and exit: its texts open from a flat line and its icons grow from
// nothing, the background slides from its rest place to its shown place; the return home slides
// it back.
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"

class GameObject;

class AnimationGroupPage final : public Component {
public:
    // Editor-set.
    WeakRef<GameObject> backGroundObject;
    WeakRef<GameObject> positionBackGroundObject;  // the background's rest place
    WeakRef<GameObject> targetBackGroundObject;    // its shown place
    std::vector<WeakRef<GameObject>> textObjectList;
    std::vector<WeakRef<GameObject>> iconObjectList;
    double timeObjects = 0.5;

    static constexpr double kScaleSeconds = 0.5;

    void FirstScaleObjects();
    void AnimationLevelBelowSection();
    void AnimationGroupSection();
    void GoAnimation();
};
