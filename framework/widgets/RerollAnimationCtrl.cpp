/*
 * Enables the animator and schedules its disabling one second later, through a weak reference that
 * skips an animator destroyed in the meantime.
 */
#include "framework/widgets/RerollAnimationCtrl.h"

#include "engine/Tween.h"
#include "framework/core/GlobalLogger.h"

void RerollAnimationCtrl::PlayAnimation() {
    GlobalLogger::Log("PlayAnimation");
    auto* running = animator.Get();
    if (!running) return;
    running->SetEnabled(true);
    Tween::DelayedCall(this, reRollStopAnimation_Delay, [target = animator] {
        if (auto* stopping = target.Get()) stopping->SetEnabled(false);
    });
}
