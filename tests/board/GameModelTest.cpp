// The offline turn loop on the main loop's virtual clock: the order of the commands and of the
// view's steps, captures and extra moves, timed-out turns, the end of the game, and a view that
// breaks the once-per-step contract.
#include "board/GameModel.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "support/BoardBuilder.h"
#include "support/HeadlessGame.h"

namespace {

constexpr double TurnSeconds = 15;

// One answer to a wait.
struct Pick {
    enum Kind { Line, FirstFree, TimeOut } kind;
    LineModel line;
};
Pick Tap(LineModel line) { return {Pick::Line, line}; }
const Pick TapFirstFree{Pick::FirstFree, {}};
const Pick LetTimeRunOut{Pick::TimeOut, {}};

struct GameModelTest : ::testing::Test {
    // Answers each wait with the next pick, a frame later (a tap) or after the turn time.
    void Play(HeadlessGame& game, std::vector<Pick> script) {
        picks.assign(script.begin(), script.end());
        game.view.onWait = [this](PlayerID seat, PickHandler onPick, const std::vector<LineModel>& freeLines) {
            ASSERT_FALSE(picks.empty()) << "a wait the script did not expect";
            const Pick pick = picks.front();
            picks.pop_front();
            if (pick.kind == Pick::TimeOut) {
                (void)loop.Schedule(TurnSeconds, TimeKind::Game,
                                    [=] { onPick(seat, DoneActionType::TimerFinished, std::nullopt); });
                return;
            }
            const LineModel line = pick.kind == Pick::FirstFree ? freeLines.front() : pick.line;
            loop.Post([=] { onPick(seat, DoneActionType::Clicked, line); });
        };
        game.Start();
        loop.RunUntil([&] { return game.view.finished; }, 20000);
    }

    // The command names and numbers, from the line each command logs when it is made.
    std::vector<std::string> LoggedCommands() const {
        std::vector<std::string> commands;
        for (const auto& line : console.Lines()) {
            const auto at = line.text.find("{\"commandName\":");
            if (at == std::string::npos) continue;
            auto json = nlohmann::json::parse(line.text.substr(at));
            commands.push_back(std::to_string(json["commandNumber"].get<int>()) + " " +
                               json["commandName"].get<std::string>());
        }
        return commands;
    }

    ConsoleCapture console;
    MainLoop loop{std::make_unique<VirtualClock>()};
    std::deque<Pick> picks;
};

// Two boxes side by side on 3 x 2 dots; the first seat draws the four horizontal sides and the
// middle, then the second seat's time runs out with both boxes one line from closing.
const std::vector<Pick> TimedOutCapture{Tap(H(0, 0)), Tap(H(0, 1)), Tap(H(1, 0)), Tap(H(1, 1)),
                                        Tap(V(1, 0)), LetTimeRunOut, TapFirstFree};

TEST_F(GameModelTest, CommandsRunInTheOrderOfTheRulesWithCaptureAndTimeOut) {
    HeadlessGame game(PemtarConfig(3, 2), 2);
    Play(game, TimedOutCapture);
    ASSERT_TRUE(game.view.finished);
    EXPECT_EQ(LoggedCommands(),
              (std::vector<std::string>{"0 StartPemtarGameCommand", "1 SelectPlayerTurnCommand", "2 WaitForSelectCommand",
                                        "3 SelectLineCommand",       "4 SelectPlayerTurnCommand", "5 WaitForSelectCommand",
                                        "6 SelectLineCommand",       "7 SelectPlayerTurnCommand", "8 WaitForSelectCommand",
                                        "9 SelectLineCommand",       "10 SelectPlayerTurnCommand", "11 WaitForSelectCommand",
                                        "12 SelectLineCommand",      "13 SelectPlayerTurnCommand", "14 WaitForSelectCommand",
                                        "15 SelectLineCommand",      "16 SelectPlayerTurnCommand", "17 WaitForSelectCommand",
                                        "18 SelectLineCommand",      "19 CaptureBoxCommand",       "20 WaitForSelectCommand",
                                        "21 SelectLineCommand",      "22 CaptureBoxCommand",       "23 FinishGameCommand"}));
    // Each record is logged with its own spelling of the seat field.
    for (const char* logged : {
             R"([Log] :: {"commandName":"SelectPlayerTurnCommand","commandNumber":1,"playerId":1})",
             R"([Log] :: {"commandName":"WaitForSelectCommand","commandNumber":5,"playerId":2})",
             R"([Log] :: {"commandName":"SelectLineCommand","commandNumber":3,"PlayerID":1,)"
             R"("line":{"owner":0,"horizontal":true,"x":0,"y":0}})",
             R"([Log] :: {"commandName":"CaptureBoxCommand","commandNumber":22,"playerID":2,"boxList":[{"x":)",
             R"([Log] :: {"commandName":"FinishGameCommand","commandNumber":23,"playerId":2})",
             R"([Log] :: CheckForBox box is not available {"owner":0,"horizontal":true,"x":0,"y":0})",
             R"([Log] :: Line added {"owner":0,"horizontal":true,"x":0,"y":0})",
         }) {
        EXPECT_TRUE(console.Contains(logged)) << logged;
    }
    // The timed-out turn drew one of the two closing lines at random; the tap took the other.
    ASSERT_EQ(game.view.drawn.size(), 7u);
    const LineModel timedOut = game.view.drawn[5];
    const bool left = timedOut.SamePlace(V(0, 0));
    ASSERT_TRUE(left || timedOut.SamePlace(V(2, 0))) << timedOut.ToJson();
    EXPECT_EQ(timedOut.owner, PlayerID::Player_Two);
    const std::string first = left ? "(0,0)" : "(1,0)", second = left ? "(1,0)" : "(0,0)";
    EXPECT_EQ(game.view.steps,
              (std::vector<std::string>{
                  "start",       "turn 1",      "wait 1",      "line 1 H(0,0)", "turn 2",   "wait 2", "line 2 H(0,1)",
                  "turn 1",      "wait 1",      "line 1 H(1,0)", "turn 2",      "wait 2",   "line 2 H(1,1)", "turn 1",
                  "wait 1",      "line 1 V(1,0)", "turn 2",    "wait 2",        "line 2 " + ScriptedView::Line(timedOut),
                  "scores 0 1",  "capture 2 " + first, "wait 2", "line 2 " + ScriptedView::Line(game.view.drawn[6]),
                  "scores 0 2",  "capture 2 " + second, "finish 2"}));
}

TEST_F(GameModelTest, EachCommandStartsOnALaterFrameAndATimeOutTakesTheTurnTime) {
    HeadlessGame game(PemtarConfig(3, 2), 2);
    Play(game, TimedOutCapture);
    const auto& view = game.view;
    for (size_t i = 1; i < view.steps.size(); ++i) {
        SCOPED_TRACE(view.steps[i]);
        // Scores are told from inside the line command's completion, in the line's frame.
        if (view.steps[i].starts_with("scores")) {
            EXPECT_EQ(view.frames[i], view.frames[i - 1]);
        } else {
            EXPECT_GT(view.frames[i], view.frames[i - 1]);
        }
    }
    // Steps 17 and 18: the second seat's wait and the line drawn for it when its time ran out.
    ASSERT_EQ(view.steps[17], "wait 2");
    EXPECT_NEAR(view.times[18] - view.times[17], TurnSeconds, 2.0 / 60);
}

TEST_F(GameModelTest, ALineClosingTwoBoxesScoresTwiceThenShowsOneCapture) {
    HeadlessGame game(PemtarConfig(3, 2), 2);
    Play(game, {Tap(H(0, 0)), Tap(H(0, 1)), Tap(H(1, 0)), Tap(H(1, 1)), Tap(V(0, 0)), Tap(V(2, 0)), Tap(V(1, 0))});
    const std::vector<std::string> end(game.view.steps.end() - 5, game.view.steps.end());
    EXPECT_EQ(end, (std::vector<std::string>{"line 1 V(1,0)", "scores 1 0", "scores 2 0", "capture 1 (0,0) (1,0)",
                                             "finish 1"}));
    EXPECT_EQ(game.model.Controller().CapturedBoxCount(), 2);
}

TEST_F(GameModelTest, ASharedTopScoreEndsInADrawWhoeverClosedTheLastBox) {
    // Two pairs of boxes walled apart by the middle line; the second seat takes the left pair,
    // then opens the right pair, which the first seat takes with the game's last line.
    HeadlessGame game(PemtarConfig(3, 3), 2);
    Play(game, {Tap(V(1, 0)), Tap(V(1, 1)), Tap(H(0, 0)), Tap(H(1, 0)), Tap(H(0, 2)), Tap(H(1, 2)), Tap(V(0, 0)),
                Tap(H(0, 1)), Tap(V(0, 1)), Tap(V(2, 0)), Tap(H(1, 1)), Tap(V(2, 1))});
    ASSERT_TRUE(game.view.finished);
    EXPECT_EQ(game.view.winner, PlayerID::Player_Unspecified);
    EXPECT_EQ(game.view.lastScores, (PlayerScores{{PlayerID::Player_One, 2}, {PlayerID::Player_Two, 2}}));
    EXPECT_TRUE(console.Contains("CheckForFinishGame game finishedPlayer_One"));
    EXPECT_TRUE(picks.empty());
}

TEST_F(GameModelTest, ATapOnADrawnLineIsRefusedAndTheWaitGoesOn) {
    HeadlessGame game(PemtarConfig(3, 2), 2);
    int waits = 0;
    game.view.onWait = [&](PlayerID seat, PickHandler onPick, const std::vector<LineModel>&) {
        if (++waits == 1) {
            loop.Post([=] { onPick(seat, DoneActionType::Clicked, H(0, 0)); });
            return;
        }
        loop.Post([=] {
            onPick(seat, DoneActionType::Clicked, H(0, 0));  // taken in the first turn
            onPick(seat, DoneActionType::Clicked, std::nullopt);
        });
        (void)loop.Schedule(1, TimeKind::Game, [=] { onPick(seat, DoneActionType::Clicked, H(1, 1)); });
    };
    game.Start();
    loop.RunUntil([&] { return game.view.drawn.size() == 2; }, 200);
    EXPECT_EQ(game.view.steps, (std::vector<std::string>{"start", "turn 1", "wait 1", "line 1 H(0,0)", "turn 2",
                                                         "wait 2", "line 2 H(1,1)"}));
    EXPECT_TRUE(console.Contains(R"(Line exists {"owner":0,"horizontal":true,"x":0,"y":0})"));
    EXPECT_TRUE(console.Contains("a pick without a line is refused"));
}

TEST_F(GameModelTest, RepeatedDonesAndPicksDoNotRepeatSteps) {
    // The view contract is once per step; a view that reports twice, or a tap and the turn timer
    // both answering one wait, must not draw or queue anything twice.
    const std::vector<Pick> script{Tap(H(0, 0)), Tap(H(0, 1)), Tap(H(1, 0)), Tap(H(1, 1)),
                                   Tap(V(0, 0)), Tap(V(2, 0)), Tap(V(1, 0))};
    HeadlessGame once(PemtarConfig(3, 2), 2);
    Play(once, script);

    HeadlessGame twice(PemtarConfig(3, 2), 2);
    twice.view.doneCalls = 2;
    picks.assign(script.begin(), script.end());
    twice.view.onWait = [this](PlayerID seat, PickHandler onPick, const std::vector<LineModel>&) {
        const LineModel line = picks.front().line;
        picks.pop_front();
        loop.Post([=] {
            onPick(seat, DoneActionType::Clicked, line);
            onPick(seat, DoneActionType::TimerFinished, std::nullopt);
        });
    };
    twice.Start();
    loop.RunUntil([&] { return twice.view.finished; }, 2000);
    EXPECT_EQ(twice.view.steps, once.view.steps);
    EXPECT_TRUE(console.Contains("reported done twice"));
    EXPECT_TRUE(console.Contains("a pick after the wait ended is ignored"));
}

}  // namespace
