#include "board/HintProcessor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/GameController.h"
#include "engine/Console.h"
#include "engine/Random.h"
#include "support/BoardBuilder.h"

namespace {

struct HintProcessorTest : ::testing::Test {
    LineModel HintOn(int perRow, int perColumn, const std::vector<LineModel>& drawn) {
        auto grids = MakeGrids(perRow, perColumn, drawn);
        EXPECT_TRUE(hints.SetData(grids.horizontal, grids.vertical));
        return hints.GetHint();
    }
    ConsoleCapture console;
    HintProcessor hints;
};

TEST_F(HintProcessorTest, PicksByTheEnginesPreferenceOrder) {
    struct Case {
        const char* name;
        int perRow, perColumn;
        std::vector<LineModel> drawn;
        LineModel hint;
    };
    const Case cases[] = {
        // V(1, 0) closes (0, 0) and (1, 0); H(0, 2), earlier in walk order, closes only (0, 1).
        {"two boxes beat one box earlier in walk order", 3, 3,
         {H(0, 0), H(0, 1), V(0, 0), H(1, 0), H(1, 1), V(2, 0), V(0, 1), V(1, 1)}, V(1, 0)},
        // H(1, 2) closes (1, 1) and V(0, 0) closes (0, 0): every horizontal line walks first.
        {"of two one-box closers the first in walk order", 3, 3, {H(1, 1), V(1, 1), V(2, 1), H(0, 0), H(0, 1), V(1, 0)},
         H(1, 2)},
        // Every other free line touches a box with two sides drawn; H(1, 2) touches only (1, 1),
        // which has one.
        {"the only safe line", 3, 3, {H(0, 1), V(0, 1), V(1, 0), V(2, 0), V(2, 1)}, H(1, 2)},
        // Three boxes in a row, all with two sides, V(2, 0) walling (2, 0) off: the lines of the
        // pair give 2 boxes away, those of the single box 1.
        {"the fewest boxes given away", 4, 2, {H(0, 0), H(0, 1), H(1, 0), V(2, 0), H(2, 0)}, H(2, 1)},
        // Two boxes side by side with their four horizontal sides drawn: each vertical line gives
        // both away.
        {"equal give-aways go to the first in walk order", 3, 2, {H(0, 0), H(0, 1), H(1, 0), H(1, 1)}, V(0, 0)},
        // The outer ring drawn: any inner line hands over all four boxes, the last two at once.
        {"a ring gives everything away", 3, 3, {H(0, 0), H(1, 0), H(0, 2), H(1, 2), V(0, 0), V(0, 1), V(2, 0), V(2, 1)},
         H(0, 1)},
        {"a full board has no line", 3, 2, {H(0, 0), H(0, 1), H(1, 0), H(1, 1), V(0, 0), V(1, 0), V(2, 0)},
         LineModel(false, -1, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HintOn(c.perRow, c.perColumn, c.drawn), c.hint);
    }
}

TEST_F(HintProcessorTest, ASingleSafeLineDrawsNoRandomNumber) {
    Random::Shared().Seed(11);
    (void)HintOn(3, 3, {H(0, 1), V(0, 1), V(1, 0), V(2, 0), V(2, 1)});
    Random fresh(11);
    EXPECT_EQ(Random::Shared()(), fresh());
}

TEST_F(HintProcessorTest, OnAnEmptyBoardEveryLineIsAPossibleHint) {
    Random::Shared().Seed(3);
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) seen.insert(HintOn(3, 3, {}).ToJson());
    EXPECT_EQ(seen.size(), 12u);
}

TEST_F(HintProcessorTest, GridsThatAreNotABoardAreRefused) {
    struct Case {
        const char* name;
        LineDataGrid horizontal;
        LineDataGrid vertical;
    };
    const auto column = [](size_t cells) { return std::vector<LineData>(cells); };
    const Case cases[] = {
        {"no horizontal columns", {}, {column(2), column(2)}},
        {"no vertical columns", {column(3)}, {}},
        {"one vertical column too few", {column(3), column(3)}, {column(2), column(2)}},
        {"a short horizontal column", {column(3), column(2)}, {column(2), column(2), column(2)}},
        {"a long vertical column", {column(3), column(3)}, {column(2), column(3), column(2)}},
        {"vertical columns as tall as horizontal ones", {column(3), column(3)}, {column(3), column(3), column(3)}},
        {"a board one dot tall", {column(1)}, {column(0), column(0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        console.Clear();
        EXPECT_FALSE(hints.SetData(c.horizontal, c.vertical));
        EXPECT_FALSE(hints.HasData());
        EXPECT_EQ(hints.GetHint(), HintProcessor::NoLine());
        EXPECT_TRUE(console.Contains("refused"));
    }
}

TEST_F(HintProcessorTest, WithoutGridsTheHintIsNoLine) {
    EXPECT_EQ(hints.GetHint(), HintProcessor::NoLine());
    EXPECT_TRUE(console.Contains("GetHint without grids"));
}

TEST_F(HintProcessorTest, OfflineDataCopiesTheRulesGridsWithOwnerOne) {
    BoolGrid horizontal(8, 9);
    BoolGrid vertical(9, 8);
    horizontal.Set(7, 8, true);
    vertical.Set(0, 7, true);
    hints.SetOfflineData(horizontal, vertical);
    ASSERT_EQ(hints.HorizontalLines().size(), 8u);
    ASSERT_EQ(hints.VerticalLines().size(), 9u);
    for (const auto& cells : hints.HorizontalLines()) {
        ASSERT_EQ(cells.size(), 9u);
        for (const auto& cell : cells) EXPECT_EQ(cell.owner_player_id, 1);
    }
    for (const auto& cells : hints.VerticalLines()) {
        ASSERT_EQ(cells.size(), 8u);
        for (const auto& cell : cells) EXPECT_EQ(cell.owner_player_id, 1);
    }
    EXPECT_TRUE(hints.HorizontalLines()[7][8].is_connected);
    EXPECT_TRUE(hints.VerticalLines()[0][7].is_connected);
    EXPECT_FALSE(hints.HorizontalLines()[0][0].is_connected);
}

TEST_F(HintProcessorTest, TheRulesHintFollowsTheLinesDrawnSoFar) {
    GameController game(PemtarConfig(3, 2), {}, 2);
    DrawAll(game, {H(0, 0), H(0, 1), H(1, 0), V(2, 0)});
    EXPECT_EQ(game.GetHint(), H(1, 1));  // every line gives both boxes away: the first
    DrawAll(game, {H(1, 1)});
    EXPECT_EQ(game.GetHint(), V(1, 0));  // it closes (1, 0) now
}

TEST(LineDataTest, JsonUsesTheFieldNames) {
    const nlohmann::json json = LineData{2, true};
    EXPECT_EQ(json, nlohmann::json::parse(R"({"owner_player_id":2,"is_connected":true})"));
    EXPECT_EQ(json.get<LineData>(), (LineData{2, true}));
    EXPECT_EQ(nlohmann::json::parse("{}").get<LineData>(), LineData{});
    EXPECT_THROW((void)nlohmann::json::parse(R"({"is_connected":"yes"})").get<LineData>(), nlohmann::json::type_error);
}

}  // namespace
