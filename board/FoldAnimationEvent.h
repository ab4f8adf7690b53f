#pragma once
// On the fold animation's object: what its clip's events call. The shake sounds; the finish
// bursts the particles, hides the folding picture and, a second later, tells the seat's
// FoldPathController that the fold is over.
#include "engine/Component.h"
#include "engine/ui/Animator.h"

class ParticleSystem;

class FoldAnimationEvent final : public Component, public IAnimationEventReceiver {
public:
    static constexpr const char* ShakeSound = "FOLD_SHAKE";
    static constexpr double FinishDelay = 1;

    ParticleSystem* particle = nullptr;  // editor-set

    void OnFoldingShake();
    void OnFoldingFinished();
    bool OnAnimationEvent(const AnimationEvent& event) override;
};
