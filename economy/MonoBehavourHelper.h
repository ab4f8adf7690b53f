#pragma once
// The scene object that hosts the ads' delayed calls. There is one live instance: one created
// while another is live destroys itself, and the live one survives scene resets. The first
// delayed call makes it in the current scene when the scene holds none.
#include <functional>
#include <memory>
#include <optional>

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"

class MonoBehavourHelper : public Component {
public:
    static WeakRef<MonoBehavourHelper> instance;

    // Waits `repeat` times for `wait` seconds of real time (none: one frame), then runs `action`
    // when it is set.
    [[nodiscard]] Task<void> StartDelay(std::optional<double> wait, std::function<void()> action, int repeat,
                                        CancellationToken token);
    // Starts StartDelay on the instance; the source stops it. Without a scene nothing runs.
    static std::shared_ptr<CancellationSource> Delay(std::optional<double> wait, std::function<void()> action,
                                                     int repeat = 1);
    static void StopDelay(const std::shared_ptr<CancellationSource>& delay);
    // The live instance, made when there is none and a scene is current.
    static MonoBehavourHelper* Ensure();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

// How the ads schedule work: after `wait` seconds of real time, or on the next frame when none.
using AdDelay = std::function<void(std::optional<double> wait, std::function<void()> action)>;
// A whole number from `min` to `max`, both included, uniformly.
using AdRandom = std::function<int(int min, int max)>;

namespace AdScheduling {
[[nodiscard]] AdDelay HelperDelay();
[[nodiscard]] AdRandom UniformRandom();
}  // namespace AdScheduling
