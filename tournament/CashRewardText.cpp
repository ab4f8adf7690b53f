/*
 * Turns counts, amounts and time spans into display strings. The functions keep no state; three of
 * them finish through ToFixFarsi, while QuestCrc returns a plain number and WithGoal leaves its
 * text unshaped for its caller.
 */
#include "tournament/CashRewardText.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "framework/extensions/GameExtensionsText.h"

namespace CashRewardText {

std::string Fraction(int64_t first, int64_t second) {
    return GameExtensions::ToFixFarsi(std::to_string(first) + "/" + std::to_string(second));
}

std::string Times(int64_t amount) { return GameExtensions::ToFixFarsi("X" + std::to_string(amount)); }

int32_t QuestCrc(int32_t amount, int32_t stage, int32_t multiplier) {
    // The three come from the server: their product is kept from wrapping round.
    const long double product = static_cast<long double>(amount) * stage * multiplier;
    // Clamping comes before the cast, because converting an out-of-range floating value to int32_t
    // is undefined: 50000 × 3 × 20000 is 3000000000 and comes back as 2147483647.
    const auto low = static_cast<long double>(std::numeric_limits<int32_t>::min());
    const auto high = static_cast<long double>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::clamp(product, low, high));
}

std::string WithGoal(std::string_view format, int32_t goal) {
    std::string text(format);
    const std::string goalText = std::to_string(goal);
    // The search resumes behind the inserted digits, so each placeholder is replaced once.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + goalText.size())) {
        text.replace(at, 3, goalText);
    }
    return text;
}

std::string Countdown(int64_t seconds) {
    // Written largest unit first, so that the digits read from days to seconds left to right.
    if (seconds < 0) seconds = 0;
    char text[48];
    // 93784 seconds give 01:02:03:04. Days are not wrapped, so 100 or more simply take more
    // digits.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(seconds / 86400),
                  static_cast<long long>(seconds / 3600 % 24), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return GameExtensions::ToFixFarsi(text);
}

}  // namespace CashRewardText
