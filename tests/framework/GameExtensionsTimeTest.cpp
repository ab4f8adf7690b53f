/*
 * Checks relative "time ago" texts, conversion to Persian calendar dates and the trimming of
 * elapsed milliseconds. The times are passed in as arguments, so no result depends on the
 * machine's clock or on when the tests run.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "framework/extensions/GameExtensionsTime.h"

namespace {

using namespace std::chrono;

sys_seconds Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm};
}

// The unit is chosen first and the count then rounded up, so 61 seconds read as 2 minutes and 3599
// seconds as 60 minutes, not 1 hour. Anything under a minute, including a time in the future, gets
// the "moments ago" text.
TEST(GameExtensionsTime, BriefTextBoundaries) {
    struct Case {
        const char* name;
        seconds ago;
        std::string text;
    };
    const Case cases[] = {
        {"in the future", seconds{-30}, "لحظاتی پیش"},
        {"just now", seconds{0}, "لحظاتی پیش"},
        {"59 seconds", seconds{59}, "لحظاتی پیش"},
        {"one minute", seconds{60}, "1 دقیقه پیش"},
        {"one minute and one second rounds up", seconds{61}, "2 دقیقه پیش"},
        {"just under an hour", seconds{3599}, "60 دقیقه پیش"},
        {"one hour", hours{1}, "1 ساعت پیش"},
        {"one hour and a bit", hours{1} + seconds{1}, "2 ساعت پیش"},
        {"one day", days{1}, "1 روز پیش"},
        {"29 days and a bit", days{29} + seconds{1}, "30 روز پیش"},
        {"thirty days", days{30}, "بیش از یک ماه پیش"},
    };
    const auto now = system_clock::time_point{Utc(2024, 5, 1, 12)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameExtensions::ToBriefText(now - c.ago, now), c.text);
    }
}

// The local day begins at 20:30 UTC, an offset of 3:30, so one minute separates 11/04 from 11/05.
// The other present-day cases use noon to stay clear of that border. The year 2600 needs time
// points in seconds, since 64-bit nanoseconds end in 2262.
TEST(GameExtensionsTime, PersianDates) {
    struct Case {
        const char* name;
        sys_seconds utc;
        std::string date;
    };
    const Case cases[] = {
        {"a winter day", Utc(2024, 1, 25, 12), "1402/11/05"},
        {"new year of a year after a leap year", Utc(2024, 3, 20, 12), "1403/01/01"},
        {"last day of a leap year", Utc(2025, 3, 20, 12), "1403/12/30"},
        {"new year after it", Utc(2025, 3, 21, 12), "1404/01/01"},
        {"last day of the first half", Utc(2024, 9, 21, 12), "1403/06/31"},
        {"first day of the seventh month", Utc(2024, 9, 22, 12), "1403/07/01"},
        {"before 20:30 UTC is still the same local day", Utc(2024, 1, 24, 20, 29), "1402/11/04"},
        {"from 20:30 UTC it is the next local day", Utc(2024, 1, 24, 20, 30), "1402/11/05"},
        {"the unix epoch", Utc(1970, 1, 1), "1348/10/11"},
        {"far beyond what a nanosecond clock holds", Utc(2600, 3, 21, 12), "1979/01/01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameExtensions::ConvertToPersianDateTime(c.utc), c.date);
    }
}

// Cuts down to whole hundreds and does not round: 1299 gives 1200, and 99 gives 0.
TEST(GameExtensionsTime, TrimmedElapsedMilliseconds) {
    EXPECT_EQ(GameExtensions::TrimmedElapsedMilliseconds(milliseconds{0}), 0);
    EXPECT_EQ(GameExtensions::TrimmedElapsedMilliseconds(milliseconds{99}), 0);
    EXPECT_EQ(GameExtensions::TrimmedElapsedMilliseconds(milliseconds{1299}), 1200);
}

}  // namespace
