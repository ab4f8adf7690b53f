#pragma once
// The countdown the free-gem dialog and its home button show: the remaining time's hours within
// the day, minutes and seconds (whole days are not shown), written as a clock in Persian digits.
#include <chrono>
#include <string>

namespace AdCountdown {

struct Parts {
    int seconds = 0;
    int minutes = 0;
    int hours = 0;
    friend bool operator==(const Parts&, const Parts&) = default;
};

[[nodiscard]] Parts PartsOf(std::chrono::duration<double> remaining);
// The clock of the parts, hours first as it reads on screen ("02:03:00").
[[nodiscard]] std::string Text(const Parts& parts);
[[nodiscard]] std::string Text(std::chrono::duration<double> remaining);

}  // namespace AdCountdown
