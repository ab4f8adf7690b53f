/*
 * Computes each easing curve directly from t, with no stored state; apart from Shake the curves do
 * not limit t, so the caller keeps it within 0 to 1.
 */
#include "engine/Ease.h"

#include <cmath>
#include <numbers>

namespace {
// The usual overshoot of the back curves (about 10 % past the target).
constexpr float kBack = 1.70158f;
}  // namespace

float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            // Half the time covers three quarters of the distance: t = 0.5 gives 0.75.
            return -t * (t - 2);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // In this half u runs from -1 to 0; t = 0.75 gives u = -0.5 and a result of 0.9375.
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            constexpr float s = kBack * 1.525f;
            float u = t * 2;
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::Shake: {
            // Pins both ends to exactly 0, where the sine of a rounded 2 pi would leave a small
            // residue.
            if (t <= 0 || t >= 1) return 0;
            return static_cast<float>(std::sin(2 * std::numbers::pi * t));
        }
    }
    return t;
}
