#pragma once
// How the kit writes numbers: amounts grouped by thousands ("12,500"), short amounts for badges
// ("12.5K", "3M") and countdowns ("1:05:09", "04:59"). The labels show the digits in Persian.
#include <string>

namespace KitFormat {
[[nodiscard]] std::string Grouped(long long amount);
[[nodiscard]] std::string Short(long long amount);
// Whole seconds, never negative; hours only when there are any.
[[nodiscard]] std::string Countdown(double seconds);
}  // namespace KitFormat
