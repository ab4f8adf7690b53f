#pragma once
// Time sources for the main loop. SystemClock is the steady wall clock; VirtualClock only moves
// when told to, so tests run frames at exact times without waiting.
#include <memory>

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds, monotonic
    // Waits until Now() >= time: sleeps on a real clock, jumps on a virtual one.
    virtual void WaitUntil(double time) = 0;
    virtual bool IsVirtual() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double Now() const override;
    void WaitUntil(double time) override;
    bool IsVirtual() const override { return false; }

private:
    double origin;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 0) : now(start) {}
    double Now() const override { return now; }
    void WaitUntil(double time) override {
        if (time > now) now = time;
    }
    bool IsVirtual() const override { return true; }
    void Advance(double seconds) { now += seconds; }

private:
    double now;
};
