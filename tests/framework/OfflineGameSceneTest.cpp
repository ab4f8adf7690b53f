// A game on the phone as a player plays it: chosen in the offline options, lines tapped on the
// board, the bots' lines coming by themselves, the finish dialog naming the winner and OK going
// back to the main screen; leaving through the settings and the leave dialog; and nothing of a
// left game acting afterwards.
#include <gtest/gtest.h>

#include <string>

#include "board/AvatarPresenter.h"
#include "board/BadgePresenter.h"
#include "board/GameModel.h"
#include "board/Panel_OfflineGame.h"
#include "board/PemtarPresenter.h"
#include "board/Popup_FinishGame.h"
#include "board/Popup_LeaveMatch.h"
#include "board/Popup_OfflineOptions.h"
#include "engine/Console.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/world/Camera.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "home/Panel_Main.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/support/SceneDriver.h"

namespace {

// The default case serves Player_Unspecified, which FindWinner gives when nobody wins, and so
// returns the draw text.
const char* WinnerText(PlayerID winner) {
    switch (winner) {
        case PlayerID::Player_One: return "بازیکن قرمز برنده شد!";
        case PlayerID::Player_Two: return "بازیکن آبی برنده شد!";
        case PlayerID::Player_Three: return "بازیکن سبز برنده شد!";
        case PlayerID::Player_Four: return "بازیکن زرد برنده شد!";
        default: return "بازی مساوی شد!";
    }
}

class OfflineGameSceneTest : public ::testing::Test {
protected:
    OfflineGameSceneTest() {
        driver.RegisterAssetServices();
        // A fixed seed makes the shared generator give the same numbers in every run, so a failing
        // game can be played again.
        Random::Shared().Seed(20261228);
    }

    // Chooses the game in the offline options over the main screen, as a player does.
    Panel_OfflineGame& Start(bool againstBots, bool fourPlayers) {
        driver.OpenScreen<Panel_Main>();
        EXPECT_TRUE(driver.Tap("OfflineButton"));
        driver.Frames(2);
        EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_OfflineOptions>());
        // The dialog starts on a local game for two, so a tap is needed just for the choices that
        // differ from that.
        if (againstBots) {
            EXPECT_TRUE(driver.Tap("VersusBotButton"));
        }
        if (fourPlayers) {
            EXPECT_TRUE(driver.Tap("FourPlayerButton"));
        }
        EXPECT_TRUE(driver.Tap("PlayButton"));
        driver.Frames(3);
        auto [up, screen] = driver.Coordinator().GetIfPanelIsUp<Panel_OfflineGame>(1);
        // Throws instead of using an ASSERT macro: those return without a value, which a function
        // that returns a reference cannot do.
        if (!up || !screen) throw std::runtime_error("the offline game screen is not up");
        EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_OfflineOptions>());
        return *screen;
    }

    Panel_OfflineGame* Screen() { return driver.Coordinator().GetIfPanelIsUp<Panel_OfflineGame>(1).second; }
    // Looked up afresh on each call, since the board goes away with its screen; null when the game
    // screen is not on top.
    PemtarPresenter* Board() {
        auto* screen = Screen();
        return screen ? screen->pemtarPresenter.Get() : nullptr;
    }
    // Both conditions matter. No selection by tap is awaited during a bot's turn, and
    // IsInputEnabled is false while the settings are open. A tap sent in either state would draw
    // no line.
    bool Armed() {
        auto* board = Board();
        return board && board->waitSelectAction && board->IsInputEnabled;
    }

    // A finger on the middle of the line, as the board is drawn.
    void TapLine(const LineModel& line) {
        auto* board = Board();
        ASSERT_NE(board, nullptr);
        const Vector3 a = board->DotPosition(line.x, line.y);
        // A line is stored by its first dot; the second is one step to the right for a horizontal
        // line, or one step along y for a vertical one. For a horizontal line at (3, 2) the dots
        // are (3, 2) and (4, 2), and the tap lands halfway between them.
        const Vector3 b = line.horizontal ? board->DotPosition(line.x + 1, line.y) : board->DotPosition(line.x, line.y + 1);
        // A failed ASSERT here leaves TapLine but not the test that called it, so a loop around it
        // carries on.
        ASSERT_TRUE(driver.TapWorld((a + b) * 0.5f));
    }
    size_t FreeLines() { return Screen()->gameModel->Controller().GetNotConnectedLines().size(); }

    // Taps the first free line whenever the board waits for a tap, until the finish dialog is up.
    int PlayToTheEnd(double limitSeconds = 400) {
        // Returns the number of taps made, which in a game against bots is less than the number of
        // lines. At the limit it returns without failing, so callers check for themselves that the
        // finish dialog is up.
        int taps = 0;
        // The limit is in the game's time, not real time, so a slow machine does not shorten the
        // game.
        const double end = driver.Loop().Time() + limitSeconds;
        while (!driver.Coordinator().PopupIsUp<Popup_FinishGame>() && driver.Loop().Time() < end) {
            if (Armed()) {
                // Taking the front needs at least one free line. That holds because the board
                // waits for a tap only while there is something left to draw.
                TapLine(Screen()->gameModel->Controller().GetNotConnectedLines().front());
                ++taps;
            } else {
                driver.Frames(1);
            }
        }
        return taps;
    }

    SceneDriver driver{SceneDriver::Options{.render = false}};
    // Collects lines for the whole test, so a wait for a text is also satisfied by an earlier
    // occurrence. Clear it first when just the later lines count.
    ConsoleCapture console;
};

TEST_F(OfflineGameSceneTest, ATwoSeatGameAgainstABotIsPlayedByTapsToTheFinishAndOkReturnsToTheMainScreen) {
    auto& screen = Start(true, false);
    EXPECT_EQ(screen.gamePlatform, GamePlatform::OfflineBot);
    EXPECT_EQ(screen.playerNumber, 2);
    EXPECT_EQ(screen.GetIntelligenceByPlayerID(PlayerID::Player_Two), 90) << "no game configuration: 90";
    EXPECT_TRUE(console.Contains("Panel_Game :: GameModel"));

    const int taps = PlayToTheEnd();
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_FinishGame>());
    EXPECT_EQ(FreeLines(), 0u);
    EXPECT_GT(taps, 0);
    // The board has 9 dots a side: 9 rows of 8 horizontal lines and 9 columns of 8 vertical ones,
    // 72 + 72 = 144. Fewer taps than that, with no free line left, means the bot drew the rest.
    EXPECT_LT(taps, 144) << "the bot drew lines of its own";
    // Asked before OK is tapped, because the game model goes away with the screen.
    const PlayerID winner = Screen()->gameModel->Controller().FindWinner();
    EXPECT_EQ(driver.TextOf("Text"), WinnerText(winner));

    ASSERT_TRUE(driver.Tap("OkButton"));
    driver.Frames(3);
    EXPECT_TRUE(driver.Coordinator().GetIfPanelIsUp<Panel_Main>(1).first);
    EXPECT_EQ(driver.Coordinator().PopupStackCount(), 0);
    EXPECT_EQ(driver.Coordinator().sceneDataHolder->gameHolder->ChildCount(), 0u) << "the board went with the game";
}

TEST_F(OfflineGameSceneTest, AFourSeatGameBetweenPeopleSharingThePhoneIsTappedSeatBySeat) {
    auto& screen = Start(false, true);
    EXPECT_EQ(screen.gamePlatform, GamePlatform::OfflineLocal);
    EXPECT_EQ(screen.playerNumber, 4);
    const int taps = PlayToTheEnd();
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_FinishGame>());
    EXPECT_EQ(taps, 144) << "every line of an 8 x 8 board was tapped by someone";
    EXPECT_FALSE(console.Contains("Panel_Game WaitForSelect BOT"));
    const PlayerID winner = Screen()->gameModel->Controller().FindWinner();
    EXPECT_EQ(driver.TextOf("Text"), WinnerText(winner));
    // The end effect is reckoned for the phone's holder, whoever of the people won.
    const char* effect = winner == PlayerID::Player_One           ? "OnFinishGameWinner"
                         : winner == PlayerID::Player_Unspecified ? "OnFinishGameDraw"
                                                                  : "OnFinishGameLooser";
    EXPECT_TRUE(console.Contains(effect)) << effect;
    ASSERT_TRUE(driver.Tap("OkButton"));
    driver.Frames(3);
    EXPECT_TRUE(driver.Coordinator().GetIfPanelIsUp<Panel_Main>(1).first);
}

TEST_F(OfflineGameSceneTest, AFingerOnACapturedBoxsBadgeShakesIt) {
    Start(false, false);
    // People sharing the phone tap lines until the first box is captured.
    std::vector<BadgePresenter*> badges;
    // The bound keeps a board that never captures a box from hanging the test. A round is either a
    // tap or a frame, so it does not measure time.
    for (int frame = 0; badges.empty() && frame < 20000; ++frame) {
        if (Armed()) {
            TapLine(Screen()->gameModel->Controller().GetNotConnectedLines().front());
        } else {
            driver.Frames(1);
        }
        // Board() may be null in a round where the screen is not on top, so it is checked before
        // its badge parent is read.
        if (auto* holder = Board() ? Board()->badgeParentTransform : nullptr) {
            badges = holder->GetComponentsInChildren<BadgePresenter>();
        }
    }
    ASSERT_FALSE(badges.empty());
    driver.Step(1);  // the badge has popped up and settled
    BadgePresenter& badge = *badges.front();
    // Without this check, an animation left over from the badge's appearance could pass for the
    // shake that the tap should start.
    ASSERT_FALSE(badge.IsTweening());
    ASSERT_TRUE(driver.TapWorld(badge.GetGameObject().Position()));
    EXPECT_TRUE(badge.IsTweening()) << "the press reached the badge's collider through the engine";
}

TEST_F(OfflineGameSceneTest, ABotsLineComesOneSecondAfterItsWaitStarts) {
    Start(true, false);
    while (!Armed()) driver.Frames(1);
    // A box needs four lines, so the first line on an empty board cannot close one, and the turn
    // passes to the other seat.
    TapLine(Screen()->gameModel->Controller().GetNotConnectedLines().front());
    // The tapped line closed nothing: the bot's turn.
    while (!console.Contains("WaitForSelect playerID : Player_Two")) driver.Frames(1);
    // Counted once the bot's wait has started: 144 lines less the tapped one leaves 143, and the
    // bot's pick brings it to 142.
    const size_t before = FreeLines();
    auto* botSeat = Screen()->avatarContoller->SeatView(PlayerID::Player_Two, "test");
    ASSERT_NE(botSeat, nullptr);
    EXPECT_EQ(Screen()->avatarContoller->MapPlayerIDAvatarDataDictionary.at(PlayerID::Player_Two)
                  .nakamaUserData.DisplayName,
              "ربات یک");
    // The two steps close in on the one-second delay from both sides: nothing may be drawn at 0.9
    // seconds, and the line must be there at 1.1.
    driver.Step(0.9);
    EXPECT_EQ(FreeLines(), before) << "the bot is still thinking";
    EXPECT_FALSE(Armed()) << "taps do nothing during a bot's turn";
    EXPECT_GT(botSeat->TimerFill(), 0) << "the bot's ring runs while it thinks";
    driver.Step(0.2);
    EXPECT_EQ(FreeLines(), before - 1);
    EXPECT_EQ(botSeat->TimerFill(), 0) << "and stops with its pick";
}

TEST_F(OfflineGameSceneTest, SettingsStopTheBoardContinueKeepsThemAndLeaveReturnsWithNothingFiringAfter) {
    Start(true, false);
    while (!Armed()) driver.Frames(1);
    // Hands the turn to the bot, so that a delayed pick is waiting while the dialogs open and the
    // player leaves.
    TapLine(Screen()->gameModel->Controller().GetNotConnectedLines().front());
    while (!console.Contains("WaitForSelect playerID : Player_Two")) driver.Frames(1);

    // The bot's pick is pending when the player opens the settings.
    ASSERT_TRUE(driver.Tap("SettingButton"));
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_Setting>());
    EXPECT_FALSE(Board()->IsInputEnabled);
    ASSERT_TRUE(driver.Tap("LeaveMatchButton"));
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_LeaveMatch>());
    // Continue closes the leave dialog alone. The settings stay open beneath it, which is why the
    // leave button can be tapped again without reopening them.
    ASSERT_TRUE(driver.Tap("ContinueButton"));
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_LeaveMatch>());
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_Setting>()) << "continue keeps the settings open";

    ASSERT_TRUE(driver.Tap("LeaveMatchButton"));
    // The game has already logged lines with "Panel_Game", so they are dropped here; otherwise the
    // check after leaving would find them and fail.
    console.Clear();
    ASSERT_TRUE(driver.Tap("LeaveButton"));
    driver.Frames(3);
    EXPECT_TRUE(driver.Coordinator().GetIfPanelIsUp<Panel_Main>(1).first);
    EXPECT_EQ(driver.Coordinator().PopupStackCount(), 0);
    // Three seconds go well past the one-second delay of the bot's pick, so a pick that had
    // survived the screen would have shown itself by now.
    driver.Step(3);
    EXPECT_FALSE(console.Contains("Panel_Game")) << "the left game's pending bot pick did nothing";
    EXPECT_EQ(driver.Coordinator().sceneDataHolder->gameHolder->ChildCount(), 0u);
}

TEST_F(OfflineGameSceneTest, ClosingTheSettingsGivesTheBoardBack) {
    Start(false, false);
    ASSERT_TRUE(driver.Tap("SettingButton"));
    // Opening the settings blocks taps on the board at once, before another frame runs.
    EXPECT_FALSE(Board()->IsInputEnabled);
    ASSERT_TRUE(driver.Tap("CloseButton"));
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Setting>());
    // Closing the settings has to undo the block; if it did not, Armed would stay false and nobody
    // could draw another line.
    EXPECT_TRUE(Board()->IsInputEnabled);
}

TEST_F(OfflineGameSceneTest, AFinishStillPendingWhenThePlayerLeavesOpensNothing) {
    Start(false, false);
    // Played out here and not through PlayToTheEnd, which waits for the finish dialog; this test
    // has to act before that dialog comes.
    while (FreeLines() > 0) {
        if (Armed()) TapLine(Screen()->gameModel->Controller().GetNotConnectedLines().front());
        else driver.Frames(1);
    }
    while (!console.Contains("Panel_Game :: FinishGame")) driver.Frames(1);
    // Within the second before the finish dialog.
    ASSERT_TRUE(driver.Tap("SettingButton"));
    ASSERT_TRUE(driver.Tap("LeaveMatchButton"));
    ASSERT_TRUE(driver.Tap("LeaveButton"));
    // Two seconds outlast the delay of the finish dialog, so one still scheduled would have opened
    // over the main screen by the checks below.
    driver.Step(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_FinishGame>());
    EXPECT_TRUE(driver.Coordinator().GetIfPanelIsUp<Panel_Main>(1).first);
}

TEST_F(OfflineGameSceneTest, BotStrengthsComeFromTheGameConfigurationPerSeatAndPlayerCount) {
    auto facade = std::make_shared<NakamaManager>();
    OfflineGameBotIntelligenceData strengths;
    // The four values differ, so a mix-up of seat or player count shows: seat 2 gives 10 in a game
    // for two but 20 in a game for four.
    strengths.TwoPlayerTwoIntelligence = 10;
    strengths.FourPlayerTwoIntelligence = 20;
    strengths.FourPlayerThreeIntelligence = 30;
    strengths.FourPlayerFourIntelligence = 40;
    facade->BotIntelligenceData = strengths;
    // Registered before the games start. With no such configuration the first test of this fixture
    // gets a strength of 90.
    ServiceLocator::Register(facade);

    struct Case {
        const char* name;
        bool four;
        PlayerID seat;
        float strength;
    };
    const Case cases[] = {
        {"seat 2 of two", false, PlayerID::Player_Two, 10},   {"seat 2 of four", true, PlayerID::Player_Two, 20},
        {"seat 3 of four", true, PlayerID::Player_Three, 30}, {"seat 4 of four", true, PlayerID::Player_Four, 40},
        {"the own seat", true, PlayerID::Player_One, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round goes back through the main screen and the options dialog, so the reference
        // belongs to this round's game and must not be kept for the next one.
        auto& screen = Start(true, c.four);
        EXPECT_EQ(screen.GetIntelligenceByPlayerID(c.seat), c.strength);
    }
}

}  // namespace

namespace {

class MainScreenSceneTest : public ::testing::Test {
protected:
    // An object that is active itself but sits under an inactive parent counts as hidden, and so
    // does one that is not found. A misspelt name therefore passes a check that something is not
    // shown.
    bool Shown(std::string_view name) const {
        auto* object = driver.Find(name);
        return object && object->ActiveInHierarchy();
    }
    SceneDriver driver{SceneDriver::Options{.render = false}};
};

TEST_F(MainScreenSceneTest, OfflineTheOnlineButtonOffersTheNoInternetDialogAndOnlineItOpensTheArenas) {
    auto& main = driver.OpenScreen<Panel_Main>();
    // The task is not awaited and no frame runs before the tap, so the test relies on the online
    // button being ready as soon as the call returns.
    FireAndForget(main.SetupOffline());
    ASSERT_TRUE(driver.Tap("OnlineButton"));
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_ConnectionFailed>()) << "retry the login or stay offline";
    // Clears the first half's dialog, and the frame below releases it. Left open, it would make
    // the last check fail whatever the online button did.
    driver.Coordinator().CloseAllPopup();
    driver.Frames(1);

    // Switched before the screen is opened and set up again, so that this Setup already runs in
    // the online state.
    driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    auto& online = driver.OpenScreen<Panel_Main>();
    FireAndForget(online.Setup());
    driver.Frames(2);
    ASSERT_TRUE(driver.Tap("OnlineButton"));
    EXPECT_TRUE(Shown("ArenaSection"));
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_ConnectionFailed>());
}

TEST_F(MainScreenSceneTest, TheSettingsOfferLeavingOnlyInAGame) {
    driver.OpenScreen<Panel_Main>();
    ASSERT_TRUE(driver.Tap("SettingButton"));
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_Setting>());
    EXPECT_FALSE(Shown("LeaveMatchButton"));
    ASSERT_TRUE(driver.Tap("CloseButton"));
    driver.Frames(2);
    EXPECT_EQ(driver.Coordinator().PopupStackCount(), 0);

    int leaves = 0, closes = 0;
    // Set up directly as in-game settings, with no game running: the setting type and the actions
    // passed in are enough to bring up the leave button.
    driver.OpenDialog<Popup_Setting>().Setup(Popup_Setting::SettingType::InGamePanel, [&leaves] { ++leaves; },
                                             [&closes] { ++closes; });
    ASSERT_TRUE(driver.Tap("LeaveMatchButton"));
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_Setting>()) << "leave opens its dialog over the settings";
    auto* settings = driver.Coordinator().currentPopup();
    settings->Close();
    // No frame runs between the two calls, so the dialog is still alive for the second one. The
    // list is empty by then, and the close action must not run again.
    settings->Close();
    driver.Frames(2);
    EXPECT_EQ(closes, 1) << "closing twice runs the close action once";
}

}  // namespace
