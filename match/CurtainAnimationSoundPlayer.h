#pragma once
// Plays the sounds of the match screens' curtain animation when the animation reaches its marks.
#include "engine/Component.h"
#include "engine/ui/Animator.h"

class CurtainAnimationSoundPlayer final : public Component, public IAnimationEventReceiver {
public:
    void PlayCurtainStartSound();  // "OPEN-MM"
    void PlayCurtainSound();       // "OPEN-VS-FIND"
    void PlayImpactSound();        // "GET-CAPTURED"

    // The animation's events by their method names.
    bool OnAnimationEvent(const AnimationEvent& event) override;
};
