// The result rows' own operations (bet, level, found mark, badge) with the prize a second later
// on the virtual clock, never on a row that went meanwhile; and the reward items: a currency's
// icon and amount, a cosmetic's preview, and a cosmetic the catalogue lacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/InventoryContentController.h"
#include "engine/Console.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/AudioManager.h"
#include "framework/extensions/GameExtensionsText.h"
#include "match/MatchResultItem.h"
#include "match/MatchResultRewardItem.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/match/result/MatchResultWorld.h"

namespace {

using namespace result_fixture;
using R = PlayerRank;

// Opens a lost four-seat match before each test. The members are built before the constructor body
// runs, so the driver and platform exist when OpenResult uses them, and `console`, declared first,
// captures from the scene's start. `screen` is a plain pointer to a screen opened through the
// driver, not one owned here.
struct ResultRows : ::testing::Test {
    ResultRows() {
        screen = &OpenResult(driver, Arena("4_8_0", 4), GameFinishState::Looser, FourSeats(),
                             {{R::Rank1, {"arash"}}, {R::Looser, {"self-id", "neda", "kian"}}}, R::Looser);
    }
    MatchResultItem& Row(size_t i) { return *screen->playerItems.at(i).Get(); }
    // Matches part of a clip name against the whole history. The history keeps growing until
    // ClearHistory, so a check that a sound did not play has to come before anything that plays
    // it.
    bool Played(const std::string& sound) {
        const auto& played = driver.Audio().History();
        return std::any_of(played.begin(), played.end(), [&](const auto& p) { return p.clip.find(sound) != std::string::npos; });
    }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    Panel_MatchResult* screen = nullptr;
};

// Calls each operation by hand, with no match reveal behind it. Where a default state could pass
// for a result, the opposite state is set first.
TEST_F(ResultRows, TheRowOperationsShowTheBetLevelFoundMarkAndBadge) {
    auto& row = Row(1);
    auto* betPlate = row.betAmountText->GetGameObject().Parent();
    // Switched on first, so that finding it off afterwards shows that SetForStart(false) hid it.
    betPlate->SetActive(true);
    row.SetForStart(false);
    EXPECT_FALSE(betPlate->ActiveSelf());
    EXPECT_FALSE(row.levelImage->GetGameObject().ActiveSelf());
    EXPECT_FALSE(row.levelText->GetGameObject().ActiveSelf());
    row.SetForStart(true);
    EXPECT_TRUE(row.levelImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(row.levelText->GetGameObject().ActiveSelf());

    row.displayBetAmount("500");
    EXPECT_EQ(row.betAmountText->text, "500");
    row.SetBetToZero();
    EXPECT_EQ(row.betAmountText->text, "0");
    // A bet of 80 is put back because the text already reads "0"; without it the check after
    // PlayParticle would pass even if that call left the text alone.
    row.displayBetAmount("80");
    row.PlayParticle();
    EXPECT_EQ(row.betAmountText->text, "0");
    EXPECT_TRUE(row.coinParticle->GetGameObject().ActiveSelf());
    EXPECT_TRUE(row.coinParticle->IsPlaying());

    row.displayName("پریا");
    EXPECT_EQ(row.nameText->text, "پریا");
    row.SetLevelData(12);
    EXPECT_EQ(row.levelText->text, GameExtensions::ToFixFarsi("12"));
    // The level image is left without a sprite, yet its object stays on, since the number is drawn
    // with it.
    EXPECT_EQ(row.levelImage->sprite, nullptr);
    EXPECT_TRUE(row.levelImage->GetGameObject().ActiveSelf());

    // The sound checks below need an audio manager, so a failed creation ends the test here.
    // Clearing the history then drops whatever opening the screen may have played.
    ASSERT_NE(AudioManager::Create(driver.Catalogue()), nullptr);
    driver.Audio().ClearHistory();
    EXPECT_FALSE(row.foundImage->GetGameObject().ActiveSelf());
    row.SetFakeFound();
    EXPECT_TRUE(row.foundImage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Played("FAKE-FOUND"));

    auto& badge = *row.playerRankStateAnimation.Get();
    row.SetupRankState(R::Rank2, true);
    EXPECT_EQ(badge.playerRank, R::Rank2);
    EXPECT_EQ(badge.image->sprite, badge.secondWinnerSprite);
    // Hidden by hand, so that only SetCrown can be what shows it again.
    badge.GetGameObject().SetActive(false);
    row.SetCrown();
    EXPECT_TRUE(badge.GetGameObject().ActiveSelf());
    EXPECT_FALSE(Played("QUICK-MATCH")) << "only the winner's badge sounds";
    // The winner's badge comes last: the history is not cleared between the two ranks, so its
    // sound would make the silent check for Rank2 fail.
    row.SetupRankState(R::Rank1, false);
    row.SetCrown();
    EXPECT_TRUE(Played("QUICK-MATCH"));
}

// Both calls write the amount late and differ in the coin particle, so one table runs them on the
// same row. The second half covers a row destroyed while its update is still waiting.
TEST_F(ResultRows, ThePrizeShowsASecondLaterInLatinDigitsAndNeverOnARowThatWent) {
    struct Case {
        const char* name;
        bool withParticle;
    };
    for (const Case& c : std::vector<Case>{{"SetRewardEarned", false}, {"PlayWinParticle", true}}) {
        SCOPED_TRACE(c.name);
        auto& row = Row(1);
        // Undoes the previous pass, which leaves "1250" in the text; otherwise the second pass
        // would already show the prize at 0.9 seconds.
        row.SetBetToZero();
        row.coinParticle->GetGameObject().SetActive(false);
        if (c.withParticle) {
            row.PlayWinParticle(1250);
        } else {
            row.SetRewardEarned(1250);
        }
        EXPECT_EQ(row.coinParticle->GetGameObject().ActiveSelf(), c.withParticle);
        // The two steps straddle the delay: at 0.9 seconds the old "0" must still stand, and at
        // 1.1 seconds the prize is in.
        driver.Step(0.9);
        EXPECT_EQ(row.betAmountText->text, "0");
        driver.Step(0.2);
        EXPECT_EQ(row.betAmountText->text, "1250");
    }

    // A row destroyed before its second is up: the update is dropped, the other rows go on.
    Row(2).SetRewardEarned(70);
    // Scheduled after row 2's update, so its 90 appearing shows that the dropped update did not
    // hold up the one behind it.
    Row(3).SetRewardEarned(90);
    // Taken before the destruction, because Row(2) must not be dereferenced afterwards. The single
    // frame lets the destruction finish well inside the waiting second, and the later 1.2 seconds
    // carry the clock past it.
    WeakRef<MatchResultItem> gone = screen->playerItems[2];
    Row(2).GetGameObject().Destroy();
    driver.Frames(1);
    EXPECT_FALSE(gone);
    driver.Step(1.2);
    EXPECT_EQ(Row(3).betAmountText->text, "90");
}

// A reward item of the screen's template under the stage, set up with `reward`.
MatchResultRewardItem& Reward(SceneDriver& driver, const VirtualCurrency& reward) {
    // Uses the same template key as the screen itself, so the item has the real prefab's children.
    // The reference stays usable while the copy lives under the stage.
    auto* copy = driver.Catalogue().Instantiate(Panel_MatchResult::kRewardTemplateKey, &driver.Stage());
    auto& item = *copy->GetComponent<MatchResultRewardItem>();
    item.Setup(reward);
    driver.Frames(2);
    return item;
}

// Runs through the forms a reward can take. Amounts here go through ToFixFarsi, unlike the prize
// on a row, which stays in Latin digits.
TEST_F(ResultRows, ARewardShowsItsCurrencyOrTheCosmeticsPreview) {
    auto assets = ServiceLocator::Find<AssetLoader>();
    auto& coins = Reward(driver, VirtualCurrency(CurrencyType::Coin, 250));
    EXPECT_EQ(coins.icon->sprite, assets->GetShopIconSprite(ShopCurrencyTypeEnum::Coin_03));
    EXPECT_EQ(coins.amount->text, GameExtensions::ToFixFarsi("250"));
    EXPECT_TRUE(coins.icon->GetGameObject().ActiveSelf());

    auto nakama = ServiceLocator::Find<NakamaManager>();
    auto avatar = std::make_shared<InventoryItem>();
    avatar->ItemName = "cosmetic_avatar_opponent_boy";
    avatar->ItemType = InventoryItemType::Avatar;
    // The currency carries only a name, so the avatar has to be in the manager's dictionary under
    // that name before Setup runs.
    nakama->inventoryItemDictionary.Set(avatar->ItemName, avatar);
    VirtualCurrency cosmetic(CurrencyType::Avatar, 1);
    cosmetic.Name = avatar->ItemName;
    auto& shown = Reward(driver, cosmetic);
    auto* preview = dynamic_cast<InventoryContentController*>(shown.inventoryContentController.Get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->origin, InventoryContentOrigin::MatchResultRewardItem);
    EXPECT_TRUE(preview->avatarContent->ActiveSelf());
    EXPECT_EQ(preview->avatarImage->sprite, driver.Catalogue().LoadSprite("Cosmetics/Avatar_OpponentBoy"));
    // The preview takes the icon's place, while the amount stays visible beside it.
    EXPECT_FALSE(shown.icon->GetGameObject().ActiveSelf());
    EXPECT_TRUE(shown.amount->GetGameObject().ActiveSelf());

    // A name the catalogue lacks: that item stays empty with a logged error; the next one shows.
    VirtualCurrency unknown(CurrencyType::Frame, 1);
    unknown.Name = "cosmetic_frame_from_next_season";
    auto& missing = Reward(driver, unknown);
    EXPECT_FALSE(missing.icon->GetGameObject().ActiveSelf());
    EXPECT_FALSE(missing.amount->GetGameObject().ActiveSelf());
    EXPECT_TRUE(console.Contains("cosmetic_frame_from_next_season"));
    // Built after the failed item to show that the missing name affects that one item and not
    // those set up later.
    auto& gems = Reward(driver, VirtualCurrency(CurrencyType::Gem, 30));
    EXPECT_TRUE(gems.icon->GetGameObject().ActiveSelf());
    EXPECT_EQ(gems.amount->text, GameExtensions::ToFixFarsi("30"));
}

}  // namespace
