#pragma once
// The tournament's countdowns: whole seconds written into a label (days down to seconds) once a
// second of real time; when the span is zero or below, also at the start, the end runs. Starting
// it again stops the count before; the count belongs to the component that runs it and stops
// with it.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Cancellation.h"
#include "engine/WeakRef.h"

class Component;
class Text;

class CashRewardCountdown {
public:
    void Start(Component& owner, int64_t seconds, WeakRef<Text> text, std::function<void()> end);
    void Stop();

private:
    std::optional<CancellationSource> running;
};
