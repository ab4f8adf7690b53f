/*
 * Counts down by writing the time before each one-second wait and asking current() after it; zero
 * or fewer seconds return true at once.
 */
#include "luckywheel/RewardCountdown.h"

#include <chrono>

#include "economy/AdCountdown.h"
#include "engine/ui/Text.h"

namespace RewardCountdown {

Task<bool> Run(WeakRef<Text> text, int64_t seconds, std::function<bool()> current) {
    while (seconds > 0) {
        if (auto* shown = text.Get()) shown->text = AdCountdown::Text(std::chrono::seconds(seconds));
        co_await DelayRealtime(1);
        if (!current()) co_return false;
        seconds -= 1;
    }
    co_return true;
}

}  // namespace RewardCountdown
