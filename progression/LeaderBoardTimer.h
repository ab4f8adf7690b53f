#pragma once
// The countdown to the end of a leaderboard's period: seconds, minutes, hours and days, worked
// out from the server's time and ticking once per real second. Shared by the screen's tabs.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/DateTime.h"

class Text;

class LeaderBoardTimer : public Component {
public:
    WeakRef<Text> timerText;  // editor-set
    DateTime serverTime = DateTime::MinValue();

    // Reads the server's time (the last reading when it cannot be asked) and counts down to
    // `end` from it; a running countdown is stopped first.
    [[nodiscard]] Task<void> Setup(DateTime end);
    void StopTimer();
    // Seconds left at the last tick; 0 once the end has passed.
    [[nodiscard]] int64_t Remaining() const { return remaining; }
    [[nodiscard]] bool Running() const { return running.has_value(); }

    // "{0:00}:{1:00}:{2:00}:{3:00}" with the span's seconds, minutes, hours and whole days.
    [[nodiscard]] static std::string FormatSpan(int64_t seconds);

private:
    [[nodiscard]] Task<void> Count(CancellationToken token);
    void Show(int64_t seconds);

    int64_t remaining = 0;
    std::optional<CancellationSource> running;
};
