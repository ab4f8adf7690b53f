// The login's end for a player whose match still runs: the match screen opens in place of the
// screen before it, joins the match by its id and shows the board and the turn the server's
// snapshot gives.
#include "tests/match/MatchScreenWorld.h"

#include "match/MatchRejoinOpening.h"

namespace {

using P = PlayerID;

struct MatchRejoin : MatchScreenWorld {};

TEST_F(MatchRejoin, APlayerBackFromADropIsInTheMatchWithTheBoardAndTheTurn) {
    ScriptedMatch();
    Open();
    Start("2_8_0", P::Player_One, {"opp"});
    // The player drops out: the screen and the match are gone from the game, the match runs on.
    driver.Coordinator().CloseAllPanels();
    driver.Frames(2);
    auto leaving = nakama->LeaveMatch();
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return leaving.IsCompleted(); }, 200000));
    const size_t joins = server.CallsOf("match_join").size();

    auto opening = OpenRejoinedMatch(WeakRef(&driver.Coordinator()), matchId);
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return server.CallsOf("match_join").size() > joins; }, 200000))
        << "the rejoined screen never joined";
    screen = driver.Coordinator().GetIfPanelIsUp<Panel_OnlineGame>(1).second;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->MatchID, matchId);
    ASSERT_TRUE(screen->presenterConfig);
    EXPECT_EQ(screen->presenterConfig->pemtarConfig.xVerticesCount, 9);  // eight boxes a side

    RejoinSnapshot rejoin;
    rejoin.your_player_id = P::Player_One;
    rejoin.arena_name = "2_8_0";
    rejoin.current_turn_player_id = P::Player_One;
    rejoin.start.player_number = 2;
    rejoin.start.players_nakama_api_user = {{P::Player_One, User(me->userId, "آرش")}, {P::Player_Two, User("opp", "حریف")}};
    rejoin.horizontal_lines = Grid(8, 9);
    rejoin.vertical_lines = Grid(9, 8);
    rejoin.horizontal_lines[4][4] = LineData{2, true};
    rejoin.vertical_lines[1][6] = LineData{1, true};
    FeedRecord(MatchOpCodes::OpCode_Server_Rejoin, rejoin);
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return screen->pemtarPresenter && screen->pemtarPresenter->dotsPositions; },
                                       200000));
    driver.Frames(2);
    auto* board = screen->pemtarPresenter.Get();
    EXPECT_NE(board->LineView(true, 4, 4), nullptr);
    EXPECT_NE(board->LineView(false, 1, 6), nullptr);
    EXPECT_TRUE(board->IsSelfWaitTurn);
}

}  // namespace
