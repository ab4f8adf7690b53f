#pragma once
// Runs one of the facade's own tasks from work that holds the facade weakly: the facade is held
// only while the task is started, so a reset of the services during the wait drops it and the
// task ends with the facade's own cancellation. Gone before the start: TaskCanceledError.
#include <memory>
#include <utility>

#include "engine/Task.h"

class NakamaManager;

template <typename Start>
auto RunOnFacade(std::weak_ptr<NakamaManager> facade, Start start) -> decltype(start(std::declval<NakamaManager&>())) {
    auto self = facade.lock();
    if (!self) throw TaskCanceledError();
    auto running = start(*self);
    self.reset();
    co_return co_await std::move(running);
}
