// The real match screen against the test server's played matches, its screens compared with the
// server's wallet: a finished match's rewards on the result screen are what the server paid
// (after the fee it took at the start), a player whose turns all run out sees its loss and keeps
// it, a player who cannot pay the fee is refused and its screen closes with the wallet as it
// was, a player back before the start is greeted again and the match starts, and a drawn
// match pays each drawn player the share its result screen shows.
#include <optional>

#include <nlohmann/json.hpp>

#include "framework/dialogs/Popup_Message.h"
#include "match/MatchMessageReader.h"
#include "tests/match/DrawnGameLines.h"
#include "tests/match/MatchScreenWorld.h"
#include "tests/match/MatchShownRewards.h"

namespace {

using M = MatchOpCodes;

struct MatchScreenEconomy : MatchScreenWorld {
    int32_t Coins(const std::string& userId) {
        return nlohmann::json::parse(server.World().Account(userId)->wallet).value("coins", 0);
    }
    // Whether the dialog on top is a message dialog titled `title`.
    bool DialogTitled(const std::string& title) {
        auto* popup = dynamic_cast<Popup_Message*>(driver.Coordinator().currentPopup());
        auto* text = popup ? popup->title.Get() : nullptr;
        return text && (text->text == title || text->text == GameExtensions::ToFixFarsi(title));
    }
    std::unique_ptr<MatchTestClient> Opponent(bool plays) {
        auto opp = ConnectMatchClient(driver.Loop(), server, realtime, arenas, "opp", 100);
        MatchTestClient* other = opp.get();
        other->socket->onMatchData.Add([other, plays](const MatchData& data) {
            other->Read(data);
            if (plays && other->OwnTurnOpened()) (void)other->SendHintLine();
        });
        return opp;
    }
    // An opponent drawing, on its turn, the next line of the script.
    std::unique_ptr<MatchTestClient> ScriptedOpponent(const std::vector<LineModel>& script) {
        auto opp = ConnectMatchClient(driver.Loop(), server, realtime, arenas, "opp", 100);
        MatchTestClient* other = opp.get();
        other->socket->onMatchData.Add([other, &script](const MatchData& data) {
            other->Read(data);
            if (!other->OwnTurnOpened()) return;
            const auto line = NextScriptedLine(script, other->state->HorizontalLines(), other->state->VerticalLines());
            if (!line) return;
            WaitForSelectFinishedMessage move;
            move.player_id = other->state->SelfPlayerID();
            move.horizontal = line->horizontal;
            move.x = line->x;
            move.y = line->y;
            other->Send(MatchOpCodes::OpCode_Client_WaitForSelectFinished, move);
        });
        return opp;
    }
    // One frame's play of the screen's player: on its open turn the script's next line is
    // picked on the board as a tap would pick it.
    void PlayScriptOnBoard(const std::vector<LineModel>& script) {
        auto* board = screen && ScreenIsUp() ? screen->pemtarPresenter.Get() : nullptr;
        if (!board) return;
        const auto turnsOpened = me->CountOf(M::OpCode_Server_WaitForSelect);
        if (!board->IsSelfWaitTurn || turnsOpened <= turnsPlayed || screen->MatchState().Waiting() != screen->SelfPlayerID) {
            return;
        }
        const auto line = NextScriptedLine(script, screen->MatchState().HorizontalLines(), screen->MatchState().VerticalLines());
        if (!line) return;
        turnsPlayed = turnsOpened;
        EXPECT_TRUE(board->waitSelectAction(screen->SelfPlayerID, DoneActionType::Clicked, *line));
    }
    // A whole drawn match with the screen's player in `seat`: its result screen shows the draw
    // and the share, and both wallets moved by exactly what each drawn player's result shows.
    void PlayADraw(PlayerID seat) {
        const std::vector<LineModel> script = DrawnGameLines(8);
        auto opp = ScriptedOpponent(script);
        const std::vector<std::string> order = seat == PlayerID::Player_One
                                                   ? std::vector<std::string>{me->userId, opp->userId}
                                                   : std::vector<std::string>{opp->userId, me->userId};
        matchId = matches.CreateMatch("2_8_0", order);
        ASSERT_FALSE(matchId.empty());
        Open();
        ASSERT_TRUE(JoinClient(*opp));
        // The match screen goes once the result screen replaces it: its seat is read while it is up.
        std::optional<PlayerID> seated;
        ASSERT_TRUE(driver.Loop().RunUntil(
            [&] {
                if (screen && ScreenIsUp()) seated = screen->SelfPlayerID;
                PlayScriptOnBoard(script);
                return ReadResult() != nullptr;
            },
            3000000));
        driver.Step(3);  // every reward item is up
        auto* result = ReadResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(seated, seat);
        ASSERT_TRUE(matches.Match(matchId));
        EXPECT_EQ(matches.Match(matchId)->linesDrawn, static_cast<int32_t>(script.size())) << "the script played whole";
        EXPECT_EQ(result->gameFinishState, GameFinishState::Tie);
        const ArenaItem& arena = arenas.at("2_8_0");
        const int32_t shownCoins = MatchRewardSum(result->shownRewards, CurrencyType::Coin);
        // 70 % of the first place's 100 coins, halved and cut to tens.
        EXPECT_EQ(shownCoins, 30);
        const int32_t fee = arena.feeCurrencyData.Amount;
        EXPECT_EQ(Coins(me->userId), 500 - fee + shownCoins);
        // The other drawn player's result screen, from the finish message it received.
        ASSERT_TRUE(driver.Loop().RunUntil([&] { return opp->CountOf(M::OpCode_Server_FinishGame) > 0; }, 400000));
        const FinishGameMessage* finish = nullptr;
        for (const auto& message : opp->received) {
            if (const auto* read = message.As<FinishGameMessage>()) finish = read;
        }
        ASSERT_TRUE(finish);
        const auto oppShown = MatchShownRewards(arena, *finish, opp->userId);
        EXPECT_EQ(MatchRewardSum(oppShown, CurrencyType::Coin), shownCoins);
        EXPECT_EQ(Coins(opp->userId), 500 - fee + MatchRewardSum(oppShown, CurrencyType::Coin));
    }
};

TEST_F(MatchScreenEconomy, TheResultScreensRewardsAreWhatTheServerPaidAfterTheFee) {
    auto opp = Opponent(true);
    matchId = matches.CreateMatch("2_8_0", {me->userId, opp->userId});
    ASSERT_FALSE(matchId.empty());
    Open();
    ASSERT_TRUE(JoinClient(*opp));
    ASSERT_TRUE(driver.Loop().RunUntil(
        [&] {
            PlayOnBoard();
            return ReadResult() != nullptr;
        },
        3000000));
    driver.Step(3);  // every reward item is up
    auto* result = ReadResult();
    ASSERT_TRUE(result);
    int32_t shownCoins = 0;
    for (const auto& reward : result->shownRewards) shownCoins += reward.Type == CurrencyType::Coin ? reward.Amount : 0;
    const int32_t fee = arenas.at("2_8_0").feeCurrencyData.Amount;
    EXPECT_EQ(Coins(me->userId), 500 - fee + shownCoins);
    EXPECT_EQ(shownCoins > 0, result->gameFinishState != GameFinishState::Looser);
}

TEST_F(MatchScreenEconomy, ADrawnMatchPaysTheFirstSeatTheShareItsResultScreenShows) { PlayADraw(PlayerID::Player_One); }

TEST_F(MatchScreenEconomy, ADrawnMatchPaysTheSecondSeatTheShareItsResultScreenShows) { PlayADraw(PlayerID::Player_Two); }

TEST_F(MatchScreenEconomy, APlayerWhoseTurnsRunOutSeesItsLossAndKeepsIt) {
    auto opp = Opponent(true);
    matchId = matches.CreateMatch("2_8_0", {me->userId, opp->userId});
    Open();
    ASSERT_TRUE(JoinClient(*opp));
    // The screen's player never plays: three turns of 15 seconds run out.
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return me->CountOf(M::OpCode_Server_LooserUser) > 0; }, 3000000));
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return opp->state->Ending().has_value(); }, 400000));
    driver.Step(1);
    EXPECT_TRUE(DialogTitled("باختی"));
    EXPECT_FALSE(DialogTitled("بازی کنسل شد!"));
    EXPECT_EQ(me->CountOf(M::OpCode_Server_ScoreLimitNotReached), 0u);
    EXPECT_EQ(opp->state->Ending(), M::OpCode_Server_ScoreLimitNotReached);
    const int32_t fee = arenas.at("2_8_0").feeCurrencyData.Amount;
    EXPECT_EQ(Coins(me->userId), 500 - fee);
    EXPECT_EQ(Coins(opp->userId), 500);
}

TEST_F(MatchScreenEconomy, APlayerWhoCannotPayTheFeeIsRefusedAndItsScreenCloses) {
    auto opp = Opponent(false);
    server.World().EditAccount(me->userId, [](TestAccount& account) { account.wallet = R"({"coins":49,"gems":100})"; });
    matchId = matches.CreateMatch("2_8_0", {me->userId, opp->userId});
    Open();
    EXPECT_TRUE(driver.Loop().RunUntil([&] { return !ScreenIsUp(); }, 20000));
    EXPECT_EQ(me->CountOf(M::OpCode_Server_WaitGameGetReady), 0u);
    EXPECT_EQ(Coins(me->userId), 49);
    ASSERT_TRUE(JoinClient(*opp));
    EXPECT_EQ(matches.Match(matchId)->phase, TestServerMatchGame::Phase::WaitingForPlayers);
}

TEST_F(MatchScreenEconomy, APlayerBackBeforeTheStartIsGreetedAgainAndTheMatchStarts) {
    auto opp = Opponent(true);
    matchId = matches.CreateMatch("2_8_0", {me->userId, opp->userId});
    ASSERT_TRUE(JoinClient(*opp));
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return opp->CountOf(M::OpCode_Server_WaitGameGetReady) == 1; }, 400000));
    // The opponent's connection drops before the start and it comes back on a new socket.
    ASSERT_TRUE(server.DropConnection(opp->userId));
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return !realtime.PresenceOf(opp->userId).has_value(); }, 400000));
    auto back = ConnectMatchSocket(driver.Loop(), server.Port(), opp->userId, "opp", opp->session, arenas);
    MatchTestClient* raw = back.get();
    back->socket->onMatchData.Add([raw](const MatchData& data) { raw->Read(data); });
    ASSERT_TRUE(JoinClient(*back));
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return back->CountOf(M::OpCode_Server_WaitGameGetReady) == 1; }, 400000));
    EXPECT_EQ(back->state->SelfPlayerID(), PlayerID::Player_Two);
    // The screen's player comes in and the match starts for both, each fee taken once.
    Open();
    ASSERT_TRUE(driver.Loop().RunUntil(
        [&] { return back->state->Started() && screen->pemtarPresenter && screen->pemtarPresenter->dotsPositions; },
        400000));
    const int32_t fee = arenas.at("2_8_0").feeCurrencyData.Amount;
    EXPECT_EQ(Coins(me->userId), 500 - fee);
    EXPECT_EQ(Coins(opp->userId), 500 - fee);
}

}  // namespace
