// The game's hint engine against the algorithm read literally, over many positions: the same
// line wherever the choice is not random, and a line of the same safe set where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "board/HintProcessor.h"
#include "engine/Console.h"
#include "engine/Random.h"
#include "support/BoardBuilder.h"
#include "support/LiteralHintProcessor.h"
#include "support/Positions.h"

namespace {

// Which of the engine's branches a position takes, told from the board alone.
enum class Branch { NoLine, Closing, OneSafe, RandomSafe, GivingAway };

Branch BranchOf(const Position& position, const LineGrids& grids, const LiteralHint& hint) {
    if (hint.line.x < 0) return Branch::NoLine;
    if (!hint.randomAmong.empty()) return Branch::RandomSafe;
    bool closing = false, givesAway = false;
    for (int x = 0; x < position.perRow - 1; ++x) {
        for (int y = 0; y < position.perColumn - 1; ++y) {
            closing = closing || SidesDrawn(grids, x, y) == 3;
            const bool besideHint = hint.line.horizontal ? (x == hint.line.x && (y == hint.line.y || y == hint.line.y - 1))
                                                         : (y == hint.line.y && (x == hint.line.x || x == hint.line.x - 1));
            givesAway = givesAway || (besideHint && SidesDrawn(grids, x, y) == 2);
        }
    }
    if (closing) return Branch::Closing;
    return givesAway ? Branch::GivingAway : Branch::OneSafe;
}

TEST(HintPropertyTest, TheFastEngineChoosesAsTheLiteralAlgorithm) {
    ConsoleCapture console;
    Random rng(20240611);
    HintProcessor fast;
    LiteralHintProcessor literal;
    std::map<Branch, int> taken;
    for (int round = 0; round < 3000; ++round) {
        // Mostly small boards, where the literal algorithm is quick; every tenth the real board.
        const bool realBoard = round % 10 == 0;
        const int perRow = realBoard ? 9 : 2 + rng.Range(0, 6);
        const int perColumn = realBoard ? 9 : 2 + rng.Range(0, 6);
        const Position position =
            round % 3 == 0 ? ScatteredPosition(rng, perRow, perColumn) : RandomPlayedPosition(rng, perRow, perColumn);
        SCOPED_TRACE(position.Describe());
        auto grids = position.Grids();
        ASSERT_TRUE(fast.SetData(grids.horizontal, grids.vertical));
        literal.SetData(grids.horizontal, grids.vertical);
        const LiteralHint expected = literal.GetHint();
        const LineModel actual = fast.GetHint();
        if (expected.randomAmong.empty()) {
            ASSERT_EQ(actual, expected.line);
        } else {
            ASSERT_NE(std::find(expected.randomAmong.begin(), expected.randomAmong.end(), actual),
                      expected.randomAmong.end());
        }
        ++taken[BranchOf(position, grids, expected)];
    }
    // The positions reach every branch often enough to matter.
    for (Branch branch : {Branch::NoLine, Branch::Closing, Branch::OneSafe, Branch::RandomSafe, Branch::GivingAway}) {
        SCOPED_TRACE(int(branch));
        EXPECT_GT(taken[branch], 40) << taken[branch];
    }
}

}  // namespace
