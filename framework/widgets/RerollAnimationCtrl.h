#pragma once
// Plays a reroll's animation: its animator runs for a second and then stops where it is.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Animator.h"

class RerollAnimationCtrl : public Component {
public:
    static constexpr double reRollStopAnimation_Delay = 1;

    // Editor-set.
    WeakRef<Animator> animator;

    // Bound to whatever starts a reroll.
    void PlayAnimation();
};
