/*
 * Runs an action after a wait, on a component that Ensure finds or creates. Delay starts
 * StartDelay there and returns the source that StopDelay cancels; AdScheduling wraps this, and a
 * random source, as plain functions.
 */
#include "economy/MonoBehavourHelper.h"

#include <random>
#include <utility>

#include "engine/Scene.h"

WeakRef<MonoBehavourHelper> MonoBehavourHelper::instance;

void MonoBehavourHelper::OnCreated() {
    if (instance && instance.Get() != this) {
        Destroy(&GetGameObject());
        // Leaves before registering, so the first instance stays the shared one.
        return;
    }
    instance = WeakRef(this);
    if (!GetGameObject().Parent()) GetGameObject().SetSurvivesSceneReset(true);
}

void MonoBehavourHelper::OnDestroyed() {
    // The test keeps a duplicate's destruction from clearing the reference to the live instance.
    if (instance.Get() == this) instance = nullptr;
}

Task<void> MonoBehavourHelper::StartDelay(std::optional<double> wait, std::function<void()> action, int repeat,
                                          CancellationToken token) {
    // The action runs once, after all the waits: a wait of 2 with repeat 3 runs it after about 6
    // s, and a repeat of 0 runs it at once. Cancelling during a wait skips it.
    for (int i = 0; i < repeat; ++i) {
        try {
            if (wait) {
                co_await DelayRealtime(*wait, token);
            } else {
                co_await NextFrame(token);
            }
        } catch (const TaskCanceledError&) {
            co_return;  // stopped
        }
    }
    if (action) action();
}

MonoBehavourHelper* MonoBehavourHelper::Ensure() {
    if (auto* live = instance.Get()) return live;
    auto* scene = Scene::Current();
    if (!scene) return nullptr;
    auto& object = scene->CreateObject("MonoBehavourHelper");
    object.AddComponent<MonoBehavourHelper>();
    return instance.Get();
}

std::shared_ptr<CancellationSource> MonoBehavourHelper::Delay(std::optional<double> wait, std::function<void()> action,
                                                              int repeat) {
    auto source = std::make_shared<CancellationSource>();
    auto* helper = Ensure();
    // The caller still gets a source that can be cancelled, but the action is dropped.
    if (!helper) return source;
    FireAndForget(helper->StartTask([helper, wait, action = std::move(action), repeat, token = source->Token()]() mutable {
        return helper->StartDelay(wait, std::move(action), repeat, token);
    }));
    return source;
}

void MonoBehavourHelper::StopDelay(const std::shared_ptr<CancellationSource>& delay) {
    if (delay) delay->Cancel();
}

namespace AdScheduling {

AdDelay HelperDelay() {
    return [](std::optional<double> wait, std::function<void()> action) {
        (void)MonoBehavourHelper::Delay(wait, std::move(action), 1);
    };
}

AdRandom UniformRandom() {
    // Copies of the returned function share this engine, so they continue one sequence instead of
    // repeating it. Callers must keep min no greater than max.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine](int min, int max) { return std::uniform_int_distribution<int>(min, max)(*engine); };
}

}  // namespace AdScheduling
