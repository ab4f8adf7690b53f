#pragma once
// Measures time on the main loop's clock, so a virtual clock in tests measures exactly what the
// test advances.
#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/MainLoop.h"

class Stopwatch {
public:
    void Restart() {
        start = Now();
        running = true;
        stopped = 0;
    }
    void Stop() {
        if (!running) return;
        stopped = Now() - start;
        running = false;
    }
    [[nodiscard]] std::chrono::steady_clock::duration Elapsed() const {
        const double seconds = running ? Now() - start : stopped;
        // Whole microseconds: a clock that moved by 2.001 s reads 2001 ms, not 2000.999….
        return std::chrono::microseconds(std::llround(seconds * 1e6));
    }
    [[nodiscard]] int64_t ElapsedMilliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Elapsed()).count();
    }

private:
    static double Now() {
        auto* loop = MainLoop::Current();
        return loop ? loop->GetClock().Now() : 0;
    }
    double start = 0;
    double stopped = 0;
    bool running = false;
};
