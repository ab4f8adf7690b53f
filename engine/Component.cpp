/*
 * Connects a component to its owner and scene: enabling and destroying are handed to the scene,
 * while cancellation tokens are made on first request.
 */
#include "engine/Component.h"

#include <stdexcept>
#include <string>

#include "engine/Console.h"
#include "engine/Scene.h"

void detail::WarnTaskRefused(const char* what) {
    Console::Warning(std::string(what) + " refused: its owner is not running (destroyed, disabled or hidden)");
}

// ConstructingOwner must name the owner before construction begins, otherwise this throws.
Component::Component() : gameObject(detail::ConstructingOwner()) {
    if (!gameObject) throw std::logic_error("a Component is created only through GameObject::AddComponent");
}

Component::~Component() = default;

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    gameObject->GetScene().Reconcile(*this);
}

// Reads what the callbacks have reached, not the `enabled` flag, so the two can differ.
bool Component::IsActiveAndEnabled() const { return enabledCalled; }

void Component::Destroy(Component* target, double delaySeconds) {
    if (target) target->gameObject->GetScene().ScheduleDestroy(*target, delaySeconds);
}

void Component::Destroy(GameObject* target, double delaySeconds) {
    if (target) target->Destroy(delaySeconds);
}

CancellationToken detail::LazyToken(std::optional<CancellationSource>& source, bool over) {
    if (!source) {
        source.emplace();
        // `over` counts only when the source is made here; without this, a token first requested
        // after the period ended would not report cancellation.
        if (over) source->Cancel();
    }
    return source->Token();
}

CancellationToken Component::LifetimeToken() { return detail::LazyToken(lifetime, dying); }

CancellationToken Component::EnabledToken() { return detail::LazyToken(enabledLifetime, !enabledCalled); }
