#pragma once
// A behaviour attached to a GameObject. Subclasses override the lifecycle callbacks they need;
// the order in which the engine calls them is documented in GameObject.h.
#include <cstddef>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Cancellation.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"

class GameObject;
class Scene;

namespace detail {
void WarnTaskRefused(const char* what);
// The token of a source made on first use; a source made after its period is over starts
// cancelled.
CancellationToken LazyToken(std::optional<CancellationSource>& source, bool over);

// Starts `factory()` as a task owned by `source` (made on first use). Once the owner's period is
// over it is refused: logged, and a cancelled task handed back without running the factory.
template <typename F>
auto StartOwnedBy(std::optional<CancellationSource>& source, bool over, const char* what, F&& factory) {
    using TaskType = std::invoke_result_t<F&>;
    if (over) {
        WarnTaskRefused(what);
        TaskCompletionSource<typename TaskType::value_type> refused;
        refused.TrySetCanceled();
        return refused.GetTask();
    }
    return StartOwned(LazyToken(source, false), std::forward<F>(factory));
}
}  // namespace detail

class Component : public WeakReferable {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The object this component is attached to (valid for the component's whole life, in its
    // constructor too).
    GameObject& GetGameObject() const { return *gameObject; }

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy: what the every-frame callback needs.
    bool IsActiveAndEnabled() const;
    // Destroy has been asked for (it takes effect at the end of the frame).
    bool IsDestroying() const { return destroying; }

    template <typename T>
    T* GetComponent() const;

    // Deferred: the component (or object) goes at the end of this frame, or `delaySeconds` of
    // game time later. Null is ignored.
    static void Destroy(Component* target, double delaySeconds = 0);
    static void Destroy(GameObject* target, double delaySeconds = 0);

    // Cancelled when the component is destroyed (alone or with its object).
    CancellationToken LifetimeToken();
    // Cancelled the next time the component stops being active and enabled; a routine that must
    // stop when its object is hidden takes this one.
    CancellationToken EnabledToken();

    // Runs `factory()` (a function returning Task<T>) as a task owned by this component: once the
    // component is destroyed the task, and every task it started, is dropped and never resumed.
    // Refused (with a warning and a cancelled task) once its teardown has begun.
    template <typename F>
    auto StartTask(F&& factory);
    // The same, owned by the component's enabled period: dropped when it is disabled or hidden.
    // Refused while the component is not active and enabled.
    template <typename F>
    auto StartRoutine(F&& factory);

protected:
    Component();

    // Lifecycle callbacks (see GameObject.h for when each one runs).
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool created = false;         // OnCreated has run
    bool enabledCalled = false;   // OnEnabled has run and OnDisabled not yet
    bool started = false;         // OnStart has run
    bool destroying = false;      // Destroy asked for
    bool dying = false;           // being torn down now
    bool destroyedCalled = false; // OnDestroyed has run
    size_t updateIndex = std::numeric_limits<size_t>::max();
    std::optional<CancellationSource> lifetime;
    std::optional<CancellationSource> enabledLifetime;
    std::vector<uint64_t> destroyTimers;
};

template <typename F>
auto Component::StartTask(F&& factory) {
    return detail::StartOwnedBy(lifetime, dying, "Component::StartTask", std::forward<F>(factory));
}

template <typename F>
auto Component::StartRoutine(F&& factory) {
    return detail::StartOwnedBy(enabledLifetime, dying || !enabledCalled, "Component::StartRoutine",
                                std::forward<F>(factory));
}

// GameObject.h completes what the templates above need (GetComponent).
#include "engine/GameObject.h"  // IWYU pragma: export
