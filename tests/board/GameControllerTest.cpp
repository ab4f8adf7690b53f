/*
 * Drives a GameController directly, with no view or command queue, and checks the rules of the
 * board: turns, closed boxes, scores, the winner, free and refused lines, and the lines it picks
 * itself. TryAddLine draws a line, then CheckBoxAvailability and CaptureBox look at the boxes
 * beside it, and a capture raises the score and tells the score callback. The tables of cases
 * build a fresh controller per case, so no lines or points carry over. H(x, y) runs right from dot
 * (x, y), V(x, y) runs up from it, and a box has the coordinates of its bottom left dot.
 */
#include "board/GameController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/Random.h"
#include "support/BoardBuilder.h"

namespace {

struct GameControllerTest : ::testing::Test {
    ConsoleCapture console;  // keeps the rules' log lines out of the test output
};

TEST_F(GameControllerTest, TurnsGoRoundTheSeatsStartingWithPlayerOne) {
    struct Case {
        const char* name;
        int players;
        std::vector<PlayerID> turns;
    };
    const Case cases[] = {
        {"two seats", 2, {PlayerID::Player_One, PlayerID::Player_Two, PlayerID::Player_One, PlayerID::Player_Two}},
        {"four seats", 4,
         {PlayerID::Player_One, PlayerID::Player_Two, PlayerID::Player_Three, PlayerID::Player_Four,
          PlayerID::Player_One, PlayerID::Player_Two}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameController game(PemtarConfig(3, 3), {}, c.players);
        // Nobody is on turn after construction; the first ChangeTurn brings in Player_One, and
        // after the last seat the turn wraps back to it.
        EXPECT_EQ(game.CurrentPlayerID(), PlayerID::Player_Unspecified);
        std::vector<PlayerID> turns;
        for (size_t i = 0; i < c.turns.size(); ++i) turns.push_back(game.ChangeTurn());
        EXPECT_EQ(turns, c.turns);
        EXPECT_EQ(game.CurrentPlayerID(), c.turns.back());
    }
}

// Box (0,0) has the sides H(0,0), H(0,1), V(0,0) and V(1,0). H(0,1) is also the bottom of box
// (0,1), so drawing it last, with the other six sides in place, closes both boxes at once.
TEST_F(GameControllerTest, BoxTestLooksOnlyAtTheBoxesBesideTheLineInOrder) {
    struct Case {
        const char* name;
        std::vector<LineModel> drawnBefore;
        LineModel line;
        // In the order CaptureBox must return them; empty when the line closes nothing.
        std::vector<BoxPosition> closed;
    };
    // A 3 x 3-dot board: boxes (0,0) (1,0) below, (0,1) (1,1) above.
    const Case cases[] = {
        {"bottom row closes the box above it", {H(0, 1), V(0, 0), V(1, 0)}, H(0, 0), {{0, 0}}},
        {"top row closes the box below it", {H(1, 1), V(1, 1), V(2, 1)}, H(1, 2), {{1, 1}}},
        {"left column closes the box to its right", {V(1, 1), H(0, 1), H(0, 2)}, V(0, 1), {{0, 1}}},
        {"right column closes the box to its left", {V(1, 0), H(1, 0), H(1, 1)}, V(2, 0), {{1, 0}}},
        {"middle horizontal closes above, then below",
         {H(0, 0), V(0, 0), V(1, 0), H(0, 2), V(0, 1), V(1, 1)}, H(0, 1), {{0, 1}, {0, 0}}},
        {"middle vertical closes left, then right",
         {H(0, 0), H(0, 1), V(0, 0), H(1, 0), H(1, 1), V(2, 0)}, V(1, 0), {{0, 0}, {1, 0}}},
        {"two sides drawn close nothing", {H(0, 1), V(0, 0)}, H(0, 0), {}},
        {"sides of other boxes do not count", {H(1, 1), V(1, 0), V(2, 0)}, H(0, 0), {}},
        // Lines a box test without its border checks would read in place of the missing box's
        // sides (the cells that follow in memory).
        {"top row has no box above", {H(1, 0), V(1, 0), V(2, 0)}, H(0, 2), {}},
        {"bottom row has no box below", {H(0, 2), V(0, 1), V(1, 1)}, H(1, 0), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameController game(PemtarConfig(3, 3), {}, 2);
        DrawAll(game, c.drawnBefore);
        // Stops the case if the line is refused, since the box checks below are about a line that
        // is on the board.
        ASSERT_TRUE(game.TryAddLine(c.line).first);
        // Asking must not capture: the count and the score below would come out too high if this
        // call added anything.
        EXPECT_EQ(game.CheckBoxAvailability(c.line), !c.closed.empty());
        auto [closed, boxes] = game.CaptureBox(PlayerID::Player_Two, c.line);
        EXPECT_EQ(closed, !c.closed.empty());
        EXPECT_EQ(boxes, c.closed);
        EXPECT_EQ(game.CapturedBoxCount(), int32_t(c.closed.size()));
        // The points go to the seat passed in, one per box. No turn was ever started here, so the
        // current player plays no part.
        EXPECT_EQ(game.GetPlayerScores().at(PlayerID::Player_Two), int32_t(c.closed.size()));
        EXPECT_EQ(game.GetPlayerScores().at(PlayerID::Player_One), 0);
    }
}

TEST_F(GameControllerTest, ALineClosingTwoBoxesTellsTheScoreOncePerBox) {
    std::vector<int32_t> toldScores;
    size_t toldSeats = 0;
    GameController game(
        PemtarConfig(3, 3),
        [&](const PlayerScores& scores) {
            // Called once for each box, after its point is added, so a double capture is told as 1
            // and then 2, not as a single jump to 2.
            toldScores.push_back(scores.at(PlayerID::Player_One));
            toldSeats = scores.size();
        },
        4);
    DrawAll(game, {H(0, 0), V(0, 0), V(1, 0), H(0, 2), V(0, 1), V(1, 1)});
    (void)game.TryAddLine(H(0, 1));
    (void)game.CaptureBox(PlayerID::Player_One, H(0, 1));
    EXPECT_EQ(toldScores, (std::vector<int32_t>{1, 2}));
    // Every seat of the match is in the told scores, also those without a point.
    EXPECT_EQ(toldSeats, 4u);
}

TEST_F(GameControllerTest, TheUniqueTopScoreWinsAndASharedTopScoreIsADraw) {
    struct Case {
        const char* name;
        std::vector<int32_t> scores;  // by seat, from Player_One
        PlayerID winner;
    };
    // Only a tie at the top makes a draw: 5 3 3 1 is still won by Player_One, while in 3 5 5 1 the
    // 5 is shared. The winner must be found wherever the top score sits, first, middle or last.
    const Case cases[] = {
        {"2 2", {2, 2}, PlayerID::Player_Unspecified},
        {"0 4", {0, 4}, PlayerID::Player_Two},
        {"4 2 2 0", {4, 2, 2, 0}, PlayerID::Player_One},
        {"1 3 3 1", {1, 3, 3, 1}, PlayerID::Player_Unspecified},
        {"5 3 3 1", {5, 3, 3, 1}, PlayerID::Player_One},
        {"3 5 5 1", {3, 5, 5, 1}, PlayerID::Player_Unspecified},
        {"0 0 0 4", {0, 0, 0, 4}, PlayerID::Player_Four},
        {"1 1 2 0", {1, 1, 2, 0}, PlayerID::Player_Three},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameController game(PemtarConfig(9, 9), {}, int32_t(c.scores.size()));
        // Scores are added without drawing a line, so the verdict rests on them alone. Seats count
        // from 1, which is why index 0 becomes Player_One.
        for (size_t i = 0; i < c.scores.size(); ++i) game.AddPlayerScore(PlayerID(int32_t(i) + 1), c.scores[i]);
        EXPECT_EQ(game.FindWinner(), c.winner);
    }
}

TEST_F(GameControllerTest, FreeLinesAreListedHorizontalFirstXThenY) {
    GameController game(PemtarConfig(3, 3), {}, 2);
    // Three by three dots have 2 * 3 horizontal and 3 * 2 vertical lines, twelve in all. Within
    // each direction y runs fastest, so H(0, 2) comes before H(1, 0).
    const std::vector<LineModel> expected{H(0, 0), H(0, 1), H(0, 2), H(1, 0), H(1, 1), H(1, 2),
                                          V(0, 0), V(0, 1), V(1, 0), V(1, 1), V(2, 0), V(2, 1)};
    EXPECT_EQ(game.GetNotConnectedLines(), expected);
    (void)game.TryAddLine(H(0, 2));
    (void)game.TryAddLine(V(1, 0));
    // Drawn lines drop out and the others keep their order.
    const std::vector<LineModel> after{H(0, 0), H(0, 1), H(1, 0), H(1, 1), H(1, 2),
                                       V(0, 0), V(0, 1), V(1, 1), V(2, 0), V(2, 1)};
    EXPECT_EQ(game.GetNotConnectedLines(), after);
}

TEST_F(GameControllerTest, DrawingIsRefusedForDrawnLinesAndLinesOffTheBoard) {
    struct Case {
        const char* name;
        LineModel line;
    };
    // On 3 x 3 dots horizontal lines run x 0..1, y 0..2 and vertical ones x 0..2, y 0..1.
    const Case cases[] = {
        {"already drawn", H(1, 1)},   {"horizontal past the right", H(2, 0)}, {"horizontal below", H(0, -1)},
        {"horizontal above", H(0, 3)}, {"vertical past the right", V(3, 0)},  {"vertical above", V(0, 2)},
        {"vertical left of the board", V(-1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameController game(PemtarConfig(3, 3), {}, 2);
        (void)game.TryAddLine(H(1, 1));
        // Taken after H(1, 1) is drawn, so the comparison below shows that the refused line
        // changed nothing.
        const auto before = game.GetNotConnectedLines();
        const auto [added, seat] = game.TryAddLine(c.line);
        EXPECT_FALSE(added);
        EXPECT_EQ(seat, PlayerID::Player_Unspecified);
        EXPECT_EQ(game.GetNotConnectedLines(), before);
        // A refused line captures nothing either, even when its coordinates lie off the board.
        EXPECT_FALSE(game.CaptureBox(PlayerID::Player_One, c.line).first);
        EXPECT_EQ(game.CapturedBoxCount(), 0);
    }
    GameController game(PemtarConfig(3, 3), {}, 2);
    // Off the board counts as not drawn, not as an error.
    EXPECT_FALSE(game.DoesLineExist(V(5, 5)));
    EXPECT_FALSE(game.DoesLineExist(H(0, 0)));
    (void)game.TryAddLine(H(0, 0));
    EXPECT_TRUE(game.DoesLineExist(H(0, 0)));
}

TEST_F(GameControllerTest, TryAddLineLogsTheLineAsJson) {
    GameController game(PemtarConfig(3, 3), {}, 2);
    LineModel line = V(2, 1);
    // The owner set by the caller is logged as its seat number, here 2.
    line.owner = PlayerID::Player_Two;
    (void)game.TryAddLine(line);
    EXPECT_TRUE(console.Contains(R"([Log] :: TryAddLine {"owner":2,"horizontal":false,"x":2,"y":1})"));
}

TEST_F(GameControllerTest, ARandomLineIsAFreeOneAndNoneOnAFullBoard) {
    GameController game(PemtarConfig(3, 3), {}, 2);
    auto all = game.GetNotConnectedLines();
    // Leaves just the first line, H(0, 0), free, so the random pick has one possible answer and
    // the loop needs no seed.
    DrawAll(game, std::vector<LineModel>(all.begin() + 1, all.end()));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(game.GetRandomLine(), all.front());
    (void)game.TryAddLine(all.front());
    EXPECT_EQ(game.GetRandomLine(), std::nullopt);
    // On a full board this returns the NoLine value at either strength, where GetRandomLine
    // returns nullopt, so callers have to test the two results differently.
    EXPECT_EQ(game.GetIntelligentLine(100), HintProcessor::NoLine());
    EXPECT_EQ(game.GetIntelligentLine(0), HintProcessor::NoLine());
}

TEST_F(GameControllerTest, ABotAtFullStrengthAlwaysTakesTheHint) {
    // The generator is shared, so seeding it here makes the run repeatable whatever used it
    // before.
    Random::Shared().Seed(7);
    GameController game(PemtarConfig(4, 4), {}, 2);
    DrawAll(game, {H(2, 2), V(2, 2), V(3, 2)});  // H(2, 3) closes box (2, 2)
    for (int i = 0; i < 50; ++i) EXPECT_EQ(game.GetIntelligentLine(100), H(2, 3));
}

TEST_F(GameControllerTest, ABoardOrSeatCountOutsideTheRulesIsRefused) {
    EXPECT_THROW(GameController(PemtarConfig(1, 3), {}, 2), std::invalid_argument);
    EXPECT_THROW(GameController(PemtarConfig(3, 0), {}, 2), std::invalid_argument);
    EXPECT_THROW(GameController(PemtarConfig(3, 3), {}, 3), std::invalid_argument);
    GameController smallest(PemtarConfig(2, 2), {}, 2);
    // Boxes number one less than the dots each way: (2 - 1) * (2 - 1) = 1, the smallest board
    // accepted.
    EXPECT_EQ(smallest.MaxBoxCount(), 1);
    EXPECT_EQ(smallest.GetPlayerScores().size(), 2u);
}

}  // namespace
