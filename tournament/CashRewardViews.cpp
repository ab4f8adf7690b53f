#include "tournament/CashRewardViews.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CashRewardViews {

namespace {

// Equal as the slider's maximum and a key count compare: within a relative 1e-6, and at least
// eight times the smallest positive float.
bool NearlyEqual(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::epsilon());
    return std::abs(a - b) < tolerance;
}

}  // namespace

void ShowKeys(const WeakRef<Slider>& slider, Tween& tween, int32_t needed, int32_t keys) {
    tween.Kill();
    auto* bar = slider.Get();
    if (!bar) return;
    const auto target = static_cast<float>(keys);
    if (NearlyEqual(bar->MaxValue(), static_cast<float>(needed))) {
        WeakRef<Slider> weak(bar);
        tween = Tween::Float(bar, bar->Value(), target, kSliderSeconds, [weak](float value) {
            if (auto* s = weak.Get()) s->SetValue(value);
        });
    } else {
        bar->SetMaxValue(static_cast<float>(needed));
        bar->SetValue(target);
    }
}

}  // namespace CashRewardViews
