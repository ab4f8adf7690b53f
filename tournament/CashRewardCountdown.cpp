/*
 * Runs a countdown as a task on its owner and controls it through a cancellation source, of which
 * there is at most one at a time.
 */
#include "tournament/CashRewardCountdown.h"

#include <utility>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/ui/Text.h"
#include "tournament/CashRewardText.h"

namespace {

Task<void> Count(int64_t seconds, WeakRef<Text> text, std::function<void()> end, CancellationToken token) {
    while (seconds > 0) {
        // Written before each wait: a span of 3 shows 3, 2 and 1, and then the end runs without a
        // zero being written.
        if (auto* label = text.Get()) label->text = CashRewardText::Countdown(seconds);
        try {
            co_await DelayRealtime(1, token);
        } catch (const TaskCanceledError&) {
            co_return;
        }
        seconds -= 1;
    }
    // A stop can arrive after the last wait is over. The end runs last because it may start this
    // same countdown again.
    if (token.IsCancellationRequested() || !end) co_return;
    end();
}

}  // namespace

void CashRewardCountdown::Start(Component& owner, int64_t seconds, WeakRef<Text> text, std::function<void()> end) {
    Stop();
    running.emplace();
    auto token = running->Token();
    FireAndForget(owner.StartTask([seconds, text = std::move(text), end = std::move(end), token] {
        return Count(seconds, text, end, token);
    }));
}

void CashRewardCountdown::Stop() {
    if (running) running->Cancel();
    running.reset();
}
