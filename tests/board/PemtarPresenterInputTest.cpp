// Playing on the board with the finger: taps on line targets, drags from dot to dot, the
// arming of a turn on the phone and in a match, and the turn's clocks, fold and end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/DotPresenter.h"
#include "engine/input/Input.h"
#include "support/BoardAudio.h"
#include "support/BoardViewWorld.h"

namespace {

// Sends touches through the input system to a two-seat board and collects what the board answers.
// A test first arms a turn with ArmOffline or ArmOnline, which hand the board the callback from
// Recorder(), then taps, drags or steps the clock, and reads the answers from picks. One wait
// gives at most one answer, so a test that wants another has to arm again. Sounds are counted
// through the audio object on the same loop.
constexpr PlayerID kRed = PlayerID::Player_One;
constexpr PlayerID kBlue = PlayerID::Player_Two;
// In seconds. The half-time tick falls at 7.5 s, so the tests step to points just before and after
// 7.5 and 15.
constexpr float kTurn = 15;

LineModel H(int x, int y) { return {true, x, y}; }
LineModel V(int x, int y) { return {false, x, y}; }

// One answer from the board; line is empty when the turn ran out of time.
struct Done {
    PlayerID seat;
    DoneActionType type;
    std::optional<LineModel> line;
};

// Every line of the 8 x 8 board's 9 x 9 dots.
std::vector<LineModel> AllLines() {
    // The limits on x and y drop lines that would end past the last dot, leaving 8 * 9 horizontal
    // and 9 * 8 vertical ones, 144 in all.
    std::vector<LineModel> lines;
    for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) {
            if (x < 8) lines.push_back(H(x, y));
            if (y < 8) lines.push_back(V(x, y));
        }
    }
    return lines;
}

class BoardInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build(2);
        world.Frame();
    }
    PemtarPresenter& Board() { return *world.board; }

    // Touches arrive in screen coordinates, so tests name points in the world and let the board's
    // own camera convert them.
    Vector2 Screen(const Vector3& point) const {
        const Vector3 s = world.camera->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    Vector3 Dot(int x, int y) const { return world.board->DotPosition(x, y); }
    Vector3 Between(const Vector3& a, const Vector3& b) const { return (a + b) * 0.5f; }
    void Push(TouchPhase phase, const Vector3& world_point) {
        const Vector2 s = Screen(world_point);
        // The same pointer id in each event makes Began, Moved and Ended one finger. The frame
        // after it lets the board react before the next event comes.
        input.PushEvent(PointerEvent{PointerSource::Touch, 7, phase, s.x, s.y});
        world.Frame();
    }
    void Tap(const Vector3& point) {
        Push(TouchPhase::Began, point);
        Push(TouchPhase::Ended, point);
    }
    void Drag(const Vector3& from, const Vector3& to) {
        Push(TouchPhase::Began, from);
        Push(TouchPhase::Moved, to);
        Push(TouchPhase::Ended, to);
    }
    // Arms a turn on the phone for `seat` with every line free except `drawn`.
    void ArmOffline(PlayerID seat, const std::vector<LineModel>& drawn = {}) {
        // The drawn lines are just left out of the free list; nothing is drawn on the board. A
        // test that needs their views calls OnSelectLine as well.
        std::vector<LineModel> free;
        for (const auto& line : AllLines()) {
            bool isDrawn = false;
            for (const auto& d : drawn) isDrawn = isDrawn || d.SamePlace(line);
            if (!isDrawn) free.push_back(line);
        }
        Board().OnWaitForSelectOffline(seat, Recorder(), free, kTurn);
    }
    // `seat` is the one whose turn it is, `own` the one this phone plays. The wait gets the grids
    // with the taken lines marked, where the offline wait gets a list of the free ones.
    void ArmOnline(PlayerID seat, PlayerID own, const std::vector<LineModel>& drawn = {}) {
        LineDataGrid horizontal(8, std::vector<LineData>(9)), vertical(9, std::vector<LineData>(8));
        for (const auto& d : drawn) (d.horizontal ? horizontal : vertical)[d.x][d.y].is_connected = true;
        Board().OnWaitForSelectOnline(seat, own, Recorder(), horizontal, vertical, kTurn);
    }
    // The callback writes into this fixture, so answers from successive waits collect in one list,
    // in order.
    PemtarPresenter::DoneAction Recorder() {
        return [this](PlayerID seat, DoneActionType type, std::optional<LineModel> line) {
            picks.push_back({seat, type, line});
        };
    }
    // Counts from the start of the test and not from the last wait: an unchanged number after a
    // second turn means that turn was silent.
    int Ticks() const { return audio.Plays("TICTIC"); }

    AssetCatalogue sounds{AssetCatalogue::DefaultRoot()};
    BoardViewWorld world;
    // Members are built in this order: input and audio both use world.loop, and audio uses sounds,
    // so those two come first.
    InputSystem input{&world.loop};
    BoardAudio audio{sounds, world.loop};
    std::vector<Done> picks;
};

TEST_F(BoardInputTest, TapsOnThePhoneHandOnAFreeLineOnceAndWiggleADrawnOne) {
    Board().OnSelectLine(kRed, H(2, 3));
    // Lets the line finish growing; otherwise IsTweening below could be true from the growth and
    // say nothing about the wiggle.
    world.Step(0.5);
    ArmOffline(kRed, {H(2, 3)});

    // The point between two dots falls on the line's touch target, clear of the dots, where a
    // press would start a drag.
    Tap(Between(Dot(2, 3), Dot(3, 3)));
    EXPECT_TRUE(picks.empty()) << "a drawn line is refused";
    EXPECT_TRUE(world.console.Contains("OnWaitForSelectOffline does not contain in empty lines"));
    EXPECT_TRUE(Board().LineView(true, 2, 3)->IsTweening()) << "the drawn line wiggles";

    Tap(Between(Dot(4, 4), Dot(4, 5)));
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].seat, kRed);
    EXPECT_EQ(picks[0].type, DoneActionType::Clicked);
    EXPECT_EQ(picks[0].line, V(4, 4));
    EXPECT_FALSE(Board().waitSelectAction) << "the wait is answered";

    // This line is free too, so it is ignored because the wait was answered and not because of the
    // line.
    Tap(Between(Dot(0, 0), Dot(1, 0)));
    EXPECT_EQ(picks.size(), 1u) << "a second tap in the same turn is ignored";
}

TEST_F(BoardInputTest, DragsPickTheLineTowardTheNeighbourTheFingerPointsAt) {
    struct Case {
        const char* name;
        std::pair<int, int> from;
        Vector3 offset;  // from the start dot, in cells
        std::optional<LineModel> picked;
        bool bottomLeft;  // after the drag (starts true; unchanged when nothing is picked)
    };
    // A line is named by its left or lower dot. From (4, 4), an offset of (-0.9, 0.4) goes left,
    // since 0.9 is larger than 0.4, and picks H(3, 4). That drag starts at the line's right end,
    // so bottomLeft turns false; going right or up leaves it true.
    const std::vector<Case> cases{
        {"down", {3, 5}, {0, -1, 0}, V(3, 4), false},
        {"right", {2, 6}, {1, 0, 0}, H(2, 6), true},
        {"diagonal, the larger component wins", {4, 4}, {-0.9f, 0.4f, 0}, H(3, 4), false},
        {"equal components go up or down", {4, 4}, {0.5f, 0.5f, 0}, V(4, 4), true},
        {"left from column 0 is blocked", {0, 3}, {-1, 0, 0}, std::nullopt, true},
        {"down from row 0 is blocked", {5, 0}, {0, -1, 0}, std::nullopt, true},
        {"up from the top row is blocked", {5, 8}, {0, 1, 0}, std::nullopt, true},
        {"a press on the centre picks the line above", {6, 2}, {0, 0, 0}, V(6, 2), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picks.clear();
        // Reset for each case because a drag left or down clears it, and armed again because a
        // picked line uses up the wait.
        Board().bottomLeft = true;
        ArmOffline(kRed);
        const Vector3 start = Dot(c.from.first, c.from.second);
        Drag(start, start + c.offset * Board().lineRendererRadius);
        EXPECT_FALSE(Board().isDrawing);
        if (c.picked) {
            ASSERT_EQ(picks.size(), 1u);
            EXPECT_EQ(picks[0].line, c.picked);
        } else {
            EXPECT_TRUE(picks.empty());
            EXPECT_FALSE(Board().lineRenderer->IsEnabled()) << "no drag line toward a blocked side";
        }
        EXPECT_EQ(Board().bottomLeft, c.bottomLeft);
    }
}

TEST_F(BoardInputTest, ADragTowardADrawnSideShowsNothingAndAPressOnTheCentreBelowADrawnLineIsRefused) {
    Board().OnSelectLine(kRed, H(3, 3));
    Board().OnSelectLine(kBlue, V(5, 5));
    world.Step(0.5);
    // The two lines are both on the board and missing from the free list, as in a real game.
    ArmOffline(kRed, {H(3, 3), V(5, 5)});
    Drag(Dot(4, 3), Dot(3, 3));
    EXPECT_TRUE(picks.empty()) << "the dot already has its left side";
    // The Up test needs d.y > 0: the finger exactly on the centre reaches the drawn line.
    Drag(Dot(5, 5), Dot(5, 5));
    EXPECT_TRUE(picks.empty());
    // The wiggle shows that the press reached the line and was refused there, which an ignored
    // press would not show.
    EXPECT_TRUE(Board().LineView(false, 5, 5)->IsTweening());
}

TEST_F(BoardInputTest, ADragDuringATurnThePhoneDoesNotPlayLeavesTheLineDirection) {
    ArmOffline(kRed);
    Tap(Between(Dot(0, 0), Dot(1, 0)));  // the person's turn is answered; a bot plays next
    ASSERT_EQ(picks.size(), 1u);
    ASSERT_TRUE(Board().bottomLeft);
    // A drag to the left, which in an open turn would clear bottomLeft.
    Drag(Dot(3, 3), Dot(2, 3));
    EXPECT_EQ(picks.size(), 1u);
    EXPECT_TRUE(Board().bottomLeft) << "the bot's line keeps growing from where it would";
}

TEST_F(BoardInputTest, InputOffFreezesADragUntilItReturns) {
    ArmOffline(kRed);
    Push(TouchPhase::Began, Dot(2, 2));
    Push(TouchPhase::Moved, Dot(3, 2));
    ASSERT_TRUE(Board().isDrawing);
    // Point 1 is the end that follows the finger; it is kept to show that later moves do not reach
    // it.
    const Vector3 shown = Board().lineRenderer->GetPosition(1);
    Board().IsInputEnabled = false;
    Push(TouchPhase::Moved, Dot(2, 3));
    // The release is lost as well, so nothing ends the drag while input is off.
    Push(TouchPhase::Ended, Dot(2, 3));
    EXPECT_TRUE(Board().isDrawing) << "the drag is frozen";
    EXPECT_EQ(Board().lineRenderer->GetPosition(1), shown);
    EXPECT_TRUE(picks.empty());
}

TEST_F(BoardInputTest, OnlineOwnTurnHandsOnOneFreeLinePerWait) {
    Board().OnSelectLine(kBlue, H(1, 1));
    world.Step(0.5);
    ArmOnline(kRed, kRed, {H(1, 1)});
    Tap(Between(Dot(1, 1), Dot(2, 1)));
    EXPECT_TRUE(picks.empty()) << "connected in the wait: nothing is sent";
    EXPECT_TRUE(world.console.Contains("The selected is connected Do not send it to server"));

    Tap(Between(Dot(4, 4), Dot(5, 4)));
    // The second tap comes before any new wait, so the board itself has to hold back the second
    // move.
    Tap(Between(Dot(6, 6), Dot(6, 7)));
    ASSERT_EQ(picks.size(), 1u) << "two quick taps send one move";
    EXPECT_EQ(picks[0].line, H(4, 4));
    EXPECT_TRUE(world.console.Contains("the pick is dropped"));

    // The new wait reports H(4, 4) as taken. V(6, 6), dropped a moment ago, was free all along and
    // now goes through.
    ArmOnline(kRed, kRed, {H(1, 1), H(4, 4)});
    Tap(Between(Dot(6, 6), Dot(6, 7)));
    EXPECT_EQ(picks.size(), 2u) << "the next wait takes a line again";
}

TEST_F(BoardInputTest, OnlineOtherSeatsTurnHandsNothingOnAndAllowsNoDrag) {
    ArmOnline(kBlue, kRed);
    Tap(Between(Dot(4, 4), Dot(5, 4)));
    Drag(Dot(2, 2), Dot(3, 2));
    EXPECT_TRUE(picks.empty());
    EXPECT_FALSE(Board().isDrawing);
}

TEST_F(BoardInputTest, OfflineClockTicksAtHalfTimeForTheOwnSeatOnlyAndEndsTheTurn) {
    ArmOffline(kRed);
    // 7.4 s is just short of half time, 7.6 s just past it, and the last step reaches 15.1 s, past
    // the end of the turn.
    world.Step(7.4);
    EXPECT_EQ(Ticks(), 0);
    world.Step(0.2);
    EXPECT_EQ(Ticks(), 1) << "seat 1 is the own seat on the phone";
    world.Step(7.5);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].seat, kRed);
    EXPECT_EQ(picks[0].type, DoneActionType::TimerFinished);
    EXPECT_FALSE(picks[0].line);
    EXPECT_FALSE(audio.IsPlaying(PemtarPresenter::TickSound));

    // Arming starts a new clock for the other seat, whose time-out is reported under that seat.
    ArmOffline(kBlue);
    world.Step(15.1);
    EXPECT_EQ(Ticks(), 1) << "another seat's turn does not tick";
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1].seat, kBlue) << "but it still ends at 15 s";
}

TEST_F(BoardInputTest, APickAtFiveSecondsSilencesTheTickAndTheTimeOut) {
    ArmOffline(kRed);
    world.Step(5);
    Tap(Between(Dot(4, 4), Dot(5, 4)));
    // 5 + 11 = 16 s takes the clock past both 7.5 and 15, so a timer that survived the pick would
    // have fired.
    world.Step(11);
    EXPECT_EQ(Ticks(), 0);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].type, DoneActionType::Clicked);
}

TEST_F(BoardInputTest, OnlineClockTicksOnlyOnTheOwnTurnAndTheNextWaitCancelsIt) {
    ArmOnline(kBlue, kRed);
    world.Step(8);
    EXPECT_EQ(Ticks(), 0);
    ArmOnline(kRed, kRed);
    world.Step(5);
    ArmOnline(kBlue, kRed);  // the server moved on before half time
    // Were the earlier clock still running, it would tick 2.5 s into this step: 5 + 2.5 = 7.5.
    world.Step(8);
    EXPECT_EQ(Ticks(), 0);
    ArmOnline(kRed, kRed);
    world.Step(7.6);
    EXPECT_EQ(Ticks(), 1);
}

TEST_F(BoardInputTest, AFoldDisarmsThePickAndCancelsTheTick) {
    ArmOnline(kRed, kRed);
    world.Step(3);
    // The fold comes from the other seat, yet it disarms the wait of the seat whose turn it is. 3
    // + 5 = 8 s then passes half time without a tick.
    Board().OnShowFold(kBlue);
    world.Step(5);
    EXPECT_EQ(Ticks(), 0);
    Tap(Between(Dot(4, 4), Dot(5, 4)));
    EXPECT_TRUE(picks.empty());
}

TEST_F(BoardInputTest, TheFinishLocksInputAndPlaysTheEffect) {
    ArmOffline(kRed);
    int doneCalls = 0;
    Board().OnFinishGame(GameFinishState::Winner, [&] { ++doneCalls; });
    // Checked with no frame run since the call, so the callback was made inside OnFinishGame.
    EXPECT_EQ(doneCalls, 1) << "at once, not when the effect ends";
    EXPECT_TRUE(Board().winGameGameObject->ActiveSelf());
    EXPECT_TRUE(Board().winGameParticleSystem->IsPlaying());
    Tap(Between(Dot(4, 4), Dot(5, 4)));
    EXPECT_TRUE(picks.empty());

    // 5 is not a known state: the callback is not called, so a caller waiting for it gets no
    // answer.
    Board().OnFinishGame(static_cast<GameFinishState>(5), [&] { ++doneCalls; });
    EXPECT_EQ(doneCalls, 1) << "an unknown state only locks input";
}

TEST_F(BoardInputTest, TheBannerNamesTheSeatAndPulsesOnTheOwnTurn) {
    auto& banner = Board().bannerText->GetGameObject();
    Board().OnTurnChanged(kRed);
    // The own seat reads "your turn"; other seats are named by colour, blue here and yellow for
    // seat 4, which is accepted even on a two-seat board.
    EXPECT_EQ(Board().bannerText->text, "نوبت شما");
    world.Step(0.3);
    EXPECT_GT(banner.LocalScale().x, 1.01f);
    Board().OnTurnChanged(kBlue);
    EXPECT_EQ(Board().bannerText->text, "نوبت آبی");
    // The pulse has to stop and the scale return to exactly 1 within this time, or the banner
    // would stay enlarged on another seat's turn.
    world.Step(0.25);
    EXPECT_FLOAT_EQ(banner.LocalScale().x, 1);
    Board().OnTurnChanged(PlayerID::Player_Four);
    EXPECT_EQ(Board().bannerText->text, "نوبت زرد");
    Board().OnTurnChanged(static_cast<PlayerID>(9));
    EXPECT_EQ(Board().bannerText->text, "نوبت زرد") << "an unknown seat leaves the text";
}

TEST_F(BoardInputTest, ClocksDieWithTheBoard) {
    ArmOffline(kRed);
    world.Step(3);
    Board().GetGameObject().Destroy();
    // 3 + 13 = 16 s, past both the tick and the end of the turn. The checks read picks and audio,
    // which belong to the fixture and outlive the board.
    world.Step(13);
    EXPECT_TRUE(picks.empty()) << "a closed board fires nothing";
    EXPECT_EQ(Ticks(), 0);
}

}  // namespace
