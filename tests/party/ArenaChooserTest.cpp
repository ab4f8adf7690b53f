// The arena section: the reward icons by amount, the fee texts, the cards' layouts and locked
// looks, the free-for-all cards answering "soon", and the team arena opening the lobby as leader
// or locked by the invite unlock, or not at all without the coins for its fee; the cards' entrance
// and the panels' slide; the arena tutorial's pages and its reports.
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/GameButton.h"
#include "party/AnimationArenaSection.h"
#include "party/ArenaItemPresenter.h"
#include "party/HorizontalPageScroller.h"
#include "party/Popup_ArenaTutorial.h"
#include "party/ArenaSectionController.h"
#include "party/InviteFriendUnlock.h"
#include "party/Panel_Party.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/match/MatchTestWorld.h"
#include "tests/support/SceneDriver.h"

namespace {

using S = ShopCurrencyTypeEnum;
using C = CurrencyType;

TEST(ArenaItemPresenterRules, TheRewardIconFollowsTheAmountAndTheFeeItsKind) {
    struct Case {
        const char* name;
        VirtualCurrency reward;
        std::optional<S> icon;
    };
    // The amounts sit on the edges of the ranges: 500 coins still get Coin_02 and 501 already
    // Coin_03, 4000 get Coin_05 and 4001 get Coin_06. Zero coins share the icon of 4001, and XP
    // has none.
    const Case cases[] = {
        {"500 coins", {C::Coin, 500}, S::Coin_02},     {"501 coins", {C::Coin, 501}, S::Coin_03},
        {"2000 coins", {C::Coin, 2000}, S::Coin_04},   {"4000 coins", {C::Coin, 4000}, S::Coin_05},
        {"4001 coins", {C::Coin, 4001}, S::Coin_06},   {"no coins", {C::Coin, 0}, S::Coin_06},
        {"1 gem", {C::Gem, 1}, S::Gem_02},             {"1500 gems", {C::Gem, 1500}, S::Gem_04},
        {"XP", {C::XP, 100}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArenaItemPresenter::GetSpriteForCoinsOrGems(c.reward), c.icon);
    }
    CurrencyData gems{C::Gem, 30, std::nullopt};
    CurrencyData coins{C::Coin, 50, std::nullopt};
    CurrencyData xp{C::XP, 50, std::nullopt};
    EXPECT_EQ(ArenaItemPresenter::InitFee(gems), GameExtensions::ToFixFarsi("هزینه حریف یابی : 30 الماس"));
    EXPECT_EQ(ArenaItemPresenter::InitFee(coins), GameExtensions::ToFixFarsi("هزینه حریف یابی : 50 سکه"));
    // There is no wording for a fee in XP, so the result is an empty text.
    EXPECT_EQ(ArenaItemPresenter::InitFee(xp), "");
}

// Answers yes without looking at any state. Registering it is enough to send the team arena down
// its unlocked path, with no invitations to set up.
struct UnlockedInvites : InviteFriendUnlock {
    bool IsInviteFriendUnlocked() override { return true; }
};

// Sets up the player and services that the arena section reads. The wallet's 500 coins cover the
// team arena's fee of 50, so a test that wants the lobby refused has to change the wallet or the
// fee itself.
struct ArenaChooser : ::testing::Test {
    ArenaChooser() {
        nakama = RegisterMatchScreenServices(driver.Catalogue());
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>("me", "me", "me", "Avatar_1", 5);
        nakama->arenaItemDictionary = DefaultArenaMap();
        nakama->Wallet->Coins = 500;
    }
    ~ArenaChooser() override {
        // The panels are closed while the driver and the services still exist, and the two frames
        // let the closing finish. The members are destroyed only after this body has run.
        driver.Coordinator().CloseAllPanels();
        driver.Frames(2);
    }
    // The section as the main screen shows it, its entrance played and its cards filled.
    ArenaSectionController& Section() {
        // The step of 0.6 s carries the section past its entrance, after which the cards have
        // their contents. Tests that watch the entrance itself start from Instantiated instead.
        auto& section = Instantiated();
        driver.Step(0.6);
        return section;
    }
    ArenaSectionController& Instantiated() {
        auto* object = driver.Catalogue().Instantiate(ArenaSectionController::kTemplateKey, &driver.Stage());
        return *object->GetComponent<ArenaSectionController>();
    }
    // The locked look is read from the first effect object only, so a card must have at least one.
    static bool LooksLocked(ArenaItemPresenter& card) { return card.uiEffects.front()->ActiveSelf(); }

    // The console is declared before the driver, so it is there from the driver's construction
    // until after its destruction.
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{false}};
    std::shared_ptr<NakamaManager> nakama;
};

TEST_F(ArenaChooser, TheCardsShowTheirRewardsAndOnlyTheTeamArenaIsOpen) {
    auto& section = Section();
    auto& team = *section.teamFour.Get();
    auto& two = *section.normalTwo.Get();
    auto& four = *section.normalFour.Get();
    EXPECT_EQ(team.arenaItem->name, "4_8_2");
    EXPECT_EQ(two.arenaItem->name, "2_8_0");
    EXPECT_FALSE(LooksLocked(team));
    EXPECT_TRUE(LooksLocked(two));
    EXPECT_TRUE(LooksLocked(four));
    // Only the four-seat free-for-all card has a second place.
    EXPECT_TRUE(four.doubleLayout->ActiveSelf());
    EXPECT_FALSE(four.singleLayout->ActiveSelf());
    EXPECT_FALSE(team.doubleLayout->ActiveSelf());
    EXPECT_EQ(four.doubleRewardTwoText->text, GameExtensions::ToFixFarsi("150"));
    EXPECT_EQ(four.doubleRewardFourText->text, GameExtensions::ToFixFarsi("50"));
    EXPECT_EQ(four.doubleRewardThreeText->text, "");  // the second place earns no XP here
    EXPECT_EQ(team.singleRewardOneText->text, GameExtensions::ToFixFarsi("25"));
    EXPECT_EQ(team.feeText->text, GameExtensions::ToFixFarsi("هزینه حریف یابی : 50 سکه"));

    // Each press must bring up the message and no lobby. The message is closed before the next
    // card, or the second check could pass on the first card's popup.
    for (auto* card : {&two, &four}) {
        card->itemButton->onClick.Invoke();
        driver.Frames(2);
        EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_SmoothMessage>());
        EXPECT_FALSE(driver.Coordinator().PanelIsUp<Panel_Party>());
        driver.Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
}

TEST_F(ArenaChooser, TheTeamArenaOpensTheLobbyLockedOrAsLeaderByTheInviteUnlock) {
    struct Case {
        const char* name;
        bool unlocked;
        PartyMemberState role;
    };
    // The order of the cases matters. The unlocking service stays registered once the second case
    // has added it, so the locked case has to come first.
    for (const Case& c : {Case{"locked", false, PartyMemberState::Locked}, Case{"unlocked", true, PartyMemberState::Leader}}) {
        SCOPED_TRACE(c.name);
        if (c.unlocked) ServiceLocator::Register(std::make_shared<UnlockedInvites>());
        // A new section is made in each round, after the service has been chosen, so the press
        // always meets the setting of its own case.
        auto& section = Section();
        section.teamFour->itemButton->onClick.Invoke();
        ASSERT_TRUE(driver.Loop().RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_Party>(); }, 2000));
        auto [found, lobby] = driver.Coordinator().GetIfPanelIsUp<Panel_Party>(1);
        ASSERT_TRUE(found && lobby);
        EXPECT_EQ(lobby->partyMemberState, c.role);
        EXPECT_EQ(lobby->matchMakerData.ArenaItem->name, "4_8_2");
        EXPECT_FALSE(lobby->matchMakerData.isParty);
        // If this lobby stayed up, the next round's wait would be satisfied at once by the old
        // panel, with the old role in it.
        driver.Coordinator().CloseAllPanels();
        driver.Frames(2);
    }
}

TEST_F(ArenaChooser, TooFewCoinsForTheFeeOpensNoLobbyWhateverTheFeesKind) {
    auto arenas = DefaultArenaMap();
    arenas["4_8_2"].feeCurrencyData = CurrencyData{C::Gem, 80, std::nullopt};
    // The changed map and the wallet have to be in place before the section is created, because
    // the cards take their arena items while Section() runs.
    nakama->arenaItemDictionary = arenas;
    nakama->Wallet->Coins = 79;
    nakama->Wallet->Gems = 1000;  // plenty of gems, but the coins are what is compared
    auto& section = Section();
    section.teamFour->itemButton->onClick.Invoke();
    // A lobby does not open within the press itself, so a few frames pass before its absence means
    // anything.
    driver.Frames(5);
    EXPECT_FALSE(driver.Coordinator().PanelIsUp<Panel_Party>());
}

// The section is taken without its entrance played, so the starting pose can be checked before the
// first step. The entrance then runs twice, the second time after the section was hidden and shown
// again.
TEST_F(ArenaChooser, TheCardsGrowInOneAfterAnotherEachTimeTheSectionShowsAndTheBackButtonSlidesThePanels) {
    auto& section = Instantiated();
    auto& motion = *section.arenaSection.Get();
    ASSERT_EQ(motion.cards.size(), 3u);
    auto width = [](const WeakRef<GameObject>& o) { return o->LocalScale().x; };
    // In the starting pose the cards and texts have no width, while the icons and tutorial buttons
    // are zero on all axes. The texts keep a height of 1, which means they open sideways only.
    auto collapsed = [&] {
        for (size_t i = 0; i < 3; ++i) {
            if (width(motion.cards[i]) != 0 || motion.arenaIcons[i]->LocalScale() != Vector3{0, 0, 0} ||
                motion.tutorialButtons[i]->LocalScale() != Vector3{0, 0, 0}) {
                return false;
            }
        }
        for (const auto& text : motion.textBlocks) {
            if (width(text) != 0 || text->LocalScale().y != 1) return false;
        }
        return true;
    };
    // The scales are compared exactly, so the motion has to land on its end values and not just
    // near them. The icons end with a z of 0, not 1. The panels are measured against the marker
    // objects that hold their final places.
    auto settled = [&] {
        for (size_t i = 0; i < 3; ++i) {
            if (width(motion.cards[i]) != 1 || motion.arenaIcons[i]->LocalScale() != Vector3{1, 1, 0}) return false;
        }
        for (const auto& text : motion.textBlocks) {
            if (width(text) != 1) return false;
        }
        return motion.arenaPanel->AnchoredPosition() == motion.arenaPanelFinal->AnchoredPosition() &&
               motion.voicePanel->AnchoredPosition() == motion.voicePanelFinal->AnchoredPosition();
    };
    for (const char* showing : {"first showing", "shown again"}) {
        SCOPED_TRACE(showing);
        EXPECT_TRUE(collapsed());
        EXPECT_EQ(motion.voicePanel->AnchoredPosition(), motion.voicePanelStart->AnchoredPosition());
        // The first card starts before the last, and the cards are filled only after the entrance.
        ASSERT_TRUE(driver.Loop().RunUntil([&] { return width(motion.cards[0]) > 0; }, 100));
        // This is looked at as soon as the first card has any width at all. The last card still
        // being at zero is what shows that they start one after another.
        EXPECT_EQ(width(motion.cards[2]), 0);
        driver.Step(0.6);
        EXPECT_TRUE(settled());
        EXPECT_EQ(section.teamFour->arenaItem->name, "4_8_2");
        // Showing the section again must bring back the collapsed pose at once, because the next
        // round checks it before any frame has run. After the last round the step behind the loop
        // lets the restarted entrance finish.
        section.GetGameObject().SetActive(false);
        section.GetGameObject().SetActive(true);
    }
    driver.Step(0.6);

    // The main screen's back button: both panels jump to their start places and slide home.
    motion.GoAnimation();
    EXPECT_EQ(motion.arenaPanel->AnchoredPosition(), motion.arenaPanelStart->AnchoredPosition());
    driver.Step(0.25);
    // A quarter of a second in, the panel must lie strictly between its two places, which rules
    // out a jump. It also fixes the direction, with y growing from start to end. Another 0.3 s,
    // 0.55 s in all, brings it home.
    const float midway = motion.voicePanel->AnchoredPosition().y;
    EXPECT_GT(midway, motion.voicePanelStart->AnchoredPosition().y);
    EXPECT_LT(midway, motion.voicePanelFinal->AnchoredPosition().y);
    driver.Step(0.3);
    EXPECT_TRUE(settled());
}

TEST_F(ArenaChooser, TheTutorialButtonOpensTheArenaTutorialWhosePagesAndClosingAreReported) {
    auto& section = Section();
    section.normalTwo->tutorialButton->onClick.Invoke();
    driver.Frames(2);
    auto* tutorial = dynamic_cast<Popup_ArenaTutorial*>(driver.Coordinator().currentPopup());
    ASSERT_TRUE(tutorial);
    // Opened from a card, the tutorial has no close action. One is given only through Setup, as
    // the next test does.
    EXPECT_FALSE(tutorial->onCloseAction);
    EXPECT_TRUE(console.Contains("GameAnalyticsDesign: ArenaTutorial:Open:5"));
    auto& pages = *tutorial->scroll.Get();
    // With four pages the last index is 3. The swipes below are chosen for that number, so a
    // different count stops the test here.
    ASSERT_EQ(pages.pageCount, 4);
    EXPECT_FALSE(tutorial->previousButton->Interactable());

    // The next button turns the page; the row slides to it.
    tutorial->nextButton->button->onClick.Invoke();
    driver.Step(0.3);
    EXPECT_EQ(pages.SelectedPage(), 1);
    // The row rests at the page's index times the page width. Its x grows as the pages go forward,
    // which is why the swipes below add to x to move on.
    EXPECT_EQ(pages.content->AnchoredPosition().x, pages.pageWidth);
    EXPECT_TRUE(console.Contains("OnPageChanged 1"));
    EXPECT_TRUE(console.Contains("GameAnalyticsDesign: ArenaTutorial:Page:1:5"));
    EXPECT_TRUE(tutorial->previousButton->Interactable());

    // A swipe: a short one springs back, a fifth of a page turns it, past the last page it stays.
    struct Swipe {
        const char* name;
        float by;
        int32_t page;
    };
    // Each swipe starts from the page the one before it left. Taking 860 as a page's width, a
    // fifth is 172: 100 falls short and stays on page 1, 200 turns to page 2, and -300 goes back
    // to 1. Two widths then reach page 3, and 400 more cannot leave it.
    for (const Swipe& swipe : {Swipe{"short", 100, 1}, Swipe{"a fifth", 200, 2}, Swipe{"back", -300, 1},
                               Swipe{"to the end", 2 * 860, 3}, Swipe{"past the end", 400, 3}}) {
        SCOPED_TRACE(swipe.name);
        PointerEventData data;
        pages.OnBeginDrag(data);
        Vector2 at = pages.content->AnchoredPosition();
        // The drag is imitated by moving the row itself between begin and end. The pointer data
        // stays at its defaults, so the distance comes from the row's position.
        pages.content->SetAnchoredPosition({at.x + swipe.by, at.y});
        pages.OnEndDrag(data);
        driver.Step(0.3);
        EXPECT_EQ(pages.SelectedPage(), swipe.page);
        // The row must come to rest exactly on a page, even when it was pulled 400 past the last
        // one.
        EXPECT_EQ(pages.content->AnchoredPosition().x, pages.pageWidth * static_cast<float>(swipe.page));
    }
    EXPECT_TRUE(console.Contains("GameAnalyticsDesign: ArenaTutorial:Page:3:5"));
    EXPECT_EQ(tutorial->nextButton->label->text, "فهمیدم");

    // On the last page the next button is the way out.
    tutorial->nextButton->button->onClick.Invoke();
    driver.Frames(2);
    EXPECT_TRUE(console.Contains("GameAnalyticsDesign: ArenaTutorial:Close:5"));
    EXPECT_EQ(driver.Coordinator().currentPopup(), nullptr);
}

// The second Close comes before any frame has run, while the first may not be finished yet. The
// popup therefore has to remember that its action has been used, and its object must still be
// there for the second call.
TEST_F(ArenaChooser, TheArenaTutorialRunsItsCloseActionOnceWhenClosed) {
    int closed = 0;
    auto& tutorial = driver.OpenDialog<Popup_ArenaTutorial>();
    // The action counts through a reference to a local variable, so the popup must be gone before
    // the test returns. The two frames after the closing see to that.
    tutorial.Setup([&] { ++closed; });
    tutorial.Close();
    tutorial.Close();
    driver.Frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_ArenaTutorial>());
}

}  // namespace
