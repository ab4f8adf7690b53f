// The versus screen's cards by seat and arena, its closing, finish and cancellation, and the
// score bar of the arena for teams.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "match/OnlineGameLayout.h"
#include "match/PlayerGetReadyController.h"
#include "match/TeamScoreController.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/support/SceneDriver.h"

namespace {

using P = PlayerID;

// The id also builds the display name, so a card reading "name a" shows that user a landed in that
// slot.
NakamaUserData User(const std::string& id) { return NakamaUserData(id, id, "name " + id, "cosmetic_avatar_default", 3); }

struct VersusScreen : ::testing::Test {
    VersusScreen() {
        RegisterMatchScreenServices(driver.Catalogue());
        Ui stage(driver.Stage());
        {
            // The inner block ends the batch's life once both parts are built, so it is gone
            // before the first frame runs below.
            auto batch = driver.GetScene().DeferCreation();
            versus = &OnlineGameLayout::BuildVersus(stage);
            bar = &OnlineGameLayout::BuildTeamScoreBar(stage);
        }
        driver.Frames(1);
    }
    // The locator outlives a single test, so it is emptied here; a destructor's body runs before
    // the members go, so this happens while the driver still exists.
    ~VersusScreen() override { ServiceLocator::Clear(); }

    // Fills the cards and lets them slide in; whether the completion ran.
    bool Fill(std::vector<NakamaUserData> opponents, std::optional<std::map<PlayerID, std::string>> seats = {}) {
        // The completion writes to this local by reference, so the slide has to end before Fill
        // returns; the step of 1.1 covers it and the task is checked for that.
        bool done = false;
        auto task = versus->Setup(std::move(opponents), User("me"), [&] { done = true; }, std::move(seats));
        driver.Step(1.1);
        EXPECT_TRUE(task.IsCompleted());
        return done;
    }
    // Gives an empty string both for a slot without a text object and for a text never filled, so
    // "" stands for an unused card.
    [[nodiscard]] std::string NameIn(size_t slot) const {
        auto* text = versus->playerGetReadyItemPresenters[slot]->displayNameText.Get();
        return text ? text->text : std::string();
    }
    [[nodiscard]] Vector2 PlaceOf(size_t slot) const {
        return versus->playerGetReadyItemPresenters[slot]->GetGameObject().GetComponent<RectTransform>()->AnchoredPosition();
    }

    // Declared before the driver, so it is constructed first and destroyed last, and captures
    // during the scene's whole life.
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{false}};
    // Not owned: both pointers are set in the constructor to parts built on the driver's stage.
    PlayerGetReadyController* versus = nullptr;
    TeamScoreController* bar = nullptr;
};

TEST_F(VersusScreen, TwoPlayersUseTheMiddleSlotsAndOnlyTheyGoAway) {
    EXPECT_TRUE(Fill({User("them")}));
    // The count includes the player: one opponent and "me" make 2.
    EXPECT_EQ(versus->playerCount, 2);
    EXPECT_EQ(NameIn(0), "");
    EXPECT_NE(NameIn(1), "");
    EXPECT_NE(NameIn(2), "");
    EXPECT_EQ(NameIn(3), "");
    // Slid onto their targets, shifted apart for two.
    EXPECT_FLOAT_EQ(PlaceOf(1).x, 0);
    EXPECT_FLOAT_EQ(PlaceOf(1).y, OnlineGameLayout::kSlotY[1] + PlayerGetReadyController::kTwoPlayerShift);
    EXPECT_FLOAT_EQ(PlaceOf(2).y, OnlineGameLayout::kSlotY[2] - PlayerGetReadyController::kTwoPlayerShift);
    // Taken before the cards leave, so the last check can tell that slot 0 stayed where it was.
    const Vector2 unused = PlaceOf(0);
    versus->GameGotReady();
    driver.Step(1.1);
    EXPECT_FLOAT_EQ(PlaceOf(1).y, OnlineGameLayout::kGoneY[1]);
    EXPECT_FLOAT_EQ(PlaceOf(2).y, OnlineGameLayout::kGoneY[2]);
    EXPECT_FLOAT_EQ(PlaceOf(0).y, unused.y);
}

TEST_F(VersusScreen, TheTeammateSitsBesideThePlayerWhateverTheListOrder) {
    // Own seat 4: the teammate is the seat 2 player.
    std::map<PlayerID, std::string> seats{{P::Player_One, "a"}, {P::Player_Two, "mate"}, {P::Player_Three, "b"},
                                          {P::Player_Four, "me"}};
    // Seats 2 and 4 form a team, so "mate" gets slot 2 beside "me" in slot 3, while the players of
    // seats 1 and 3 take slots 0 and 1.
    EXPECT_TRUE(Fill({User("a"), User("b"), User("mate")}, seats));
    EXPECT_EQ(versus->playerCount, 4);
    EXPECT_EQ(NameIn(0), "name a");
    EXPECT_EQ(NameIn(1), "name b");
    EXPECT_EQ(NameIn(2), "name mate");
    EXPECT_EQ(NameIn(3), "name me");
}

TEST_F(VersusScreen, AWrongNumberOfOpponentsFillsNothingAndStillCompletes) {
    // Two opponents and the player make 3, which fits neither the layout for two nor the one for
    // four. The completion still has to run, or a caller waiting for it would never go on.
    EXPECT_TRUE(Fill({User("a"), User("b")}));
    EXPECT_TRUE(console.Contains("PlayerGetReadyController opponentNakamaUserDataList count is incorrect."));
    for (size_t slot = 0; slot < 4; ++slot) EXPECT_EQ(NameIn(slot), "");
    // With no valid player count there are no cards to send away, so the call only has to report
    // it.
    versus->GameGotReady();
    EXPECT_TRUE(console.Contains("PlayerGetReadyController playerCount is incorrect."));
}

TEST_F(VersusScreen, TheFinishTitleAndTheCancellation) {
    EXPECT_EQ(PlayerGetReadyController::FinishTitle(GameFinishState::Winner), "تبریک برنده شدی!");
    EXPECT_EQ(PlayerGetReadyController::FinishTitle(GameFinishState::Tie), "بازی مساوی شد!");
    EXPECT_EQ(PlayerGetReadyController::FinishTitle(GameFinishState::Looser), "حریفت برنده شد!");
    // A value outside the three titled states gives an empty title.
    EXPECT_EQ(PlayerGetReadyController::FinishTitle(static_cast<GameFinishState>(5)), "");

    bool called = false;
    versus->SetMatchCancelled([&] { called = true; });
    // At 0.3 the title is already showing but the action has not run; at 0.9 in total it has, and
    // the cancel object has reached full scale.
    driver.Step(0.3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(versus->titleGameObject->ActiveSelf());
    driver.Step(0.6);
    EXPECT_TRUE(called);
    EXPECT_TRUE(versus->cancellGameObject->ActiveSelf());
    EXPECT_FLOAT_EQ(versus->cancellGameObject->LocalScale().x, 1);
    versus->SetMatchCancelled({});  // without an action: the animation alone
    // Steps beyond 0.9, by which the action had run above, so an attempt to call the empty one
    // would show here.
    driver.Step(1);
}

TEST_F(VersusScreen, TheOwnTeamIsOnTheLeftAndOnlyAChangedTotalPops) {
    // Marker texts: a side that still shows its marker was not written by UpdateScore.
    bar->leftSideScoreText->text = "left";
    bar->rightSideScoreText->text = "right";
    // Seats 2 and 4 are team B, so for seat 4 the left side takes B's sprite and total.
    bar->Setup(P::Player_Four);
    EXPECT_EQ(bar->leftSideImage->sprite, bar->teamBSprite);
    EXPECT_EQ(bar->rightSideImage->sprite, bar->teamASprite);
    bar->UpdateScore({{P::Player_One, 0}, {P::Player_Two, 0}, {P::Player_Three, 0}, {P::Player_Four, 0}});
    EXPECT_EQ(bar->leftSideScoreText->text, "left");  // totals start at 0: nothing written
    // Team B goes from 0 to 2 + 3 = 5 and is written in Persian digits; team A stays at 0 + 0, so
    // the right side keeps its marker and its scale.
    bar->UpdateScore({{P::Player_One, 0}, {P::Player_Two, 2}, {P::Player_Three, 0}, {P::Player_Four, 3}});
    EXPECT_EQ(bar->teamBScore, 5);
    EXPECT_EQ(bar->leftSideScoreText->text, "۵");
    EXPECT_EQ(bar->rightSideScoreText->text, "right");
    // Halfway through the pop the left text is enlarged; after 1.1 in total it is back at scale 1.
    driver.Step(0.5);
    EXPECT_GT(bar->leftSideScoreText->GetGameObject().LocalScale().x, 1.1f);
    EXPECT_FLOAT_EQ(bar->rightSideScoreText->GetGameObject().LocalScale().x, 1);
    driver.Step(0.6);
    EXPECT_FLOAT_EQ(bar->leftSideScoreText->GetGameObject().LocalScale().x, 1);

    // A second Setup on the same bar assigns the sides anew: seat 1 belongs to team A, which now
    // moves to the left.
    bar->Setup(P::Player_One);
    EXPECT_EQ(bar->leftSideImage->sprite, bar->teamASprite);
    bar->UpdateScore({{P::Player_One, 4}, {P::Player_Two, 2}, {P::Player_Three, 1}, {P::Player_Four, 3}});
    EXPECT_EQ(bar->leftSideScoreText->text, "۵");  // team A's 4 + 1
}

}  // namespace
