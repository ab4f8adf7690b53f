#include "engine/Task.h"

#include "engine/Console.h"

namespace detail {

CancellationToken& CurrentTaskToken() {
    static CancellationToken token;
    return token;
}

void LogUnobservedTaskError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TaskCanceledError&) {
        // A cancelled wait is an expected ending, not an error.
    } catch (const std::exception& e) {
        Console::Write(ConsoleChannel::Exception, std::string("unhandled error in a task: ") + e.what());
    } catch (...) {
        Console::Write(ConsoleChannel::Exception, "unhandled error in a task: unknown exception");
    }
}

}  // namespace detail

CancellationToken CurrentTaskToken() { return detail::CurrentTaskToken(); }

Task<void> CompletedTask() {
    TaskCompletionSource<void> source;
    source.TrySetResult();
    return source.GetTask();
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            // Collected below, after every task is done.
        }
    }
    for (auto& task : tasks) {
        if (task.IsFaulted() || task.IsCanceled()) task.GetResult();  // rethrows the first failure
    }
}
