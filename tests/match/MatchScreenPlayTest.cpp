// The real screen plays a whole match on the test server against another client: every move
// goes through the screen's board, and at the end both boards are the same.
#include "board/HintProcessor.h"
#include "match/Panel_MatchResult.h"
#include "tests/match/MatchScreenWorld.h"

namespace {

using M = MatchOpCodes;

TEST_F(MatchScreenWorld, TwoClientsPlayAWholeMatchAndTheirBoardsEndTheSame) {
    auto opp = ConnectMatchClient(driver.Loop(), server, realtime, arenas, "opp", 100);
    MatchTestClient* other = opp.get();
    other->socket->onMatchData.Add([other](const MatchData& data) {
        other->received.push_back(ReadMatchMessage(data.opCode, data.data, other->state->Players()));
        other->state->Apply(other->received.back());
        const PlayerID seat = other->state->SelfPlayerID();
        if (seat == PlayerID::Player_Unspecified || other->state->Waiting() != seat ||
            other->received.back().opCode != M::OpCode_Server_WaitForSelect) {
            return;
        }
        HintProcessor hints;
        if (!hints.SetData(other->state->HorizontalLines(), other->state->VerticalLines())) return;
        const LineModel line = hints.GetHint();
        WaitForSelectFinishedMessage move;
        move.player_id = seat;
        move.x = line.x;
        move.y = line.y;
        move.horizontal = line.horizontal;
        other->Send(M::OpCode_Client_WaitForSelectFinished, move);
    });
    matchId = matches.CreateMatch("2_8_0", {me->userId, other->userId});
    ASSERT_FALSE(matchId.empty());
    Open();
    ASSERT_TRUE(JoinClient(*other));

    // The screen's player picks its lines on the screen's board, as a tap would.
    size_t turnsPlayed = 0;
    int boardLines = 0;
    size_t boardBoxes = 0;
    const bool finished = driver.Loop().RunUntil(
        [&] {
            if (ResultIsUp()) return true;
            const auto waits = me->CountOf(M::OpCode_Server_WaitForSelect);
            auto* board = screen && ScreenIsUp() ? screen->pemtarPresenter.Get() : nullptr;
            if (board) {
                // What the board shows, read while it stands (it goes when the result opens).
                int lines = 0;
                for (const auto& [key, view] : board->linePresenterDictionary) lines += view.Get() ? 1 : 0;
                boardLines = lines;
                boardBoxes = screen->drawnBoxesCount();
            }
            if (board && board->IsSelfWaitTurn && waits > turnsPlayed &&
                screen->MatchState().Waiting() == screen->SelfPlayerID) {
                turnsPlayed = waits;
                HintProcessor hints;
                if (hints.SetData(screen->MatchState().HorizontalLines(), screen->MatchState().VerticalLines())) {
                    EXPECT_TRUE(board->waitSelectAction(screen->SelfPlayerID, DoneActionType::Clicked, hints.GetHint()));
                }
            }
            return false;
        },
        3000000);
    ASSERT_TRUE(finished);
    auto view = matches.Match(matchId);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->linesDrawn, 144);
    EXPECT_EQ(view->capturedBoxes, 64);
    EXPECT_EQ(me->state->HorizontalLines(), other->state->HorizontalLines());
    EXPECT_EQ(me->state->VerticalLines(), other->state->VerticalLines());
    EXPECT_EQ(me->state->Boxes(), other->state->Boxes());
    EXPECT_EQ(me->state->RefusedCount(), 0);
    EXPECT_EQ(boardLines, 144);
    EXPECT_EQ(boardBoxes, 64u);
}

}  // namespace
