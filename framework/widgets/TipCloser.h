#pragma once
// A tooltip that closes itself: it pops in every time it is shown, shrinks away after
// `closeTime` when `autoClose` is set, and closes early on the player's touch as `closeType`
// says (a press, a hold of `stayDuration`, a release), `closeDelayFrames` frames later. Hiding
// it ends its routines.
#include <optional>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/Tween.h"

class TipCloser : public Component {
public:
    // Flags of the touches that close the tip.
    enum TouchState : int { Down = 1, Stay = 2, Up = 4 };

    // Editor-set.
    bool autoClose = true;
    float closeTime = 3;
    float animationSpeed = 0.2f;
    int closeType = Down;
    float stayDuration = 0;
    int closeDelayFrames = 0;

    // Run-time: the scale tween in progress, whether the closing routine runs, seconds held.
    std::optional<Tween> tweenID;
    bool closeCoroutine = false;
    float stayTime = 0;

protected:
    void OnEnabled() override;
    void OnUpdate() override;
    // The engine ends the routines with the tip; so is what they would have reset.
    void OnDisabled() override;

private:
    [[nodiscard]] Task<void> AutoClose();
    [[nodiscard]] Task<void> Close();
    void StartClosing();
    void CancelTween();
    // Shrinks to nothing over animationSpeed and hides the tip when that ends.
    void ShrinkAndHide();
};
