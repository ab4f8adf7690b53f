#pragma once
// The wheel's animated board. Its animator turns the wheel in the looping state "Start", whose
// clip calls LoopFinished at the end of every loop; "Finish" with the integer "Index" brings it
// to rest on anchor Index (one finish state per anchor); "Pause" holds it still. The loop sound
// runs while it turns.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Animator.h"

class WheelBoard : public Component, public IAnimationEventReceiver {
public:
    static constexpr double kLoopSoundDelay = 1.8;
    static constexpr double kResetDelay = 1.5;

    // Editor-set.
    WeakRef<Animator> animator;
    // Per anchor, the seconds from the end of a loop until the wheel stands where that anchor's
    // finish starts.
    std::vector<float> finishDelayTimes;

    // Set by the screen: what the end of each loop checks.
    std::function<void()> loopFinished;

    void Spin();
    void LoopFinished();
    void PlayFinish(int index);
    void FinishDone();
    void Pause();

    bool OnAnimationEvent(const AnimationEvent& event) override;

private:
    uint64_t run = 0;  // a newer spin, finish or reset drops the older one's timers
};
