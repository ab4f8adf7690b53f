#pragma once
// Easing curves of the tweens: each maps the time fraction t (0 to 1) to the fraction of the
// distance from start to target.
enum class Ease {
    Linear,
    OutQuad,
    InOutQuad,
    InOutCubic,
    OutCubic,   // fast at first, settling into the target
    OutBack,    // overshoots the target and settles back
    InOutBack,  // backs up first, overshoots at the end
    // 0 at the start, +1 at a quarter of the time, -1 at three quarters, 0 at the end: swings
    // past the target, below the start, and comes back to the start.
    Shake,
};

float EaseValue(Ease ease, float t);
