#pragma once
// Raises one of the broker's events, only when the broker is there and the event has listeners.
#include <memory>
#include <utility>

#include "framework/core/EventBroker.h"

template <typename Event, typename... Args>
void RaiseEvent(const std::shared_ptr<EventBroker>& broker, Event EventBroker::*event, Args&&... args) {
    if (!broker) return;
    auto& slot = broker.get()->*event;
    if (slot.HasListeners()) slot.Raise(std::forward<Args>(args)...);
}
