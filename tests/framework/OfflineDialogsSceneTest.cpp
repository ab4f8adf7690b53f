// The dialogs around a game on the phone: choosing the game, the finish and the leave dialogs.
#include <gtest/gtest.h>

#include "board/OfflineGameScreen.h"
#include "board/Popup_FinishGame.h"
#include "board/Popup_LeaveMatch.h"
#include "board/Popup_OfflineOptions.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "tests/support/SceneDriver.h"

namespace {

// Stands for the offline game screen: keeps what it was set up with.
class RecordingOfflineScreen : public OfflineGameScreen {
public:
    // Does not call the base Setup, so no board is built and no game runs; the arguments stay
    // readable for the tests.
    void Setup(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config, GamePlatform platform,
               int players) override {
        presenterConfig = std::move(config);
        gamePlatform = platform;
        playerNumber = players;
        ++setups;
    }
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> presenterConfig;
    GamePlatform gamePlatform = GamePlatform::None;
    int playerNumber = 0;
    int setups = 0;
};

class OfflineDialogsSceneTest : public ::testing::Test {
protected:
    OfflineDialogsSceneTest() {
        // Registered under the real screen's key, so when the play button opens that template,
        // this recording screen comes up in its place. It has to be in the catalogue before a test
        // taps play.
        driver.Catalogue().RegisterTemplate(OfflineGameScreen::kTemplateKey, [](GameObject& root) {
            detail::BuildScreenRoot(root);
            root.AddComponent<RecordingOfflineScreen>();
        });
    }
    // The options dialog marks a choice through the colour of its label's effect: the dialog's own
    // colors when lit, black when not.
    Color ShadowOf(std::string_view button) { return driver.Get<GameButton>(button).label->effect.color; }
    // Null unless the recording screen is the top one, so tests check it before reading from it.
    RecordingOfflineScreen* Screen() { return driver.Coordinator().GetIfPanelIsUp<RecordingOfflineScreen>(1).second; }

    SceneDriver driver{SceneDriver::Options{.render = false}};
};

TEST_F(OfflineDialogsSceneTest, PlayingWithoutTouchingTheOptionsStartsATwoSeatGameOnThePhone) {
    auto& options = driver.OpenDialog<Popup_OfflineOptions>();
    options.Setup();
    // What is lit is what play starts.
    EXPECT_EQ(ShadowOf("LocalPlayButton"), options.colors);
    EXPECT_EQ(ShadowOf("VersusBotButton"), Color::Black());
    EXPECT_EQ(ShadowOf("TwoPlayerButton"), options.colors);
    EXPECT_EQ(ShadowOf("FourPlayerButton"), Color::Black());

    ASSERT_TRUE(driver.Tap("PlayButton"));
    // Gives the game screen time to open and the options dialog time to go before both are
    // checked.
    driver.Frames(3);
    auto* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->setups, 1);
    EXPECT_EQ(screen->gamePlatform, GamePlatform::OfflineLocal);
    EXPECT_EQ(screen->playerNumber, 2);
    ASSERT_NE(screen->presenterConfig, nullptr);
    EXPECT_EQ(screen->presenterConfig->pemtarConfig.xVerticesCount, 9);  // 8 boxes a side
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_OfflineOptions>());
}

TEST_F(OfflineDialogsSceneTest, TheChosenOptionsAreLitAndStartTheirGame) {
    auto& options = driver.OpenDialog<Popup_OfflineOptions>();
    options.Setup();
    // The two modes exclude each other, and so do the two seat counts: lighting one button puts
    // its partner back to black.
    ASSERT_TRUE(driver.Tap("VersusBotButton"));
    ASSERT_TRUE(driver.Tap("FourPlayerButton"));
    EXPECT_EQ(ShadowOf("VersusBotButton"), options.colors);
    EXPECT_EQ(ShadowOf("LocalPlayButton"), Color::Black());
    EXPECT_EQ(ShadowOf("FourPlayerButton"), options.colors);
    EXPECT_EQ(ShadowOf("TwoPlayerButton"), Color::Black());

    // Set up again, it is back to the defaults, and shows them.
    options.Setup();
    EXPECT_EQ(options.selectModeEnum, GamePlatform::OfflineLocal);
    EXPECT_EQ(ShadowOf("LocalPlayButton"), options.colors);
    // Chosen again because the second Setup has put the mode and the seat count back to a local
    // game for two; without these taps play would start that one.
    ASSERT_TRUE(driver.Tap("VersusBotButton"));
    ASSERT_TRUE(driver.Tap("FourPlayerButton"));

    ASSERT_TRUE(driver.Tap("PlayButton"));
    driver.Frames(3);
    auto* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gamePlatform, GamePlatform::OfflineBot);
    EXPECT_EQ(screen->playerNumber, 4);
}

TEST_F(OfflineDialogsSceneTest, TheFinishDialogNamesTheWinnerWhateverTheOutcomeSays) {
    struct Case {
        PlayerID winner;
        GameFinishState outcome;
        const char* text;
    };
    // The outcomes do not fit the winners: Player_Unspecified with Winner still gives the draw
    // text, and Player_Three with Tie still names green. The text follows the winner alone.
    const Case cases[] = {
        {PlayerID::Player_Unspecified, GameFinishState::Winner, "بازی مساوی شد!"},
        {PlayerID::Player_One, GameFinishState::Winner, "بازیکن قرمز برنده شد!"},
        {PlayerID::Player_Two, GameFinishState::Looser, "بازیکن آبی برنده شد!"},
        {PlayerID::Player_Three, GameFinishState::Tie, "بازیکن سبز برنده شد!"},
        {PlayerID::Player_Four, GameFinishState::Looser, "بازیکن زرد برنده شد!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int oks = 0;
        driver.OpenDialog<Popup_FinishGame>().Setup(c.winner, c.outcome, [&oks] { ++oks; });
        EXPECT_EQ(driver.TextOf("Text"), c.text);
        ASSERT_TRUE(driver.Tap("OkButton"));
        EXPECT_EQ(oks, 1);
        // OK leaves the closing to the game screen.
        EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_FinishGame>());
    }
    auto& odd = driver.OpenDialog<Popup_FinishGame>();
    odd.Setup(PlayerID::Player_Two, GameFinishState::Looser, nullptr);
    // 7 is no seat, and Setup then leaves the text as it was: the line still names blue from the
    // Player_Two call before. The null action is just handed over here, as OK is not tapped.
    odd.Setup(static_cast<PlayerID>(7), GameFinishState::Looser, nullptr);
    EXPECT_EQ(driver.TextOf("Text"), "بازیکن آبی برنده شد!");
}

TEST_F(OfflineDialogsSceneTest, LeaveClosesBeforeItsActionAndContinueRunsBeforeClosing) {
    std::vector<std::string> steps;
    auto record = [&](const char* what) {
        // The inner lambda copies what, because that parameter is gone once record returns, while
        // steps and the driver outlive the dialogs and can be held by reference.
        return [&, what] {
            steps.push_back(std::string(what) + (driver.Coordinator().PopupIsUp<Popup_LeaveMatch>() ? " open" : " closed"));
        };
    };
    driver.OpenDialog<Popup_LeaveMatch>().Setup(GamePlatform::OfflineLocal, record("leave"), record("continue"));
    ASSERT_TRUE(driver.Tap("LeaveButton"));
    // Lets the closed dialog be released, so the next tap looks for its button with just the
    // second dialog in the scene.
    driver.Frames(2);
    driver.OpenDialog<Popup_LeaveMatch>().Setup(GamePlatform::Online, record("leave"), record("continue"));
    ASSERT_TRUE(driver.Tap("ContinueButton"));
    driver.Frames(2);
    // Each step notes whether the dialog was up while its action ran. An action for leave may
    // therefore count on the dialog being off the list, while one for continue still finds it
    // there.
    EXPECT_EQ(steps, (std::vector<std::string>{"leave closed", "continue open"}));
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_LeaveMatch>());

    // The second dialog of the kind behaves the same.
    int leaves = 0;
    // The continue action is null, which is enough here because the test taps leave alone.
    driver.OpenDialog<Popup_LooserMatch>().Setup(GamePlatform::OfflineBot, [&leaves] { ++leaves; }, nullptr);
    ASSERT_TRUE(driver.Tap("LeaveButton"));
    EXPECT_EQ(leaves, 1);
}

}  // namespace
