/*
 * Grows a tip from nothing when it is enabled, and shrinks and deactivates it after a set time or
 * on a pointer event. Both ways of closing end in ShrinkAndHide, and tweenID holds the one scale
 * tween in use, which is killed before another starts.
 */
#include "framework/widgets/TipCloser.h"

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/input/Input.h"

void TipCloser::OnEnabled() {
    FireAndForget(StartRoutine([this] { return AutoClose(); }));
    CancelTween();
    GetGameObject().SetLocalScale({0, 0, 0});
    // The last argument is the tween's length, so a larger animationSpeed makes a slower
    // animation.
    tweenID = Tween::Scale(GetGameObject(), Vector3{1, 1, 1}, animationSpeed);
}

// Clears the state of an unfinished close, so the next showing can react to the pointer again.
void TipCloser::OnDisabled() {
    closeCoroutine = false;
    stayTime = 0;
}

Task<void> TipCloser::AutoClose() {
    if (!autoClose) co_return;
    co_await Delay(closeTime);
    CancelTween();
    ShrinkAndHide();
}

// The primary pointer: the first touch, or the held mouse button.
void TipCloser::OnUpdate() {
    if (Input::TouchCount() == 0) return;
    const Touch pointer = Input::GetTouch(0);
    const bool began = pointer.phase == TouchPhase::Began;
    const bool ended = pointer.phase == TouchPhase::Ended || pointer.phase == TouchPhase::Canceled;
    // Down, Stay and Up are separate bits of closeType, so one tip may close on several of them.
    if ((closeType & Down) && began) StartClosing();
    if ((closeType & Stay) && !ended) {
        auto* loop = MainLoop::Current();
        stayTime += loop ? static_cast<float>(loop->DeltaTime()) : 0;
        if (stayTime >= stayDuration) StartClosing();
    }
    if ((closeType & Up) && ended) StartClosing();
}

void TipCloser::StartClosing() {
    // A held pointer asks again on each frame past stayDuration; the flag lets only one close wait
    // at a time.
    if (closeCoroutine) return;
    closeCoroutine = true;
    FireAndForget(StartRoutine([this] { return Close(); }));
}

Task<void> TipCloser::Close() {
    // Waits the set number of frames before the tip starts to shrink.
    for (int frame = 0; frame < closeDelayFrames; ++frame) co_await NextFrame();
    closeCoroutine = false;
    stayTime = 0;
    CancelTween();
    ShrinkAndHide();
}

void TipCloser::CancelTween() {
    if (tweenID) tweenID->Kill();
    tweenID.reset();
}

void TipCloser::ShrinkAndHide() {
    // Deactivation waits for the tween's end so that the shrinking is seen, and the weak reference
    // covers a tip destroyed before then.
    auto self = WeakRef(this);
    tweenID = Tween::Scale(GetGameObject(), Vector3{0, 0, 0}, animationSpeed).OnComplete([self] {
        if (self) self->GetGameObject().SetActive(false);
    });
}
