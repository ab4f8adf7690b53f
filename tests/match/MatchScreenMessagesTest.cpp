// What the match screen makes of the server's capture and ending messages: a capture that lists
// only the boxes a move closed is drawn box by box, a box off the board skipped on its own; and
// once one ending message has handed the screen over, a later one is refused.
#include "tests/match/MatchScreenWorld.h"

#include "match/Panel_MatchResult.h"

namespace {

using M = MatchOpCodes;
using P = PlayerID;

struct MatchScreenMessages : MatchScreenWorld {
    void StartTwoSeats() {
        ScriptedMatch();
        Open();
        Start("2_8_0", P::Player_One, {"opp"});
    }
};

TEST_F(MatchScreenMessages, ACaptureListingOnlyItsBoxesDrawsEachBoxOnTheBoard) {
    StartTwoSeats();
    // Two columns of different lengths, neither the board's: the boxes this move closed, and
    // one that is off the board.
    Feed(M::OpCode_Server_CaptureBox, R"({"player_id":1,"boxes":[[{"owner_player_id":1,"x":2,"y":3}],)"
                                      R"([{"owner_player_id":1,"x":5,"y":5},{"owner_player_id":1,"x":8,"y":0}]]})");
    driver.Step(1);
    EXPECT_EQ(screen->drawnBoxesCount(), 2u);
    EXPECT_EQ(screen->MatchState().Boxes()[2][3].owner_player_id, P::Player_One);
    EXPECT_EQ(screen->MatchState().Boxes()[5][5].owner_player_id, P::Player_One);
    EXPECT_TRUE(console.Contains("box (8, 0) is off the board of 8 boxes; skipped"));

    // A server that sends the whole grid each time lists the closed boxes again: only the new
    // one is drawn, for its own player.
    BoxDataGrid whole(8, std::vector<BoxData>(8));
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) whole[x][y] = BoxData{P::Player_Unspecified, x, y};
    }
    whole[2][3].owner_player_id = whole[5][5].owner_player_id = P::Player_One;
    whole[0][7].owner_player_id = P::Player_Two;
    FeedRecord(M::OpCode_Server_CaptureBox, CaptureBoxMessage{{}, P::Player_Two, whole});
    driver.Step(1);
    EXPECT_EQ(screen->drawnBoxesCount(), 3u);
    EXPECT_EQ(screen->MatchState().Boxes()[2][3].owner_player_id, P::Player_One);
    EXPECT_EQ(screen->MatchState().Boxes()[0][7].owner_player_id, P::Player_Two);
}

TEST_F(MatchScreenMessages, AnEndingAfterTheFirstIsRefused) {
    StartTwoSeats();
    Feed(M::OpCode_Server_FinishGame,
         R"({"event_sender_player_id":1,"ranking":{"0":[")" + me->userId + R"("],"2":["opp"]}})");
    for (auto later : {M::OpCode_Server_MatchCancelled, M::OpCode_Server_ScoreLimitNotReached}) {
        SCOPED_TRACE(MemberName(later));
        Feed(later, "{}");
        EXPECT_TRUE(console.Contains("Refused match message " + MemberName(later)));
    }
    Feed(M::OpCode_Server_LooserUser, R"({"looser_user_id":")" + me->userId + R"("})");
    EXPECT_TRUE(console.Contains("the match has ended already with OpCode_Server_FinishGame"));
    EXPECT_EQ(screen->MatchState().Ending(), M::OpCode_Server_FinishGame);
    driver.Step(3.5);
    EXPECT_TRUE(ResultIsUp());
    EXPECT_EQ(driver.Coordinator().GetIfPanelIsUp<Panel_MatchResult>(1).second->gameFinishState, GameFinishState::Winner);
}

}  // namespace
