// The period countdown on the virtual clock, from the server's time: seconds, minutes, hours and
// days, a tick per real second, "00:00:00:00" at the end and for an end already past, and a stop.
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/ui/Ui.h"
#include "progression/LeaderBoardTimer.h"
#include "tests/progression/LeaderboardWorld.h"

namespace {

using namespace std::chrono;

// Builds a bare LeaderBoardTimer on an unrendered stage and checks the text it writes. CountTo
// awaits Setup with an end measured from the boards' clock; after that the driver's steps move the
// countdown. Shown returns the label's text as stored, so expected strings, written with Latin
// digits, go through the same ToFixFarsi conversion before they are compared.
struct LeaderBoardTimerTest : ::testing::Test {
    LeaderBoardTimerTest() : world(TestServerLeaderboardsOptions{}, SceneDriver::Options{.render = false}) {
        Ui stage(world.driver.Stage());
        Ui ui = stage.Child("Timer");
        timer = &ui.Add<LeaderBoardTimer>();
        timer->timerText = WeakRef(&ui.Child("Text").Label("", "Amount"));
    }
    // Sets the countdown up to `span` after the server's time.
    void CountTo(seconds span) {
        world.Await(timer->Setup(DateTime::FromTimePoint(world.boards.Now() + span).ToLocalTime()));
    }
    std::string Shown() const { return timer->timerText->text; }
    static std::string Farsi(const char* text) { return GameExtensions::ToFixFarsi(text); }

    LeaderboardWorld world;
    LeaderBoardTimer* timer = nullptr;
};

TEST_F(LeaderBoardTimerTest, TheSpanShowsSecondsMinutesHoursAndDays) {
    struct Case {
        const char* name;
        seconds span;
        const char* shown;
    };
    // Fields run from seconds to days, so 3 d 4 h 5 min 6 s reads 06:05:04:03. Days have no upper
    // limit and may take three digits, and a negative span shows as zero.
    const Case cases[] = {
        {"3 d 4 h 5 min 6 s", days{3} + hours{4} + minutes{5} + seconds{6}, "06:05:04:03"},
        {"120 days", days{120}, "00:00:00:120"},
        {"one second", seconds{1}, "01:00:00:00"},
        {"an end already past", seconds{-90}, "00:00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountTo(c.span);
        EXPECT_EQ(Shown(), Farsi(c.shown));
    }
    EXPECT_EQ(LeaderBoardTimer::FormatSpan(59 + 59 * 60 + 23 * 3600 + 9 * 86400), "59:59:23:09");
}

TEST_F(LeaderBoardTimerTest, ItTicksEveryRealSecondAndStopsAtTheEnd) {
    CountTo(days{3} + hours{4} + minutes{5} + seconds{6});
    // The extra hundredth carries the step past the one-second tick, from 06 to 05.
    world.driver.Step(1.01);
    EXPECT_EQ(Shown(), Farsi("05:05:04:03"));
    world.driver.Loop().SetTimeScale(0);  // a paused game keeps counting
    world.driver.Step(2.01);
    EXPECT_EQ(Shown(), Farsi("03:05:04:03"));
    world.driver.Loop().SetTimeScale(1);

    // Setting up again while a countdown runs replaces it; two ticks later it has ended by itself
    // and the text stays at zero.
    CountTo(seconds{2});
    world.driver.Step(2.01);
    EXPECT_EQ(Shown(), Farsi("00:00:00:00"));
    EXPECT_FALSE(timer->Running());
    world.driver.Step(3);
    EXPECT_EQ(Shown(), Farsi("00:00:00:00"));

    CountTo(minutes{1});
    timer->StopTimer();
    world.driver.Step(2.01);
    EXPECT_EQ(Shown(), Farsi("00:01:00:00"));
}

TEST_F(LeaderBoardTimerTest, TheServersTimeIsReadAtEachSetUp) {
    // With the clock moved on five hours, a time read before the move would show 00:02:05:00.
    world.boards.SetTime(world.boards.Now() + hours{5});
    const auto end = DateTime::FromTimePoint(world.boards.Now() + minutes{2});
    world.Await(timer->Setup(end));
    EXPECT_EQ(timer->serverTime.ToUnixSeconds(), DateTime::FromTimePoint(world.boards.Now()).ToUnixSeconds());
    EXPECT_EQ(Shown(), Farsi("00:02:00:00"));
}

}  // namespace
