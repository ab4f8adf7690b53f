#pragma once
// The countdown the wheel's screens and cards run: the remaining seconds written into a text as
// the clock of the hours within the day, minutes and seconds in Persian digits, one second of
// real time a step.
#include <cstdint>
#include <functional>

#include "engine/Task.h"
#include "engine/WeakRef.h"

class Text;

namespace RewardCountdown {

// Counts `seconds` down into `text` while `current()` holds (a newer countdown or the owner's
// end stops it): true when it reached zero, false when it was stopped.
[[nodiscard]] Task<bool> Run(WeakRef<Text> text, int64_t seconds, std::function<bool()> current);

}  // namespace RewardCountdown
