#pragma once
// The phone's wall clock as the tournament reads it, Unix seconds. Tests make it follow their
// virtual clock.
#include <cstdint>
#include <functional>

[[nodiscard]] std::function<int64_t()>& CashRewardClock();
[[nodiscard]] inline int64_t CashRewardUnixNow() { return CashRewardClock()(); }
