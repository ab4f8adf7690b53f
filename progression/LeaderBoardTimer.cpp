/*
 * Counts down to a given end and writes the time left into a text. Setup settles on the current
 * time, cancels the countdown before it and starts a new Count loop with its own cancellation
 * token. The loop shares the remaining seconds with the object and clears the running source when
 * it reaches zero.
 */
#include "progression/LeaderBoardTimer.h"

#include <cstdio>
#include <exception>

#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

namespace {

std::string TwoDigits(int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
    return buffer;
}

}  // namespace

// Smallest unit first: 93784 seconds give "04:03:02:01", and a negative span counts as 0. Days are
// not wrapped, so 100 days print three digits.
std::string LeaderBoardTimer::FormatSpan(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return TwoDigits(seconds % 60) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds / 3600 % 24) + ":" +
           TwoDigits(seconds / 86400);
}

Task<void> LeaderBoardTimer::Setup(DateTime end) {
    auto self = WeakRef(this);
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    DateTime now = DateTime::UtcNow().ToLocalTime();
    if (nakama) {
        now = nakama->ServerTime.second.IsMinValue() ? now : nakama->ServerTime.second;
        try {
            auto asking = nakama->GetServerTime();
            now = (co_await std::move(asking)).second;
        } catch (const std::exception& error) {
            // The last reading (or the phone's clock) still gives a countdown close to the truth.
            GlobalLogger::LogWarning(std::string("LeaderBoardTimer : server time unavailable: ") + error.what());
        }
    }
    // The component may have been destroyed during the wait, so no member is touched before this
    // test.
    if (!self) co_return;
    serverTime = now;
    StopTimer();
    // Rounds up, so 0.2 seconds left still counts as 1 and zero is not shown early.
    remaining = std::chrono::ceil<std::chrono::seconds>(end.instant - serverTime.instant).count();
    if (remaining < 0) remaining = 0;
    running.emplace();
    auto token = running->Token();
    FireAndForget(StartTask([this, token] { return Count(token); }));
}

void LeaderBoardTimer::StopTimer() {
    // Cancelling comes before the reset so that the loop holding the token sees it. The remaining
    // seconds stay as they were.
    if (running) running->Cancel();
    running.reset();
}

Task<void> LeaderBoardTimer::Count(CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        if (remaining <= 0) {
            remaining = 0;
            Show(0);
            running.reset();
            co_return;
        }
        Show(remaining);
        try {
            co_await DelayRealtime(1, token);
        } catch (const TaskCanceledError&) {
            // Leaves the members alone, since a newer countdown may own them by now.
            co_return;
        }
        remaining -= 1;
    }
}

void LeaderBoardTimer::Show(int64_t seconds) {
    if (auto* text = timerText.Get()) text->text = GameExtensions::ToFixFarsi(FormatSpan(seconds));
}
