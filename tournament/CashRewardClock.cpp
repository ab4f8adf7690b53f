/*
 * Keeps one replaceable clock function, returned by reference so that an assignment affects every
 * later reading.
 */
#include "tournament/CashRewardClock.h"

#include <chrono>

std::function<int64_t()>& CashRewardClock() {
    static std::function<int64_t()> clock = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    return clock;
}
