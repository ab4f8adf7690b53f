// The result screen: which row shows whom, the rewards shown to the local player, nothing for a
// player who left, and the level-up banner with the rating prompt from level 5.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/storage/StoredSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "home/Panel_Main.h"
#include "framework/dialogs/Popup_RateUs.h"
#include "match/MatchResultItem.h"
#include "match/MatchResultLayout.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/match/result/MatchResultWorld.h"

namespace {

using namespace result_fixture;
using R = PlayerRank;

// Flattens the rows to strings so a whole layout compares at once. "-" marks a row with nobody in
// it, while an empty string would mean a player without a display name, so the two cannot be
// confused.
std::vector<std::string> Names(const MatchResultRows& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows.opponents) names.push_back(row ? row->nakamaUserData.DisplayName.value_or("") : "-");
    return names;
}

// Checks the row layout without a scene. `winner` indexes the three opponent rows: 1 is the middle
// one, -1 stands for the local player's own row, and no value means that nobody is marked.
TEST(MatchResultTest, RowsForTwoAndFourSeats) {
    struct Case {
        const char* name;
        ArenaItem arena;
        std::map<PlayerID, AvatarData> seats;
        PlayerRank self;
        MatchRanking ranking;
        bool tie;
        std::vector<std::string> rows;
        std::optional<int> winner;
        bool team;
    };
    // Seats two to four hold arash, neda and kian in that order. When arash wins alone he moves to
    // the middle and neda takes the first row, giving neda, arash, kian. When the team wins, neda
    // already sits in the middle, so the order stays as seated. `team` follows the arena, so it is
    // true for a 4_8_2 draw as well as a win.
    const std::vector<Case> cases{
        {"two seats lost: the opponent in the middle is the winner", Arena("2_8_0", 2), TwoSeats(), R::Looser,
         {{R::Rank1, {"sara"}}, {R::Looser, {"self-id"}}}, false, {"-", "سارا", "-"}, 1, false},
        {"two seats won", Arena("2_8_0", 2), TwoSeats(), R::Rank1, {{R::Rank1, {"self-id"}}, {R::Looser, {"sara"}}},
         false, {"-", "سارا", "-"}, -1, false},
        {"four seats won by the team: the teammate's row is the winner's", Arena("4_8_2", 4), FourSeats(), R::Rank1,
         {{R::Rank1, {"self-id", "neda"}}, {R::Looser, {"arash", "kian"}}}, false, {"آرش", "ندا", "کیان"}, 1, true},
        {"four seats lost: the winner moves to the middle", Arena("4_8_0", 4), FourSeats(), R::Looser,
         {{R::Rank1, {"arash"}}, {R::Rank2, {"neda"}}, {R::Looser, {"self-id", "kian"}}}, false,
         {"ندا", "آرش", "کیان"}, 1, false},
        {"four seats drawn: seat order, no winner", Arena("4_8_2", 4), FourSeats(), R::Rank1,
         {{R::Rank1, {"self-id", "arash", "neda", "kian"}}}, true, {"آرش", "ندا", "کیان"}, std::nullopt, true},
        {"three seats: nothing", Arena("3_8_0", 3), FourSeats(), R::Rank1, {}, false, {"-", "-", "-"},
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The local seat is Player_One throughout. In the last case the arena says three players
        // while the map holds four seats, and the rows still stay empty: the arena's count
        // decides, not the size of the map.
        const auto rows = MatchResultLayout::Rows(c.arena, c.seats, PlayerID::Player_One, c.self, c.ranking, c.tie);
        EXPECT_EQ(Names(rows), c.rows);
        EXPECT_EQ(rows.winnerRow, c.winner);
        EXPECT_EQ(rows.teamPictures, c.team);
    }
    // A player in no list wears the first place's badge; otherwise the first list that holds them.
    const MatchRanking ranking{{R::Rank2, {"neda"}}, {R::Looser, {"neda", "kian"}}};
    // neda stands in two lists, and the Rank2 one comes first in the ranking, so the later Looser
    // entry does not count for her.
    EXPECT_EQ(MatchResultLayout::BadgeRank(ranking, "neda"), R::Rank2);
    EXPECT_EQ(MatchResultLayout::BadgeRank(ranking, "kian"), R::Looser);
    EXPECT_EQ(MatchResultLayout::BadgeRank(ranking, "nobody"), R::Rank1);
}

// Checks who gets what and how coins are split; XP is paid whole in each case, even when the coins
// are shared. The order of the rewards counts too, coins before XP.
TEST(MatchResultTest, RewardsByRankArenaAndDraw) {
    using V = std::vector<VirtualCurrency>;
    const auto coins = [](int32_t n) { return VirtualCurrency(CurrencyType::Coin, n); };
    const auto xp = [](int32_t n) { return VirtualCurrency(CurrencyType::XP, n); };
    struct Case {
        const char* name;
        ArenaItem arena;
        PlayerRank self;
        MatchRanking ranking;
        bool tie;
        V rewards;
    };
    ArenaItem small = Arena("2_8_0", 2);
    // Lowers only the winner's coins, so that the share falls under ten and the cutting step
    // leaves it as it is.
    small.virtualCurrencyWinnerFirst = {coins(20), xp(40)};
    // A third of the pool, rounded, matches the shared cases: 100 gives 33, 20 gives 7 and 50
    // gives 17; then 33 drops to 30 and 17 to 10, while 7 stays. Two names in Rank1 do not split
    // the coins when a team wins without a draw, and a team draw with four names pays the same 30
    // as a draw of two.
    const std::vector<Case> cases{
        {"first of two", Arena("2_8_0", 2), R::Rank1, {{R::Rank1, {"self-id"}}}, false, {coins(100), xp(40)}},
        {"100 coins shared by two: 30", Arena("2_8_0", 2), R::Rank1, {{R::Rank1, {"self-id", "sara"}}}, true,
         {coins(30), xp(40)}},
        {"20 coins shared by two: 7, not cut", small, R::Rank1, {{R::Rank1, {"self-id", "sara"}}}, true,
         {coins(7), xp(40)}},
        {"team win", Arena("4_8_2", 4), R::Rank1, {{R::Rank1, {"self-id", "neda"}}}, false, {coins(100), xp(40)}},
        {"team draw: shared by 2", Arena("4_8_2", 4), R::Rank1, {{R::Rank1, {"self-id", "arash", "neda", "kian"}}},
         true, {coins(30), xp(40)}},
        {"second", Arena("4_8_0", 4), R::Rank2, {{R::Rank2, {"self-id"}}}, false, {coins(50), xp(25)}},
        {"second shared by two: 17 cut to 10", Arena("4_8_0", 4), R::Rank2, {{R::Rank2, {"self-id", "kian"}}}, false,
         {coins(10), xp(25)}},
        {"lost", Arena("2_8_0", 2), R::Looser, {{R::Looser, {"self-id"}}}, false, {xp(10)}},
        {"left: nothing", Arena("2_8_0", 2), R::Left, {{R::Left, {"self-id"}}}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The local player's id is not passed. The result depends on the arena, the player's rank,
        // the ranking lists and whether it was a draw.
        const auto rewards = MatchResultLayout::Rewards(c.arena, c.self, c.ranking, c.tie);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // size of the first.
        ASSERT_EQ(rewards.size(), c.rewards.size());
        for (size_t i = 0; i < rewards.size(); ++i) {
            EXPECT_EQ(rewards[i].Type, c.rewards[i].Type);
            EXPECT_EQ(rewards[i].Amount, c.rewards[i].Amount);
        }
    }
}

// Holds only the scene and platform; each test opens its own match. The driver has to be declared
// first, since the platform is built from its data path.
struct ResultScreen : ::testing::Test {
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
};

// Follows one lost match from set-up to closing, on the virtual clock.
TEST_F(ResultScreen, ALostTwoSeatMatchFillsTheRowsAndRewardsAtOnce) {
    auto& screen = OpenResult(driver, Arena("2_8_0", 2), GameFinishState::Looser, TwoSeats(),
                              {{R::Rank1, {"sara"}}, {R::Looser, {"self-id"}}}, R::Looser);
    EXPECT_FALSE(screen.levelUpSection->ActiveSelf());
    EXPECT_EQ(screen.playerItems[0]->nameText->text, "من");
    // Item 0 is the local player and the opponents' rows follow it, so the middle opponent row,
    // index 1 in the layout, is item 2 here. Items 1 and 3 have no player in a two-seat match and
    // stay hidden.
    EXPECT_EQ(screen.playerItems[2]->nameText->text, "سارا");
    EXPECT_FALSE(screen.playerItems[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen.playerItems[3]->GetGameObject().ActiveSelf());
    driver.Step(1);
    // One entry is expected because a loser's rewards in this arena are 10 XP and no coins.
    ASSERT_EQ(screen.shownRewards.size(), 1u);
    EXPECT_EQ(screen.shownRewards[0].Amount, 10);
    // Five seconds in all have passed now, enough for the badges to have been revealed on both
    // rows.
    driver.Step(4);
    EXPECT_EQ(screen.playerItems[2]->playerRankStateAnimation->playerRank, R::Rank1);
    EXPECT_TRUE(screen.playerItems[2]->playerRankStateAnimation->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen.playerItems[0]->playerRankStateAnimation->GetGameObject().ActiveSelf());
    // OpenResult's default levels are 6 before and 6 after, so there is no level-up to lead to the
    // rating prompt.
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_RateUs>());

    screen.Close();
    driver.Frames(3);
    EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_Main>());
}

// The finish state is the ordinary Looser one; the rank Left is what withholds the reward. Waiting
// five seconds also catches a reward that would appear late, and the child count shows that no
// item was created either.
TEST_F(ResultScreen, APlayerWhoLeftIsShownNoReward) {
    auto& screen = OpenResult(driver, Arena("2_8_0", 2), GameFinishState::Looser, TwoSeats(),
                              {{R::Rank1, {"sara"}}, {R::Left, {"self-id"}}}, R::Left);
    driver.Step(5);
    EXPECT_TRUE(screen.shownRewards.empty());
    EXPECT_EQ(screen.selfRewardTransform->ChildCount(), 0u);
}

// Where a row stands once the reveal is over: its top and bottom edges on the screen.
std::pair<float, float> Edges(const MatchResultItem& row) {
    // Corner 1 is an upper corner and corner 0 the lower one on the same side. Heights grow
    // upwards, so the first value of the pair is the larger.
    const auto corners = row.GetGameObject().GetComponent<RectTransform>()->GetWorldCorners();
    return {corners[1].y, corners[0].y};
}

// Measures where the rows really stand after the reveal, for two and four seats. `shown` counts
// the local row along with the opponents'.
TEST_F(ResultScreen, AfterTheRevealNoTwoRowsOverlapAndAWinningOpponentStandsAboveTheLocalRow) {
    struct Case {
        const char* name;
        ArenaItem arena;
        std::map<PlayerID, AvatarData> seats;
        GameFinishState state;
        MatchRanking ranking;
        PlayerRank self;
        size_t shown;
        bool opponentOnTop;
    };
    const std::vector<Case> cases{
        {"two seats lost", Arena("2_8_0", 2), TwoSeats(), GameFinishState::Looser,
         {{R::Rank1, {"sara"}}, {R::Looser, {"self-id"}}}, R::Looser, 2, true},
        {"four seats, the team lost", Arena("4_8_2", 4), FourSeats(), GameFinishState::Looser,
         {{R::Rank1, {"arash", "kian"}}, {R::Looser, {"self-id", "neda"}}}, R::Looser, 4, true},
        {"four seats won alone", Arena("4_8_0", 4), FourSeats(), GameFinishState::Winner,
         {{R::Rank1, {"self-id"}}, {R::Rank2, {"neda"}}, {R::Looser, {"arash", "kian"}}}, R::Rank1, 4, false},
        {"four seats drawn", Arena("4_8_0", 4), FourSeats(), GameFinishState::Tie,
         {{R::Rank1, {"self-id", "arash", "neda", "kian"}}}, R::Rank1, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One driver serves all the cases, so the previous result screen is closed before the next
        // is opened.
        driver.Coordinator().CloseAllPanels();
        auto& screen = OpenResult(driver, c.arena, c.state, c.seats, c.ranking, c.self);
        driver.Step(5);
        std::vector<std::pair<float, float>> rows;
        for (const auto& row : screen.playerItems) {
            // Rows of empty seats still have a rectangle, so counting them would spoil both the
            // row count and the overlap check.
            if (row->GetGameObject().ActiveSelf()) rows.push_back(Edges(*row));
        }
        ASSERT_EQ(rows.size(), c.shown);
        // With the rows sorted from the top down, comparing neighbours is enough: if each top is
        // at or below the bottom just above it, no two rows further apart can overlap. Edges that
        // touch are allowed.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i].first, rows[i - 1].second) << "row " << i;
        // The local row is the top one unless an opponent's row rose above it.
        const float selfTop = Edges(*screen.playerItems[0]).first;
        // When the local row is itself the highest, both sides are the same measured value and the
        // strict comparison is false.
        EXPECT_EQ(selfTop < rows[0].first, c.opponentOnTop);
    }
}

// Each case gets its own scene, since a level-up depends on the profile read while the screen is
// set up. The three cases separate the two conditions for the prompt: reaching level 5 or more,
// and not having rated before.
TEST(MatchResultScreen, ALevelUpShowsTheBannerAndFromLevelFiveAsksForARating) {
    struct Case {
        const char* name;
        int32_t from, to;
        bool rated;
        bool asks;
    };
    for (const auto& c : std::vector<Case>{{"up to level 5", 4, 5, false, true},
                                           {"up to level 4", 3, 4, false, false},
                                           {"already rated", 6, 7, true, false}}) {
        SCOPED_TRACE(c.name);
        SceneDriver fresh{SceneDriver::Options{.render = false}};
        RecordingPlatform own{fresh.DataPath()};
        auto& settings = StoredSettings::Shared();
        // The settings object is shared rather than made per case, so a mark left by an earlier
        // run would silence the prompt in the first case.
        settings.DeleteKey(Popup_RateUs::kPlayerRatedKey);
        if (c.rated) settings.SetInt(Popup_RateUs::kPlayerRatedKey, 1);
        // OpenResult takes the new level before the previous one, the reverse of the order in the
        // table.
        auto& screen = OpenResult(fresh, Arena("2_8_0", 2), GameFinishState::Winner, TwoSeats(),
                                  {{R::Rank1, {"self-id"}}, {R::Looser, {"sara"}}}, R::Rank1, c.to, c.from);
        EXPECT_TRUE(screen.levelUpSection->ActiveSelf());
        // While the banner is up the player can neither close the screen nor see the rows.
        EXPECT_FALSE(screen.closeButton->ActiveSelf());
        EXPECT_FALSE(screen.PlayerSection->ActiveSelf());
        EXPECT_EQ(screen.levelNumberText->text, GameExtensions::ToFixFarsi(std::to_string(c.to)));
        // The banner lasts two seconds: at 1.9 neither the prompt nor a reward may have appeared,
        // and at 2.1 the banner has given way to the rows.
        fresh.Step(1.9);
        EXPECT_FALSE(fresh.Coordinator().PopupIsUp<Popup_RateUs>());
        EXPECT_TRUE(screen.shownRewards.empty());
        fresh.Step(0.2);
        fresh.Frames(1);
        EXPECT_TRUE(screen.closeButton->ActiveSelf());
        EXPECT_FALSE(screen.levelUpSection->ActiveSelf());
        EXPECT_TRUE(screen.PlayerSection->ActiveSelf());
        EXPECT_EQ(fresh.Coordinator().PopupIsUp<Popup_RateUs>(), c.asks);
        // Deleted again so that the mark set by the last case does not reach tests that run later.
        settings.DeleteKey(Popup_RateUs::kPlayerRatedKey);
    }
}

}  // namespace
