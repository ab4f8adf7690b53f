// The online match screen driven by scripted matches on the test server: the end of a match
// for two seats and for teams with its delays, players leaving and losing, the cancellation, a
// rejoin's whole board, the match-state watchdog, the player's moves and purchases, and push-to-talk.
#include "tests/match/MatchScreenWorld.h"

#include "board/Popup_LeaveMatch.h"
#include "engine/Application.h"
#include "framework/audio/AudioManager.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/platform/PlatformServices.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "framework/dialogs/Popup_MicrophonePermission.h"
#include "framework/dialogs/Popup_Setting.h"
#include "match/PhotonVoiceCtrl.h"
#include "match/PhotonVoicePlayerStates.h"
#include "sdk/outbox/Outbox.h"
#include "match/Panel_MatchResult.h"
#include "match/PlayerGetReadyController.h"
#include "match/TeamScoreController.h"
#include "server/Panel_Authenticate.h"

namespace {

using M = MatchOpCodes;
using P = PlayerID;

// The tests act as the server: Feed hands the screen a raw message body and FeedRecord a typed
// one, while Sent returns the messages the client has sent so far under one op code. Sent
// accumulates over a test, so later checks compare counts instead of expecting an empty list.
struct MatchScreen : MatchScreenWorld {
    // A two-seat scripted match, the screen's player on seat 1 against "opp".
    void StartTwoSeats(int32_t hintCost = 10, int32_t foldCost = 0) {
        // The scripted match is set up before the screen opens on it, and the start message comes
        // last because it needs an open screen to receive it.
        ScriptedMatch();
        Open();
        Start("2_8_0", P::Player_One, {"opp"}, hintCost, foldCost);
    }
    // The coordinator returns a pair whose second half is the panel, so callers assert that the
    // result is up before they read through this pointer.
    Panel_MatchResult* Result() { return driver.Coordinator().GetIfPanelIsUp<Panel_MatchResult>(1).second; }
};

// One way a match can end. The body is the finish message with ME standing for the screen's
// player, whose id is known only at run time, and effectDelay is the time in seconds from that
// message to the board's finish effect.
struct FinishCase {
    const char* name;
    const char* body;
    GameFinishState outcome;
    double effectDelay;
};

TEST_F(MatchScreen, TwoSeatFinishesPlayTheirEffectThenOpenTheResult) {
    // The outcome follows from where the player's id stands in the ranking: alone under "0" it
    // wins, sharing "0" with the opponent it draws, and with no ranking at all it loses. The draw
    // also carries an unknown key "x" that names the opponent again, and this must not turn the
    // tie into something else.
    const FinishCase cases[] = {
        {"win", R"({"event_sender_player_id":1,"ranking":{"0":["ME"],"2":["opp"]}})", GameFinishState::Winner, 1.0},
        {"loss", R"({"event_sender_player_id":2,"ranking":{"0":["opp"],"2":["ME"]}})", GameFinishState::Looser, 1.0},
        {"draw", R"({"event_sender_player_id":1,"ranking":{"0":["ME","opp"],"x":["opp"]}})", GameFinishState::Tie, 0.5},
        {"nothing", R"({"event_sender_player_id":1})", GameFinishState::Looser, 1.0},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From the second case on, the previous case's result panel is still up and would satisfy
        // the checks below too early, so it is closed first.
        if (!first) driver.Coordinator().CloseAllPanels();
        first = false;
        StartTwoSeats();
        // A stored match is put in place so that the check after the finish proves it was removed;
        // without it that check would pass on an empty store.
        PlayerPrefsData::SetLastMatchData(NakamaManagerMatchData{true, matchId, "", P::Player_One});
        std::string body = c.body;
        // Each search starts again from the front of the body, so the loop ends only because the
        // user id itself holds no "ME". The draw and win bodies go through the same replacement as
        // the loss.
        for (auto at = body.find("ME"); at != std::string::npos; at = body.find("ME")) body.replace(at, 2, me->userId);
        Feed(M::OpCode_Server_FinishGame, body);
        EXPECT_FALSE(PlayerPrefsData::LastMatchData().has_value());
        EXPECT_FALSE(screen->pemtarPresenter->IsInputEnabled);
        // The steps bracket both delays. With a delay of 1.0 the effect is absent at 0.95 s and
        // due by 1.05 s, and the result is still closed at 3.05 s and open at 3.35 s. A draw runs
        // the same course half a second earlier.
        driver.Step(c.effectDelay - 0.05);
        EXPECT_FALSE(screen->pemtarPresenter->winGameGameObject->ActiveSelf());
        driver.Step(0.1);
        // The win object is shown to the winner alone; for a loss or a draw it has to stay hidden
        // even after the delay has passed.
        EXPECT_EQ(screen->pemtarPresenter->winGameGameObject->ActiveSelf(), c.outcome == GameFinishState::Winner);
        driver.Step(2.0);
        EXPECT_FALSE(ResultIsUp());
        driver.Step(0.3);
        ASSERT_TRUE(ResultIsUp());
        EXPECT_FALSE(ScreenIsUp());
        auto* result = Result();
        ASSERT_TRUE(result && result->isSetUp);
        EXPECT_EQ(result->gameFinishState, c.outcome);
        EXPECT_EQ(result->selfPlayerID, P::Player_One);
        EXPECT_EQ(result->avatarDataDictionary.size(), 2u);
    }
}

TEST_F(MatchScreen, ATeamWinByWinningTeamShowsTheTeamBarAndWins) {
    ScriptedMatch();
    Open();
    // The other ids fill the free seats in order, so with the screen's player on seat 2, "a" gets
    // seat 1, "b" seat 3 and "c" seat 4. That makes "c" the team mate.
    Start("4_8_2", P::Player_Two, {"a", "b", "c"});
    driver.Frames(2);
    EXPECT_TRUE(screen->teamScoreGameObject->ActiveSelf());
    ScoresMessage scores;
    scores.scores = {{P::Player_One, 1}, {P::Player_Two, 2}, {P::Player_Three, 0}, {P::Player_Four, 4}};
    scores.hint_cost = 12;
    FeedRecord(M::OpCode_Server_ScoreChanged, scores);
    // Team B is seats 2 and 4, so its score is 2 + 4 = 6, while seats 1 and 3 add up to 1.
    EXPECT_EQ(screen->teamScoreController->teamBScore, 6);
    EXPECT_EQ(screen->teamScoreController->leftSideScoreText->text, "۶");  // the own team on the left
    EXPECT_EQ(screen->hintCost, 12);
    // There is no ranking here and the event sender is seat 1, an opponent. The win and the first
    // rank therefore have to come from the winning team, which is expanded to its two members in
    // seat order.
    Feed(M::OpCode_Server_FinishGame, R"({"event_sender_player_id":1,"winner_team":4})");
    driver.Step(3.3);
    ASSERT_TRUE(ResultIsUp());
    EXPECT_EQ(Result()->gameFinishState, GameFinishState::Winner);
    EXPECT_EQ(Result()->ranking.at(PlayerRank::Rank1), (std::vector<std::string>{me->userId, "c"}));
}

TEST_F(MatchScreen, AnOpponentLeavesAndAnotherLosesWhileTheMatchGoesOn) {
    ScriptedMatch();
    Open();
    // Seats 2, 3 and 4 go to "b", "c" and "d", and the toasts below name the players by these seat
    // numbers.
    Start("4_8_0", P::Player_One, {"b", "c", "d"});
    OpponentLeftMessage left;
    left.left_user_id = "b";
    FeedRecord(M::OpCode_Server_Opponent_Left, left);
    EXPECT_TRUE(ToastShown("بازیکن حریف2 از بازی رو خارج شد!"));
    LooserMessage lost;
    lost.looser_user_id = "c";
    FeedRecord(M::OpCode_Server_LooserUser, lost);
    EXPECT_TRUE(ToastShown("بازیکن حریف3 بازی رو باخت"));
    lost.looser_user_id = "nobody";  // no seat: nothing to gray
    FeedRecord(M::OpCode_Server_LooserUser, lost);
    // Six seconds is longer than the delay after which the player's own loss closes the screen, so
    // a close wrongly scheduled by another player's loss would show here.
    driver.Step(6);
    EXPECT_TRUE(ScreenIsUp());
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Message>());
}

TEST_F(MatchScreen, LosingAllHeartsShowsTheDialogThatClosesTheScreenByItself) {
    StartTwoSeats();
    PlayerPrefsData::SetLastMatchData(NakamaManagerMatchData{true, matchId, "", P::Player_One});
    LooserMessage lost;
    // The same message that only raised a toast for another seat ends the match for this player
    // when it carries the player's own id: the dialog opens and both the settings button and the
    // board are locked.
    lost.looser_user_id = me->userId;
    FeedRecord(M::OpCode_Server_LooserUser, lost);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_Message>());
    EXPECT_FALSE(screen->settingsButton->Interactable());
    EXPECT_FALSE(screen->pemtarPresenter->IsInputEnabled);
    // The screen is still up at 4.8 s and gone at 5.2 s without a tap on the dialog, which places
    // the automatic close at about five seconds.
    driver.Step(4.8);
    EXPECT_TRUE(ScreenIsUp());
    driver.Step(0.4);
    EXPECT_FALSE(ScreenIsUp());
    EXPECT_FALSE(PlayerPrefsData::LastMatchData().has_value());
}

TEST_F(MatchScreen, ACancelledMatchClosesTheScreenFiveSecondsLaterAndKeepsTheStoredMatch) {
    ScriptedMatch();
    Open({NakamaUserData("opp", "opp", "حریف", "cosmetic_avatar_default", 3)});
    PlayerPrefsData::SetLastMatchData(NakamaManagerMatchData{true, matchId, "", P::Player_One});
    WaitGameGetReadyMessage wait;
    wait.your_player_id = P::Player_One;
    wait.arena_name = "2_8_0";
    // This message gives the seat and the arena, but no start follows, so the cancellation arrives
    // while the players are still getting ready.
    FeedRecord(M::OpCode_Server_WaitGameGetReady, wait);
    Feed(M::OpCode_Server_MatchCancelled, R"({"event_sender_player_id":1})");
    driver.Step(0.9);  // the notice's animation
    EXPECT_TRUE(screen->playerGetReadyController->cancellGameObject->ActiveSelf());
    // Together with the 0.9 s above, the screen is still up 5.7 s after the cancellation and gone
    // by 6.1 s.
    driver.Step(4.8);
    EXPECT_TRUE(ScreenIsUp());
    driver.Step(0.4);
    EXPECT_FALSE(ScreenIsUp());
    // Unlike a finish or the player's own loss, a cancellation leaves the stored match where it
    // is.
    EXPECT_TRUE(PlayerPrefsData::LastMatchData().has_value());
}

TEST_F(MatchScreen, ARejoinDrawsTheWholeBoardAndOpensTheTurn) {
    ScriptedMatch();
    Open();
    // The snapshot takes the place of the usual start: this one message has to bring the seats,
    // scores, hearts, fold costs, turn, lines and boxes.
    RejoinSnapshot rejoin;
    rejoin.your_player_id = P::Player_Two;
    rejoin.arena_name = "2_8_0";
    rejoin.current_turn_player_id = P::Player_Two;
    rejoin.turn_time_normal_remaining_second = 7;
    rejoin.start.player_number = 2;
    rejoin.start.hint_cost = 10;
    rejoin.start.players_nakama_api_user = {{P::Player_One, User("opp", "حریف")}, {P::Player_Two, User(me->userId, "آرش")}};
    rejoin.start.player_scores = {{P::Player_One, 1}, {P::Player_Two, 1}};
    rejoin.start.player_health = {{P::Player_One, 3}, {P::Player_Two, 2}};
    rejoin.start.player_fold_costs = {{P::Player_One, 5}, {P::Player_Two, 0}};
    // An 8 by 8 board has one more row of horizontal lines than boxes and one more column of
    // vertical ones, hence 8 by 9 and 9 by 8.
    rejoin.horizontal_lines = Grid(8, 9);
    rejoin.vertical_lines = Grid(9, 8);
    // Box (0, 0) closed by seat 1, box (2, 0) by seat 2.
    for (auto [x, owner] : {std::pair{0, 1}, std::pair{2, 2}}) {
        // A box at (x, 0) is closed by horizontal lines (x, 0) and (x, 1) and vertical lines (x,
        // 0) and (x + 1, 0). For box (2, 0) the right side is vertical line (3, 0), which is one
        // of the views checked below.
        rejoin.horizontal_lines[x][0] = rejoin.horizontal_lines[x][1] = LineData{owner, true};
        rejoin.vertical_lines[x][0] = rejoin.vertical_lines[x + 1][0] = LineData{owner, true};
    }
    rejoin.boxes = BoxDataGrid(8, std::vector<BoxData>(8));
    // All 64 boxes are sent with their own coordinates and no owner, and two then get one. The
    // count of 2 drawn boxes below shows that unowned boxes are not drawn.
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) rejoin.boxes[x][y] = BoxData{P::Player_Unspecified, x, y};
    }
    rejoin.boxes[0][0].owner_player_id = P::Player_One;
    rejoin.boxes[2][0].owner_player_id = P::Player_Two;
    // A departed user who matches no seat must not stop the rest of the snapshot from being
    // applied.
    rejoin.left_user_ids = {"someone without a seat"};
    FeedRecord(M::OpCode_Server_Rejoin, rejoin);
    // The board is built some time after the message is taken, so its views can be read only once
    // the dot positions exist.
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return screen->pemtarPresenter && screen->pemtarPresenter->dotsPositions; },
                                       200000));
    driver.Frames(2);
    auto* board = screen->pemtarPresenter.Get();
    for (const auto& [h, x, y] : {std::tuple{true, 0, 0}, std::tuple{true, 0, 1}, std::tuple{false, 3, 0}}) {
        EXPECT_NE(board->LineView(h, x, y), nullptr) << h << x << y;
    }
    EXPECT_EQ(screen->drawnBoxesCount(), 2u);
    EXPECT_EQ(screen->SelfPlayerID, P::Player_Two);
    EXPECT_TRUE(board->IsSelfWaitTurn);
    EXPECT_TRUE(screen->hintButton->Interactable());
    // The text comes from the player's own seat, where a fold costs 0, and not from the opponent's
    // cost of 5.
    EXPECT_EQ(screen->foldCostText->text, "رایگان");
    EXPECT_FALSE(screen->waitGameGetReadyGameObject->ActiveSelf());  // a rejoin never shows the versus layer
    // The own turn takes one free line.
    EXPECT_FALSE(board->waitSelectAction(P::Player_Two, DoneActionType::Clicked, LineModel(true, 0, 0)));
    // The refused line was already drawn in the snapshot. The refusal does not use up the turn, so
    // a free line is still accepted afterwards, and it is the one move sent.
    EXPECT_TRUE(board->waitSelectAction(P::Player_Two, DoneActionType::Clicked, LineModel(true, 5, 5)));
    Settle();
    ASSERT_EQ(Sent(M::OpCode_Client_WaitForSelectFinished).size(), 1u);
}

TEST_F(MatchScreen, TwentySecondsOfSilenceCloseTheSocketAndLeadToTheLogin) {
    StartTwoSeats();
    PlayerPrefsData::SetLastMatchData(NakamaManagerMatchData{true, matchId, "", P::Player_One});
    // No message is fed after the start, so the silence runs on undisturbed. At 19.5 s the limit
    // is not yet reached, and the disconnect itself is awaited as a condition because it depends
    // on the socket closing.
    driver.Step(19.5);
    EXPECT_TRUE(nakama->IsConnected);
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return !nakama->IsConnected; }, 20000));
    EXPECT_TRUE(console.Contains("Match State Timeout"));
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_Authenticate>(); }, 20000));
    // The login rejoins the stored match: it is still there.
    EXPECT_TRUE(PlayerPrefsData::LastMatchData().has_value());
}

TEST_F(MatchScreen, TheCurtainOpensWithItsThreeSoundsInOrder) {
    // The audio manager is created before the screen opens because this test reads the played
    // clips back from the audio history.
    ASSERT_NE(AudioManager::Create(driver.Catalogue()), nullptr);
    ScriptedMatch();
    Open({NakamaUserData("opp", "opp", "حریف", "", 3)});  // the versus road
    Start("2_8_0", P::Player_One, {"opp"});
    // Clearing the history after the start leaves only what is played during the next three
    // seconds.
    driver.Audio().ClearHistory();
    driver.Step(3);
    std::vector<std::string> curtain;
    // The names are collected in playing order and other clips are skipped. Since the whole list
    // is compared, a missing, repeated or swapped sound fails the test.
    for (const auto& played : driver.Audio().History()) {
        for (const char* name : {"OPEN-MM", "OPEN-VS-FIND", "GET-CAPTURED"}) {
            if (played.clip.find(name) != std::string::npos) curtain.push_back(name);
        }
    }
    EXPECT_EQ(curtain, (std::vector<std::string>{"OPEN-MM", "OPEN-VS-FIND", "GET-CAPTURED"}));

    // Three seconds after the start the greeting banner stands over the board for five seconds.
    driver.Step(0.5);
    // The banner is up 3.5 s after the start and gone at 9 s, which leaves room around its span
    // from 3 to 8 s.
    EXPECT_NE(driver.Find("MatchStartBanner(Clone)"), nullptr);
    driver.Step(5.5);
    EXPECT_EQ(driver.Find("MatchStartBanner(Clone)"), nullptr);
}

TEST_F(MatchScreen, APlayerMetWhoIsNotAFriendBecomesASuggestion) {
    StartTwoSeats();
    // The suggestion is recorded as the match starts, without waiting for its end, and the
    // player's own seat is left out.
    EXPECT_TRUE(nakama->suggestionsFriendDictionary.ContainsKey("opp"));
    EXPECT_FALSE(nakama->suggestionsFriendDictionary.ContainsKey(me->userId));
}

TEST_F(MatchScreen, TheLockedHintButtonOffersItsHelp) {
    StartTwoSeats();
    // Disabling the hint button brings up a separate object that takes the tap and opens the help;
    // enabling the button hides that object again so that taps reach the hint.
    screen->SetActiveHintButton(false);
    ASSERT_TRUE(screen->hintTutorialGameObject->ActiveInHierarchy());
    ASSERT_TRUE(driver.Tap("HintTutorial"));
    driver.Step(0.5);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_TutorialHint>());
    screen->SetActiveHintButton(true);
    EXPECT_FALSE(screen->hintTutorialGameObject->ActiveInHierarchy());
}

TEST_F(MatchScreen, AFriendMetInAMatchIsNoSuggestion) {
    // The friendship has to be in place before the start, because that is when opponents are
    // turned into suggestions.
    nakama->mutualFriendsDictionary["opp"] = FriendData();
    StartTwoSeats();
    EXPECT_FALSE(nakama->suggestionsFriendDictionary.ContainsKey("opp"));
}

TEST_F(MatchScreen, TheOwnTurnSendsOneMoveForAFreeLineOnly) {
    StartTwoSeats();
    auto horizontal = Grid(8, 9);
    horizontal[1][1] = LineData{2, true};
    // The opponent's turn comes first to show that a free line is refused and the hint stays
    // locked when it is not the player's turn.
    OpenTurn(P::Player_Two, horizontal);
    auto* board = screen->pemtarPresenter.Get();
    EXPECT_FALSE(screen->hintButton->Interactable());
    EXPECT_FALSE(board->waitSelectAction(P::Player_One, DoneActionType::Clicked, LineModel(true, 3, 3)));
    OpenTurn(P::Player_One, horizontal);
    EXPECT_TRUE(screen->hintButton->Interactable());
    EXPECT_TRUE(screen->foldButton->Interactable());
    EXPECT_FALSE(board->waitSelectAction(P::Player_One, DoneActionType::Clicked, LineModel(true, 1, 1)));  // drawn
    EXPECT_TRUE(board->waitSelectAction(P::Player_One, DoneActionType::Clicked, LineModel(false, 4, 2)));
    // This line is free too, so the refusal comes from the turn having been used by the accepted
    // move before it.
    EXPECT_FALSE(board->waitSelectAction(P::Player_One, DoneActionType::Clicked, LineModel(false, 5, 2)));  // one a turn
    Settle();
    auto moves = Sent(M::OpCode_Client_WaitForSelectFinished);
    ASSERT_EQ(moves.size(), 1u);
    auto move = MatchMessageCodec::Decode<WaitForSelectFinishedMessage>(moves[0].data);
    EXPECT_EQ(move.player_id, P::Player_One);
    EXPECT_EQ(move.x, 4);
    EXPECT_EQ(move.y, 2);
    EXPECT_FALSE(move.horizontal);
    // The line is drawn when the server says so.
    EXPECT_EQ(board->LineView(false, 4, 2), nullptr);
    // The horizontal flag is left at its default, which makes this the vertical line (4, 2) that
    // the player picked.
    SelectLineMessage drawn;
    drawn.player_id = P::Player_One;
    drawn.x = 4;
    drawn.y = 2;
    FeedRecord(M::OpCode_Server_SelectLine, drawn);
    EXPECT_NE(board->LineView(false, 4, 2), nullptr);
    EXPECT_EQ(screen->selfDrawnLinesCount, 1);
    // A line off the board is refused before it reaches the board.
    drawn.x = 40;
    FeedRecord(M::OpCode_Server_SelectLine, drawn);
    EXPECT_TRUE(console.Contains("Refused match message OpCode_Server_SelectLine"));
}

TEST_F(MatchScreen, AHintIsBoughtWithExactlyEnoughGemsAndOneShortOnlyToasts) {
    StartTwoSeats(10, 0);
    OpenTurn(P::Player_One);
    // With a cost of 10, nine gems are one short: the client refuses by itself, sends nothing and
    // leaves the button usable. Ten gems pass below, so a balance equal to the cost is enough.
    nakama->Wallet->Gems = 9;
    screen->OnHintButtonClicked();
    Settle();
    EXPECT_TRUE(Sent(M::OpCode_Client_PurchaseHint).empty());
    EXPECT_TRUE(ToastShown("الماس کافی برای کمک نداری!"));
    EXPECT_TRUE(screen->hintButton->Interactable());
    nakama->Wallet->Gems = 10;
    screen->OnHintButtonClicked();
    Settle();
    EXPECT_EQ(Sent(M::OpCode_Client_PurchaseHint).size(), 1u);
    EXPECT_FALSE(screen->hintButton->Interactable());

    PurchaseHintResultMessage result;
    result.is_purchased = true;
    result.horizontal_lines = Grid(8, 9);
    result.vertical_lines = Grid(9, 8);
    result.updated_wallet = {{"gems", 0}};
    FeedRecord(M::OpCode_Server_PurchaseHintResult, result);
    EXPECT_EQ(nakama->Wallet->Gems, 0);
    EXPECT_EQ(nakama->Wallet->Coins, 500);  // only "gems" came
    EXPECT_EQ(screen->gemText->text, "۰");
    Settle();
    // The server's answer brings the lines but no hint. The client works out the line from those
    // grids and sends its coordinates back.
    auto hints = Sent(M::OpCode_Client_CalculatedHint);
    ASSERT_EQ(hints.size(), 1u);
    auto hint = MatchMessageCodec::Decode<HintMessage>(hints[0].data);
    EXPECT_GE(hint.x, 0);
    EXPECT_GE(hint.y, 0);

    // On a full board the engine has no line: nothing is drawn or sent.
    for (auto& column : result.horizontal_lines) for (auto& cell : column) cell = LineData{1, true};
    for (auto& column : result.vertical_lines) for (auto& cell : column) cell = LineData{1, true};
    FeedRecord(M::OpCode_Server_PurchaseHintResult, result);
    Settle();
    // The earlier hint is still in the list, so a count of 1 means that the full board added
    // nothing.
    EXPECT_EQ(Sent(M::OpCode_Client_CalculatedHint).size(), 1u);
    result.is_purchased = false;
    FeedRecord(M::OpCode_Server_PurchaseHintResult, result);
    EXPECT_TRUE(ToastShown("در خرید کمک مشکلی به وجود آمده!"));
}

TEST_F(MatchScreen, AFreeFoldIsSentWithNoGemsAndOnlyTheBuyersWalletChanges) {
    StartTwoSeats(10, 0);
    EXPECT_EQ(screen->foldCostText->text, "رایگان");
    EXPECT_FALSE(screen->foldCostImage->GetGameObject().ActiveSelf());
    OpenTurn(P::Player_One);
    // With a fold cost of 0 an empty wallet must not block the fold.
    nakama->Wallet->Gems = 0;
    screen->OnFoldButtonClicked();
    Settle();
    EXPECT_EQ(Sent(M::OpCode_Client_FoldTurn).size(), 1u);

    PurchasedFoldMessage fold;
    fold.folder_player = P::Player_One;
    // The new costs come for both seats, and the screen takes its own, so the next fold costs 5
    // and the three gems set below are too few.
    fold.player_fold_costs = {{P::Player_One, 5}, {P::Player_Two, 0}};
    fold.updated_wallet = {{"gems", 0}, {"coins", 480}};
    FeedRecord(M::OpCode_Server_PurchasedFold, fold);
    EXPECT_EQ(screen->foldCost, 5);
    EXPECT_EQ(screen->foldCostText->text, "۵");
    EXPECT_EQ(nakama->Wallet->Coins, 480);
    EXPECT_TRUE(console.Contains("Fold:Use_1"));

    nakama->Wallet->Gems = 3;
    screen->OnFoldButtonClicked();  // 5 now: not enough
    EXPECT_TRUE(ToastShown("الماس کافی برای رد کردن نوبت نداری!"));
    // The opponent's fold carries the opponent's wallet. Applying it here would set 77 gems and 1
    // coin, so the unchanged 3 and 480 show that it was ignored.
    fold.folder_player = P::Player_Two;
    fold.updated_wallet = {{"gems", 77}, {"coins", 1}};
    FeedRecord(M::OpCode_Server_PurchasedFold, fold);
    EXPECT_EQ(nakama->Wallet->Gems, 3);
    EXPECT_EQ(nakama->Wallet->Coins, 480);
}

TEST_F(MatchScreen, StickersAndPhrasesAreSentAndShownOnlyWhenRelayed) {
    StartTwoSeats();
    screen->SendStickerMessage("cosmetic_sticker_default");
    screen->SendChatMessage("cosmetic_chat_default");
    Settle();
    ASSERT_EQ(Sent(M::OpCode_Relay_Sticker).size(), 1u);
    auto sticker = MatchMessageCodec::Decode<StickerMessage>(Sent(M::OpCode_Relay_Sticker)[0].data);
    EXPECT_EQ(sticker.user_id, me->userId);
    EXPECT_EQ(Sent(M::OpCode_Relay_Chat).size(), 1u);
    // The sent sticker is fed back as the server would relay it, since showing it depends on the
    // relayed message and not on the sending.
    FeedRecord(M::OpCode_Relay_Sticker, sticker);
    EXPECT_TRUE(console.Contains("Received OpCode_Relay_Sticker"));
    // Leaving sends the surrender and forgets the stored match before the screen goes.
    PlayerPrefsData::SetLastMatchData(NakamaManagerMatchData{true, matchId, "", P::Player_One});
    LeaveThroughTheSettings([&] { EXPECT_FALSE(screen->pemtarPresenter->IsInputEnabled); });
    EXPECT_EQ(Sent(M::OpCode_Client_LeftMatch).size(), 1u);
    EXPECT_FALSE(PlayerPrefsData::LastMatchData().has_value());
    EXPECT_FALSE(ScreenIsUp());
}

TEST_F(MatchScreen, TheTalkButtonAsksForTheMicrophoneThenSpeaksInTheMatchsVoiceRoom) {
    // The microphone is asked for through its dialog; nothing grants it unasked.
    PlatformServices::Install(PlatformServices::InMemory(std::make_shared<MemoryOutbox>(),
                                                         driver.DataPath() / "permissions.json"));
    Popup_MicrophonePermission::AskThroughDialog(
        static_cast<DesktopPermissions&>(*PlatformServices::Shared().permissions));
    // The player map is static and outlives a test, so entries left by an earlier match are
    // removed before this one fills it.
    PhotonVoicePlayerStates::playerIdMaps.clear();
    PhotonVoicePlayerStates::Delete();
    nakama->selfNakamaUserData->IsVoiceChatEnabled = true;
    StartTwoSeats();

    // The voice client comes 2 s after the start, in the room named after the match.
    driver.Step(1.8);
    EXPECT_FALSE(screen->voiceCtrl);
    driver.Step(0.4);
    ASSERT_TRUE(screen->voiceCtrl);
    PhotonVoiceCtrl& voice = *screen->voiceCtrl;
    driver.Frames(2);
    EXPECT_TRUE(voice.IsOk());
    EXPECT_EQ(voice.RoomName, "PEMTAR_" + matchId);
    ASSERT_TRUE(PhotonVoicePlayerStates::playerIdMaps.contains(P::Player_One));

    // The first press asks; not yet allowed, nothing goes out.
    ASSERT_TRUE(driver.Tap("VoiceChatButton"));
    driver.Frames(2);
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_MicrophonePermission>());
    EXPECT_TRUE(voice.Client().Transmitted().empty());
    ASSERT_TRUE(driver.Tap("AllowButton"));
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_MicrophonePermission>());

    // Held, the player speaks and the others hear which actor it is; let go, it stops a second later.
    screen->OnMicBtn_Down();
    Settle();
    ASSERT_EQ(Sent(M::OpCode_Relay_Start_Speak).size(), 1u);
    const auto start = MatchMessageCodec::Decode<VoiceChatMessage>(Sent(M::OpCode_Relay_Start_Speak)[0].data);
    EXPECT_EQ(start.userID, me->userId);
    EXPECT_EQ(start.playerID, P::Player_One);
    EXPECT_EQ(start.photonPlayerID, voice.Client().LocalActorNumber());
    EXPECT_TRUE(voice.Client().Transmitting());
    // Ends of speech may have been sent before, so the release is measured as one more than this
    // count.
    const size_t finishesBefore = Sent(M::OpCode_Relay_Finish_Speak).size();
    screen->OnMicBtn_Up();
    Settle();
    EXPECT_EQ(Sent(M::OpCode_Relay_Finish_Speak).size(), finishesBefore + 1);
    // The end-of-speech message goes out at the release, but the transmission runs on for about a
    // second, so it is checked only after 1.1 s.
    driver.Step(1.1);
    EXPECT_FALSE(voice.Client().Transmitting());

    // The opponent's actor is learnt from its start of speech, and its seat can be muted.
    FeedRecord(M::OpCode_Relay_Start_Speak, VoiceChatMessage{{}, "opp", P::Player_Two, 7});
    EXPECT_EQ(PhotonVoicePlayerStates::playerIdMaps.at(P::Player_Two).photonPlayerId, 7);
    EXPECT_TRUE(PhotonVoicePlayerStates::playerIdMaps.at(P::Player_Two).talking);
    // This body is the bare user id and not a JSON record, and the seat is found from it.
    Feed(M::OpCode_Relay_Finish_Speak, "opp");
    EXPECT_FALSE(PhotonVoicePlayerStates::playerIdMaps.at(P::Player_Two).talking);
    voice.Client().Receive(7, "hello");
    // The mute is raised by seat while the voice arrives by actor number, so it works through the
    // link from seat 2 to actor 7 learnt above. Of the two clips received, only the one before the
    // mute is played.
    ServiceLocator::Find<EventBroker>()->SetMuteOtherByPlayerID.Raise(P::Player_Two, true);
    voice.Client().Receive(7, "muted");
    EXPECT_EQ(voice.Client().Speakers().at(7).played, std::vector<std::string>{"hello"});

    // To the background: the others hear the end of speech and the voice room is left; back,
    // the room is joined again and nothing more is sent.
    const size_t finishesBeforePause = Sent(M::OpCode_Relay_Finish_Speak).size();
    Application::Shared().NotifyPaused(true);
    Settle();
    EXPECT_EQ(Sent(M::OpCode_Relay_Finish_Speak).size(), finishesBeforePause + 1);
    EXPECT_FALSE(screen->voiceCtrl->IsOk());
    Application::Shared().NotifyPaused(false);
    Settle();
    EXPECT_TRUE(screen->voiceCtrl->IsOk());
    EXPECT_EQ(Sent(M::OpCode_Relay_Finish_Speak).size(), finishesBeforePause + 1);

    // The voice object goes with the screen.
    WeakRef<GameObject> object = screen->instancePhotonVoice;
    ASSERT_TRUE(object);
    driver.Coordinator().CloseAllPanels();
    driver.Frames(2);
    EXPECT_FALSE(object);
    PlatformServices::ResetShared();
}

TEST_F(MatchScreen, AMicrophoneRefusedForGoodShowsTheWayToTheSettingsAndSendsNothing) {
    // These services answer the permission request with a lasting refusal, so no dialog has to be
    // tapped.
    PlatformServices::Install(PlatformServices::InMemory(std::make_shared<MemoryOutbox>(),
                                                         driver.DataPath() / "permissions.json",
                                                         PermissionAnswer::DeniedAndDontAskAgain));
    PhotonVoicePlayerStates::playerIdMaps.clear();
    nakama->selfNakamaUserData->IsVoiceChatEnabled = true;
    StartTwoSeats();
    driver.Step(2.2);
    ASSERT_TRUE(screen->voiceCtrl);
    screen->OnMicBtn_Down();
    driver.Frames(3);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_Message>());
    // Refused for good, the player is not asked again: the same note comes at once.
    driver.Coordinator().CloseAllPopup();
    // The first note was closed just before, so a popup seen now must come from this second press.
    screen->OnMicBtn_Down();
    driver.Frames(3);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_Message>());
    Settle();
    EXPECT_TRUE(Sent(M::OpCode_Relay_Start_Speak).empty());
    EXPECT_TRUE(screen->voiceCtrl->Client().Transmitted().empty());
    // The installed services are shared by the whole process, so they are reset to keep the
    // refusal from reaching later tests.
    PlatformServices::ResetShared();
}

}  // namespace
