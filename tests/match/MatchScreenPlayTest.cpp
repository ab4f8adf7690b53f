// Whole matches on the test server played through the real screen: against another client that
// speaks the protocol, and with every seat's player on a real screen of its own game (the others
// in peer processes, MatchScreenPeer.h). Every move is picked on a screen's board, and at the
// end every board shows the same lines and boxes and every result screen its player's outcome.
#include <memory>
#include <optional>

#include "board/GameFinishState.h"
#include "match/Panel_MatchResult.h"
#include "tests/match/MatchScreenPeer.h"
#include "tests/match/MatchScreenWorld.h"

namespace {

constexpr int64_t kMatchFrames = 3000000;

// The first two lines of a board's text: its counts of lines and boxes.
std::string Counts(const std::string& board) {
    const auto first = board.find('\n');
    return board.substr(0, first == std::string::npos ? first : board.find('\n', first + 1));
}

TEST_F(MatchScreenWorld, TwoClientsPlayAWholeMatchAndTheirBoardsEndTheSame) {
    auto opp = ConnectMatchClient(driver.Loop(), server, realtime, arenas, "opp", 100);
    MatchTestClient* other = opp.get();
    other->socket->onMatchData.Add([other](const MatchData& data) {
        other->Read(data);
        if (other->OwnTurnOpened()) (void)other->SendHintLine();
    });
    matchId = matches.CreateMatch("2_8_0", {me->userId, other->userId});
    ASSERT_FALSE(matchId.empty());
    Open();
    ASSERT_TRUE(JoinClient(*other));

    // The screen's player picks its lines on the screen's board, as a tap would.
    const bool finished = driver.Loop().RunUntil(
        [&] {
            PlayOnBoard();
            return ResultIsUp();
        },
        kMatchFrames);
    ASSERT_TRUE(finished);
    auto view = matches.Match(matchId);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->linesDrawn, 144);
    EXPECT_EQ(view->capturedBoxes, 64);
    EXPECT_EQ(me->state->HorizontalLines(), other->state->HorizontalLines());
    EXPECT_EQ(me->state->VerticalLines(), other->state->VerticalLines());
    EXPECT_EQ(me->state->Boxes(), other->state->Boxes());
    EXPECT_EQ(me->state->RefusedCount(), 0);
    EXPECT_EQ(Counts(shownBoard), "lines 144\nboxes 64");
}

// The fixture's screen on the first seat and a peer's screen on each other seat.
struct MatchScreensWorld : MatchScreenWorld {
    ~MatchScreensWorld() override {
        stepping.Reset();
        peers.clear();
    }

    // Plays a whole match of `arena` with `others` peers; returns once every screen shows its
    // result (or a peer is gone), with the peers' endings.
    void PlayWithPeers(const std::string& arena, int others) {
        std::vector<std::string> ids{me->userId};
        std::vector<MatchScreenPeer::Account> accounts;
        for (int i = 1; i <= others; ++i) {
            MatchScreenPeer::Account account{"", "peer" + std::to_string(i), "حریف " + std::to_string(i)};
            account.userId = AddMatchAccount(server, account.username, 100);
            ids.push_back(account.userId);
            accounts.push_back(account);
        }
        matchId = matches.CreateMatch(arena, ids);
        ASSERT_FALSE(matchId.empty());
        for (const auto& account : accounts) {
            peers.push_back(std::make_unique<MatchScreenPeer>(server, account, matchId));
            ASSERT_TRUE(peers.back()->Alive()) << account.username << "'s game did not join the match";
        }
        stepping = driver.Loop().AddHook(LoopPhase::EndOfFrame, [this] {
            for (auto& peer : peers) peer->Tick();
        });
        Open();
        const bool finished = driver.Loop().RunUntil(
            [&] {
                PlayOnBoard();
                bool all = ReadResult() != nullptr;
                for (const auto& peer : peers) all = all && (peer->Done() || !peer->Alive());
                return all;
            },
            kMatchFrames);
        stepping.Reset();
        for (auto& peer : peers) endings.push_back(peer->Finish());
        for (size_t i = 0; i < endings.size(); ++i) {
            SCOPED_TRACE("peer " + std::to_string(i + 1));
            EXPECT_EQ(endings[i].exitStatus, 0);
            EXPECT_GT(endings[i].moves, 0) << "its lines were not picked on its board";
        }
        ASSERT_TRUE(finished);
        auto* result = ReadResult();
        ASSERT_TRUE(result);
        outcome = result->gameFinishState;
    }

    // Every board ends full and the same as the own one.
    void ExpectTheSameFullBoards() {
        auto view = matches.Match(matchId);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->linesDrawn, 144);
        EXPECT_EQ(view->capturedBoxes, 64);
        EXPECT_EQ(Counts(shownBoard), "lines 144\nboxes 64");
        EXPECT_GT(movesPicked, 0);
        for (size_t i = 0; i < endings.size(); ++i) {
            SCOPED_TRACE("peer " + std::to_string(i + 1));
            EXPECT_EQ(endings[i].board, shownBoard);
        }
    }

    // What the other side's screens show for `own`: a draw stays a draw.
    static GameFinishState Opposite(GameFinishState own) {
        if (own == GameFinishState::Tie) return GameFinishState::Tie;
        return own == GameFinishState::Winner ? GameFinishState::Looser : GameFinishState::Winner;
    }

    [[nodiscard]] std::optional<GameFinishState> PeerOutcome(size_t peer) const {
        const auto& shown = endings.at(peer).outcome;
        return shown ? std::optional(static_cast<GameFinishState>(*shown)) : std::nullopt;
    }

    std::vector<std::unique_ptr<MatchScreenPeer>> peers;
    std::vector<MatchScreenPeer::Ending> endings;
    GameFinishState outcome = GameFinishState::Tie;
    LoopHook stepping;
};

TEST_F(MatchScreensWorld, TwoScreensPlayAWholeMatchAndBothBoardsEndTheSame) {
    PlayWithPeers("2_8_0", 1);
    ASSERT_FALSE(HasFatalFailure());
    ExpectTheSameFullBoards();
    ASSERT_EQ(endings.size(), 1u);
    // 32 boxes each is a draw on both screens; otherwise one wins and the other loses.
    EXPECT_EQ(PeerOutcome(0), Opposite(outcome));
}

// Seats one and three against two and four.
TEST_F(MatchScreensWorld, FourScreensPlayATeamMatchAndTheTeamsEndOpposite) {
    PlayWithPeers("4_8_2", 3);
    ASSERT_FALSE(HasFatalFailure());
    ExpectTheSameFullBoards();
    ASSERT_EQ(endings.size(), 3u);
    // The teams' boxes decide: a draw (32 each) on every screen, else one team wins and the other loses.
    const GameFinishState other = Opposite(outcome);
    EXPECT_EQ(PeerOutcome(0), other);
    EXPECT_EQ(PeerOutcome(1), outcome);
    EXPECT_EQ(PeerOutcome(2), other);
}

}  // namespace
