// The referral path's rows in the client's scene: the looks, the reward icon by amount, the
// players' avatars and count, the ready state and the claim of the player shown first.
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "referral/ReferralPlayerPresenter.h"
#include "tests/referral/ReferralRowSheet.h"

namespace {

using S = ShopCurrencyTypeEnum;

// The members are built in the order they are declared: the sheet needs the driver's stage, so it
// has to come after the driver. Asset services are registered in the constructor body, when all
// three exist and before a test makes its first row.
struct ReferralRows : ::testing::Test {
    ReferralRows() { driver.RegisterAssetServices(); }

    // A reference to nothing counts as hidden, so EXPECT_FALSE(Shown(...)) also passes for a part
    // that does not exist. ActiveInHierarchy makes a part hidden when a parent is switched off.
    static bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveInHierarchy(); }
    template <typename T>
    static bool Shown(const WeakRef<T>& part) { return part && part->GetGameObject().ActiveInHierarchy(); }
    // The user ids of the row's avatars in the container's order, shown ones only.
    static std::vector<std::string> ShownAvatars(ReferralItemPresenter& row) {
        // A row without a container gives an empty list. Children without a player presenter are
        // skipped, and ActiveSelf is asked, so an avatar counts by its own switch even when
        // something above it is hidden.
        std::vector<std::string> ids;
        auto* container = row.avatarContainer.Get();
        for (size_t i = 0; container && i < container->ChildCount(); ++i) {
            auto* view = container->GetChild(i)->GetComponent<ReferralPlayerPresenter>();
            if (view && view->GetGameObject().ActiveSelf()) ids.push_back(view->nakamaUserData.UserID.value_or(""));
        }
        return ids;
    }
    // Checks what the player sees and the row's two flags together. Ready and Plain are not
    // opposites: a row left half way, say with the button gone but still pulsing, fails both.
    static bool Ready(ReferralItemPresenter& row) {
        return Shown(row.claimButton) && Shown(row.readyMarker) && row.IsPulsing() && !row.isRewardsClaimed &&
               row.isThereAnyUnclaimedReward;
    }
    static bool Plain(ReferralItemPresenter& row) {
        return !Shown(row.claimButton) && !Shown(row.readyMarker) && !row.IsPulsing() && row.isRewardsClaimed &&
               !row.isThereAnyUnclaimedReward;
    }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
    ReferralRowSheet sheet{driver};
};

TEST_F(ReferralRows, TheRewardIconFollowsTheAmountAndKind) {
    struct Case {
        const char* name;
        VirtualCurrency reward;
        std::optional<S> icon;
        std::string amount;
    };
    // The amounts sit at the edges of the steps: 5000 coins still take Coin_04 while 5001 take
    // Coin_06. An empty icon means that no shop icon suits the amount, as with 20000 coins or 0
    // gems.
    const std::vector<Case> cases{
        {"1000 coins", {CurrencyType::Coin, 1000}, S::Coin_02, "۱۰۰۰"},
        {"5000 coins", {CurrencyType::Coin, 5000}, S::Coin_04, "۵۰۰۰"},
        {"5001 coins skip the fifth icon", {CurrencyType::Coin, 5001}, S::Coin_06, "۵۰۰۱"},
        {"20000 coins keep the template's icon", {CurrencyType::Coin, 20000}, std::nullopt, "۲۰۰۰۰"},
        {"300 gems", {CurrencyType::Gem, 300}, S::Gem_02, "۳۰۰"},
        {"2001 of another kind take the gem icons", {CurrencyType::XP, 2001}, S::Gem_04, "۲۰۰۱"},
        {"0 keeps the template's icon", {CurrencyType::Gem, 0}, std::nullopt, "۰"},
    };
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReferralItemPresenter::RewardIcon(c.reward), c.icon);
        // Each case adds one more row to the same column, so the checks go through the returned
        // row and not through a lookup by name.
        auto& row = sheet.Reward(10, {c.reward});
        const auto templateIcon = driver.Catalogue().LoadSprite("Coin_01");
        // With no icon for the amount, the row must leave the image as the template has it, which
        // is Coin_01. For 20000 coins the picture is therefore Coin_01 while the text still reads
        // the full amount.
        EXPECT_EQ(row.rewardImage->sprite, c.icon ? assets->GetShopIconSprite(*c.icon) : templateIcon);
        EXPECT_EQ(row.rewardText->text, c.amount);
        EXPECT_TRUE(Shown(row.rewardArea));
        EXPECT_EQ(row.levelImage->sprite, row.levelSpriteList[0]);
    }
}

TEST_F(ReferralRows, EachLookShowsItsParts) {
    auto& normal = sheet.Normal(7);
    EXPECT_FALSE(Shown(normal.rewardArea));
    // Sprite 1 of the list is the normal badge; reward rows use sprite 0, as the icon test checks.
    EXPECT_EQ(normal.levelImage->sprite, normal.levelSpriteList[1]);
    EXPECT_FLOAT_EQ(normal.levelImage->GetGameObject().LocalScale().x, ReferralItemPresenter::kNormalBadgeScale);
    EXPECT_EQ(normal.levelText->text, "۷");

    auto& chest = sheet.Reward(25, {{CurrencyType::Coin, 10000}});
    EXPECT_TRUE(Shown(chest.chestPicture));
    // The chest takes the place of the icon, the amount and their background, so these must be
    // hidden while the chest is shown.
    EXPECT_FALSE(Shown(chest.rewardImage));
    EXPECT_FALSE(Shown(chest.rewardText));
    EXPECT_FALSE(Shown(chest.rewardBackground));

    auto& empty = sheet.Reward(15, {});
    EXPECT_FALSE(Shown(empty.rewardArea)) << "a reward row with nothing to show is drawn as a normal row";
    EXPECT_TRUE(console.Contains("grants nothing"));

    // A frame has to pass between building the rows and tapping one of them.
    driver.Frames(1);
    ASSERT_TRUE(driver.Tap(normal.GetGameObject().Name()));
    ASSERT_EQ(sheet.opened.size(), 1u);
    // The pair is the row's level and the flag telling whether a reward row was tapped: level 7
    // and false here.
    EXPECT_EQ(sheet.opened[0], std::make_pair(7, false));
}

TEST_F(ReferralRows, TheCountStandsForThePlayersBeyondTwo) {
    auto& row = sheet.Normal(3);
    // Two players fill the two visible avatars, so no count is needed yet.
    row.SetPlayer({{nullptr, ReferralProfile("a", 3)}, {nullptr, ReferralProfile("b", 3)}});
    EXPECT_FALSE(Shown(row.invitedPlayerCountText));
    EXPECT_TRUE(row.AddPlayer(nullptr, ReferralProfile("c", 3)));
    EXPECT_TRUE(Shown(row.invitedPlayerCountText));
    // Three players less the two shown leaves one, written with a Persian digit.
    EXPECT_EQ(row.invitedPlayerCountText->text, "+ ۱");
    EXPECT_EQ(ShownAvatars(row).size(), 2u);
    row.RemovePlayer("a");
    EXPECT_FALSE(Shown(row.invitedPlayerCountText));
    // With "a" gone, the two left both fit: "c" has an avatar and the count is hidden again. The
    // dictionary keeps the same order as the avatars.
    EXPECT_EQ(ShownAvatars(row), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(row.playerDataDictionary.Keys(), (std::vector<std::string>{"b", "c"}));

    // "b" is still in the row, so the call returns false and the number of presenters stays at
    // two.
    EXPECT_FALSE(row.AddPlayer(nullptr, ReferralProfile("b", 3))) << "the same user twice is refused";
    EXPECT_EQ(row.playerPresenters.Count(), 2u);
}

TEST_F(ReferralRows, TheClaimTakesThePlayerShownFirstUntilNoneIsLeft) {
    auto& row = sheet.Reward(10, {{CurrencyType::Gem, 30}});
    // A reward row with no players has nothing to claim, so it starts without button, marker or
    // pulse.
    EXPECT_TRUE(Plain(row));
    const auto first = ReferralRecord("first", "reached_level_10", 10);
    const auto second = ReferralRecord("second", "reached_level_10", 10);
    // Both players carry an unclaimed record for level 10, though their own levels are 12 and 11.
    // The record, not the present level, is what makes the row ready.
    row.SetPlayer({{first, ReferralProfile("first", 12)}, {second, ReferralProfile("second", 11)}});
    EXPECT_TRUE(Ready(row));
    EXPECT_EQ(ShownAvatars(row), (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(row.playerPresenters.Find("second")->Get()->readyMark->ActiveSelf());

    driver.Frames(1);
    ASSERT_TRUE(driver.Tap("ClaimButton"));
    ASSERT_EQ(sheet.claimed.size(), 1u);
    EXPECT_EQ(sheet.claimed[0], second) << "the one added second is shown first";
    // The sheet's callback just stores the record, so the tap alone claims nothing on the row. The
    // test marks the player itself, as the owner of the row would after a successful claim.
    row.SetAsClaimed("second");
    EXPECT_TRUE(second->IsClaimed()) << "the dialog's record is marked";
    EXPECT_TRUE(Ready(row)) << "still ready for the other";
    // Once "second" is claimed, "first" moves to the front, because the next tap must claim the
    // player who still has a reward.
    EXPECT_EQ(ShownAvatars(row).front(), "first");
    EXPECT_FALSE(row.playerPresenters.Find("second")->Get()->readyMark->ActiveSelf());

    driver.Frames(1);
    ASSERT_TRUE(driver.Tap("ClaimButton"));
    ASSERT_EQ(sheet.claimed.size(), 2u);
    EXPECT_EQ(sheet.claimed[1], first);
    row.SetAsClaimed("first");
    EXPECT_TRUE(Plain(row)) << "marker, button and pulse are gone";
    EXPECT_FLOAT_EQ(row.rewardImage->GetGameObject().LocalScale().x, 1.0f) << "the pulse ends at the icon's own size";
}

TEST_F(ReferralRows, APlayerWithoutARecordLeavesTheClaimStateAlone) {
    auto& row = sheet.Reward(5, {{CurrencyType::Coin, 2000}});
    // A null record means the player is shown without anything to claim, so the avatar has no
    // ready mark and the row stays plain.
    row.AddPlayer(nullptr, ReferralProfile("plain", 6));
    EXPECT_TRUE(Plain(row));
    EXPECT_FALSE(row.playerPresenters.Find("plain")->Get()->readyMark->ActiveSelf());
    row.AddPlayer(ReferralRecord("ready", "reached_level_5", 5), ReferralProfile("ready", 5));
    row.AddPlayer(nullptr, ReferralProfile("late", 7));
    EXPECT_TRUE(Ready(row));
    // "late" was added after "ready" but has no record, so it does not take the front place. Being
    // added last puts a player first only among those with something to claim, as in the claim
    // test.
    EXPECT_EQ(ShownAvatars(row).front(), "ready");
    row.SetAsClaimed("plain");
    EXPECT_TRUE(Ready(row)) << "marking a player with no record changes nothing";
}

}  // namespace
