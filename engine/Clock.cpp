/*
 * Measures seconds since the clock was constructed, on a steady source that changes to the system
 * date do not move.
 */
#include "engine/Clock.h"

#include <chrono>
#include <thread>

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SystemClock::SystemClock() : origin(SteadySeconds()) {}

double SystemClock::Now() const { return SteadySeconds() - origin; }

void SystemClock::WaitUntil(double time) {
    double left = time - Now();
    // A time already past returns without sleeping.
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}
