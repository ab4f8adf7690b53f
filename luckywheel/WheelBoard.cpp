/*
 * Turns the wheel, brings it to rest and resets it, keeping animator, sounds and timers in step.
 * Clip events arrive through OnAnimationEvent; the end of a loop goes on to the owner's callback,
 * and FinishDone starts the reset. Spin, PlayFinish and FinishDone each take a new run number, and
 * a delayed call acts only while its number is the latest.
 */
#include "luckywheel/WheelBoard.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"

namespace {
void StopSound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Stop(name);
}
}  // namespace

void WheelBoard::Spin() {
    const uint64_t mine = ++run;
    if (auto* board = animator.Get()) {
        board->SetEnabled(true);
        board->Play("Start");
    }
    Tween::DelayedCall(this, kLoopSoundDelay, [self = WeakRef(this), mine] {
        if (self && self->run == mine) PlayDialogSound("SPIN-LOOP");
    });
}

void WheelBoard::LoopFinished() {
    if (loopFinished) loopFinished();
}

void WheelBoard::PlayFinish(int index) {
    StopSound("SPIN-LOOP");
    PlayDialogSound("SPIN-OVER");
    if (index < 0 || static_cast<size_t>(index) >= finishDelayTimes.size()) {
        GlobalLogger::LogError("WheelBoard.PlayFinish: no anchor " + std::to_string(index));
        return;
    }
    const uint64_t mine = ++run;
    Tween::DelayedCall(this, finishDelayTimes[static_cast<size_t>(index)], [self = WeakRef(this), mine, index] {
        if (!self || self->run != mine) return;
        // The wheel keeps turning until this delay ends. Index is set before the trigger, because
        // the finish state is chosen by it.
        if (auto* board = self->animator.Get()) {
            board->SetInteger("Index", index);
            board->SetTrigger("Finish");
        }
    });
}

void WheelBoard::FinishDone() {
    StopSound("SPIN-OVER");
    StopSound("SPIN-LOOP");
    const uint64_t mine = ++run;
    // With the animator off, the board rests where it stopped until the reset sets its rotation to
    // zero and plays Pause.
    if (auto* board = animator.Get()) board->SetEnabled(false);
    Tween::DelayedCall(this, kResetDelay, [self = WeakRef(this), mine] {
        if (!self || self->run != mine) return;
        if (auto* board = self->animator.Get()) {
            board->GetGameObject().SetLocalEulerAngles({});
            board->SetEnabled(true);
            board->Play("Pause");
        }
    });
}

void WheelBoard::Pause() {
    if (auto* board = animator.Get()) board->Play("Pause");
}

bool WheelBoard::OnAnimationEvent(const AnimationEvent& event) {
    if (event.functionName == "LoopFinished") {
        LoopFinished();
        return true;
    }
    if (event.functionName == "FinishDone") {
        FinishDone();
        return true;
    }
    if (event.functionName == "Pause") {
        Pause();
        return true;
    }
    // Tells the caller that the event is not one of the board's.
    return false;
}
