#pragma once
// The tournament's texts made from numbers, each ready for a right-to-left label (Persian digits).
#include <cstdint>
#include <string>
#include <string_view>

namespace CashRewardText {

// "{0}/{1}" with the two counts in this order.
[[nodiscard]] std::string Fraction(int64_t first, int64_t second);
// "X{0}": a reward's amount.
[[nodiscard]] std::string Times(int64_t amount);
// A quest's CRC as shown: base × stage × multiplier, held within 32 bits.
[[nodiscard]] int32_t QuestCrc(int32_t amount, int32_t stage, int32_t multiplier);
// The quest info's format with its "{0}" replaced by the goal (logical order, Latin digits).
[[nodiscard]] std::string WithGoal(std::string_view format, int32_t goal);
// The countdown of a span in seconds, two digits each: days, hours, minutes and seconds, so
// that it reads from the largest unit to the smallest left to right.
[[nodiscard]] std::string Countdown(int64_t seconds);

}  // namespace CashRewardText
