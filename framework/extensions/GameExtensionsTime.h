#pragma once
// GameExtensions: time-ago texts, Persian dates and timing. A date with separators
// ("1402/11/05") is one left-to-right run inside a right-to-left line.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace GameExtensions {

using TimePoint = std::chrono::system_clock::time_point;

// "لحظاتی پیش", "N دقیقه پیش", "N ساعت پیش", "N روز پیش" (N rounded up) or
// "بیش از یک ماه پیش".
[[nodiscard]] std::string ToBriefText(TimePoint time, TimePoint now = std::chrono::system_clock::now());

// The date in the Persian calendar at UTC+03:30, as year/month/day: "1402/11/05". Takes whole
// seconds, so any stored date (a record's default of year 1 included) converts without overflow.
[[nodiscard]] std::string ConvertToPersianDateTime(std::chrono::sys_seconds utc);

// The phone's wall clock, which decides when timed rewards are due; tests make it follow their
// virtual clock or set it wrong on purpose.
[[nodiscard]] std::function<TimePoint()>& PhoneClock();
[[nodiscard]] inline TimePoint PhoneNow() { return PhoneClock()(); }

// Runs the action and returns the milliseconds it took.
int64_t Benchmark(const std::function<void()>& action);
// Elapsed milliseconds rounded down to a multiple of 100, for timing logs.
[[nodiscard]] int64_t TrimmedElapsedMilliseconds(std::chrono::steady_clock::duration elapsed);

}  // namespace GameExtensions
