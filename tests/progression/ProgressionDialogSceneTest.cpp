// The progression path dialog and the home button on the virtual clock against the test server:
// which chest the dialog names and where its path comes to rest, a claim and the redraw after
// it, and the button's look, its one opening by itself and its removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/rewards/Popup_Reward.h"
#include "progression/PathLevelProgressions.h"
#include "progression/Popup_Progression.h"
#include "server/Popup_SetFreeProfileName.h"
#include "progression/ProgressionButton.h"
#include "tests/progression/ProgressionWorld.h"

namespace {

using Items = std::vector<std::pair<std::string, bool>>;

// Chests of the build's path up to `level`, all claimed.
Items ClaimedUpTo(int level) {
    Items items;
    // For level 12 this gives chests 2, 4, 7 and 10, in that order. The scroll test below relies
    // on the positions when it erases one.
    for (int chest : {2, 4, 7, 10, 13, 16, 19, 22, 25, 28, 30}) {
        if (chest <= level) items.emplace_back("progression_" + std::to_string(chest), true);
    }
    return items;
}

// The number comes before the word, and each part is shaped on its own with the same flags. The
// tests compare whole strings, so the order and the flags must match what the dialog writes.
std::string LevelText(int level) {
    return GameExtensions::ToFixFarsi(std::to_string(level), false, true) + " : " +
           GameExtensions::ToFixFarsi("سطح", false, true);
}

struct DialogTest : ::testing::Test {
    // The player logs in before the dialog opens, and Setup is called by hand before the single
    // frame. Tests store the progression record before calling this, because they check the
    // dialog's texts as soon as it returns.
    Popup_Progression& Open(ProgressionWorld& world) {
        world.Login();
        auto& dialog = world.driver.OpenDialog<Popup_Progression>();
        dialog.Setup();
        world.driver.Frames(1);
        return dialog;
    }
    // The marker's centre in the viewport's rectangle, as a share of its height from the top.
    static float PlaceInView(Popup_Progression& dialog, ProgressionManager& manager, int level) {
        // The level must have a marker on the drawn path, since the lookup is dereferenced
        // directly. Callers therefore pass the marker they expect, such as 30 for a player at 35,
        // and not the player's level.
        auto* marker = manager.levelItemsDictionary.Find(level)->Get();
        auto* viewport = dialog.scrollRect->viewport.Get();
        const auto view = viewport->GetWorldCorners();
        const auto corners = marker->GetGameObject().GetComponent<RectTransform>()->GetWorldCorners();
        const float middle = (corners[0].y + corners[1].y) / 2;
        // Corner 0 is at the bottom and corner 1 at the top, so 0 means the top edge, 1 the bottom
        // edge and 0.5 the middle. A view from 0 to 400 with a marker from 190 to 210 gives (400 -
        // 200) / 400 = 0.5.
        return (view[1].y - middle) / (view[1].y - view[0].y);
    }
};

TEST_F(DialogTest, NamesTheWaitingChestAndScrollsToTheLowerOfItAndThePlayer) {
    struct Case {
        const char* name;
        int level;
        Items stored;  // before the server's check adds the chests the level reached
        int shownLevel;
        bool ready;
        int marker;
        bool centred;  // the path's ends stop it short of the middle otherwise
    };
    Items chestTenWaiting = ClaimedUpTo(12);
    // Index 3 is chest 10, so the record holds 2, 4 and 7 as claimed. The server then adds 10 as
    // waiting because level 12 has passed it.
    chestTenWaiting.erase(chestTenWaiting.begin() + 3);
    Items unmarkedLow = ClaimedUpTo(12);
    // Chest 40 lies past the path's last level, 30, so it has no marker to scroll to. It is stored
    // as unclaimed explicitly because a level 12 player has not reached it.
    unmarkedLow.emplace_back("progression_40", false);
    Items unmarked = ClaimedUpTo(35);
    unmarked.emplace_back("progression_40", false);
    // The shown level and the marker are separate expectations. With chest 40 waiting and the
    // player at 12, the text names 40 while the path rests on 12, the lower of the two. With the
    // player at 35, both are beyond the path and it rests on marker 30.
    const Case cases[] = {
        {"level 12 with chest 7 waiting", 12, {{"progression_2", true}, {"progression_4", true}}, 7, true, 7, true},
        {"level 12 with chest 10 waiting", 12, chestTenWaiting, 10, true, 10, true},
        {"nothing waiting at level 20 of 30", 20, ClaimedUpTo(20), 20, false, 20, true},
        {"a chest with no marker, player below the last", 12, unmarkedLow, 40, true, 12, true},
        {"a chest with no marker, player above the path", 35, unmarked, 40, true, 30, false},
        {"nothing waiting above the path's end", 35, ClaimedUpTo(35), 35, false, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressionWorld world(c.level);
        world.Store(c.stored);
        auto& dialog = Open(world);
        EXPECT_EQ(dialog.cliamReadyLevelText->text, LevelText(c.shownLevel));
        EXPECT_EQ(dialog.ready->ActiveSelf(), c.ready);
        EXPECT_EQ(dialog.noReady->ActiveSelf(), !c.ready);
        // The extra tenth of a second carries the clock past the end of the scroll, so the place
        // is measured at rest.
        world.driver.Step(Popup_Progression::kScrollSeconds + 0.1);
        const float place = PlaceInView(dialog, *world.manager, c.marker);
        // This holds for the uncentred cases too: a marker near the path's end may miss the middle
        // but must still be inside the viewport.
        EXPECT_GT(place, 0.0f);
        EXPECT_LT(place, 1.0f);
        if (c.centred) {
            EXPECT_NEAR(place, 0.5f, 0.02f);
        }
        // Reached levels are unlocked, the rest are not.
        EXPECT_FALSE(world.manager->levelItemsDictionary.Find(std::min(c.level, 30))->Get()->locked->ActiveSelf());
        // The path has no marker for level 31, so there is no locked neighbour to look at from 30
        // upwards.
        if (c.level < 30) {
            EXPECT_TRUE(world.manager->levelItemsDictionary.Find(c.level + 1)->Get()->locked->ActiveSelf());
        }
    }
}

TEST_F(DialogTest, TheScrollTakesItsTimeAndStopsWhenTheDialogCloses) {
    ProgressionWorld world(20);
    world.Store(ClaimedUpTo(20));
    auto& dialog = Open(world);
    auto* content = dialog.content.Get();
    const float start = content->AnchoredPosition().y;
    // An out-cubic ease covers 1 - (2/3)^3, about 0.70 of the way, in the first third of its time,
    // while a linear one would cover 0.33. The 0.6 bound below tells them apart. The next step
    // brings the total to 1.6 seconds, where the position counts as final.
    world.driver.Step(0.5);
    const float partWay = content->AnchoredPosition().y;
    world.driver.Step(1.1);
    const float end = content->AnchoredPosition().y;
    // The content's y grows as the path scrolls, so the three readings must rise strictly.
    EXPECT_GT(partWay, start);
    EXPECT_LT(partWay, end);
    // Out-cubic: most of the way after a third of the time.
    EXPECT_GT(partWay - start, 0.6f * (end - start));

    // A second scroll, cut short by the close: the path stays where it was when closing began.
    content->SetAnchoredPosition({content->AnchoredPosition().x, start});
    // The content was just put back at the start, so this scroll has the full distance to travel
    // and is still moving 0.3 seconds later when the dialog closes.
    dialog.ScrollToItem();
    world.driver.Step(0.3);
    dialog.Close();
    // The position is read before another frame runs. After that frame the dialog may be gone, so
    // it is looked up again through the world instead of through the old reference, and the
    // comparison applies only if it is still up.
    const float closedAt = content->AnchoredPosition().y;
    world.driver.Frames(1);
    if (auto* still = world.Up<Popup_Progression>()) {
        EXPECT_EQ(still->content->AnchoredPosition().y, closedAt);
    }
}

TEST_F(DialogTest, AClaimShowsTheRewardThenTheNextChest) {
    ProgressionWorld world(12);
    world.Store({{"progression_2", true}, {"progression_4", true}});
    auto& dialog = Open(world);
    world.driver.Step(Popup_Progression::kScrollSeconds);
    // The amount is taken before the tap so that the later check is on the difference, whatever
    // the player starts with.
    const auto coins = world.Wallet().value("coins", 0);

    ASSERT_TRUE(world.TapIn(dialog, "ClaimButton"));
    // The text moves from chest 7 to chest 10 once the claim is answered and the dialog is
    // redrawn, which makes it the signal to wait for.
    ASSERT_TRUE(world.RunUntil([&] { return dialog.cliamReadyLevelText->text == LevelText(10); }));
    EXPECT_NE(world.Up<Popup_Reward>(), nullptr) << "the reveal opens over the path";
    EXPECT_NE(world.Up<Popup_Progression>(), nullptr);
    EXPECT_GT(world.Wallet().value("coins", 0), coins);
    // This reads the test server's own record, so it proves that the claim was stored there and
    // not just shown by the dialog.
    EXPECT_TRUE(world.progression.Record(world.me)["player_progression_reward_items"]["progression_7"]["is_claimed"]);
    // The redraw starts a new scroll from chest 7 to chest 10, which needs its full time again
    // before the place is measured.
    world.driver.Step(Popup_Progression::kScrollSeconds + 0.1);
    EXPECT_NEAR(PlaceInView(dialog, *world.manager, 10), 0.5f, 0.02f);

    // The reveal is closed and given two frames to leave, so the second claim begins with the path
    // in front.
    world.Up<Popup_Reward>()->Close();
    world.driver.Frames(2);
    ASSERT_TRUE(world.TapIn(dialog, "ClaimButton"));
    // Chests 2, 4, 7 and 10 are now all claimed and the next one is above level 12, so the dialog
    // falls back to the player's own level.
    ASSERT_TRUE(world.RunUntil([&] { return dialog.noReady->ActiveSelf(); }));
    EXPECT_FALSE(dialog.ready->ActiveSelf());
    EXPECT_EQ(dialog.cliamReadyLevelText->text, LevelText(12));
}

TEST_F(DialogTest, ARefusedClaimShowsTheSameChestAgain) {
    ProgressionWorld world(12);
    world.Store({{"progression_2", true}, {"progression_4", true}});
    auto& dialog = Open(world);
    // The call itself succeeds and the refusal is in its body, so this goes through the reading of
    // "status" and not through the handling of a failed call.
    world.server.OnRpc(BackendRPCId::RPCIdProgressionClaimReward, [](const TestRpcCall&) {
        return TestRpcReply::Ok(R"({"status":false,"code":409,"message":"already claimed"})");
    });
    // The same chest is named before and after a refusal, so the text alone could not show that a
    // redraw took place. Emptying it makes any new text the sign that the answer was handled.
    dialog.cliamReadyLevelText->text.clear();
    ASSERT_TRUE(world.TapIn(dialog, "ClaimButton"));
    ASSERT_TRUE(world.RunUntil([&] { return !dialog.cliamReadyLevelText->text.empty(); }));
    EXPECT_EQ(dialog.cliamReadyLevelText->text, LevelText(7));
    EXPECT_TRUE(dialog.ready->ActiveSelf());
    EXPECT_EQ(world.Up<Popup_Reward>(), nullptr);
}

// Texts shown anywhere in the scene, dialogs, screens and toasts alike.
bool Shows(const GameObject& object, const std::string& text) {
    // An inactive object ends the search of its whole branch, so a text that is present but hidden
    // does not count as shown.
    if (!object.ActiveInHierarchy()) return false;
    if (auto* label = object.GetComponent<Text>(); label && label->text == text) return true;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (auto* child = object.GetChild(i); child && Shows(*child, text)) return true;
    }
    return false;
}
// Every root is searched, because a message need not sit under the dialog that caused it.
bool SceneShows(SceneDriver& driver, const std::string& text) {
    for (size_t i = 0; i < driver.GetScene().RootCount(); ++i) {
        if (auto* root = driver.GetScene().GetRoot(i); root && Shows(*root, text)) return true;
    }
    return false;
}

TEST_F(DialogTest, AClaimCreditedUnderANameTheChestsLackSaysSoPlainly) {
    ProgressionWorld world(12);
    Items stored = ClaimedUpTo(12);
    // The path has no chest at 11. With 2, 4, 7 and 10 claimed, this entry is the only one
    // waiting, which the ASSERT below confirms before the claim relies on it.
    stored.emplace_back("progression_11", false);
    world.Store(stored);
    auto& dialog = Open(world);
    ASSERT_EQ(dialog.unClaimedProgressionRewardName, "progression_11");
    // The scripted answer replaces the server's own handling and carries no contents, so nothing
    // marks the chest as claimed unless the test does it.
    world.server.OnRpc(BackendRPCId::RPCIdProgressionClaimReward,
                       [](const TestRpcCall&) { return TestRpcReply::Ok(R"({"status":true})"); });
    // The server marks it claimed as it answers.
    world.Store(ClaimedUpTo(12));

    ASSERT_TRUE(world.TapIn(dialog, "ClaimButton"));
    ASSERT_TRUE(world.RunUntil([&] { return dialog.noReady->ActiveSelf(); }));
    // The dialog has already moved to its plain state here, so a reveal that was going to open
    // with the claim would be up.
    EXPECT_EQ(world.Up<Popup_Reward>(), nullptr) << "no empty reveal";
    EXPECT_TRUE(SceneShows(world.driver, ProgressionManager::kClaimedWithoutContents));
}

TEST(ScrollTarget, TheLowerOfTheChestAndThePlayerThenTheNearestMarkerBelow) {
    struct Case {
        const char* name;
        std::vector<int32_t> markers;
        int32_t waiting, player, expected;
    };
    // The target starts as the lower of chest and player, then drops to the nearest marker at or
    // below it. With markers 1, 2, 5 and 10, chest 10 and player 8, the lower is 8 and the marker
    // is 5. If no marker is that low the first one is used, so player 1 with markers 3 and 5 gives
    // 3. An empty path gives 0.
    const Case cases[] = {
        {"the chest below the player", {1, 2, 3, 4, 5, 6, 7, 8}, 4, 7, 4},
        {"the player below the chest", {1, 2, 3, 4, 5, 6, 7, 8}, 7, 4, 4},
        {"an unmarked chest: the last marker", {1, 2, 3, 4, 5}, 40, 9, 5},
        {"an unmarked chest: the player when lower", {1, 2, 3, 4, 5}, 40, 3, 3},
        {"a gap: the marker below", {1, 2, 5, 10}, 10, 8, 5},
        {"below the first marker", {3, 5}, 5, 1, 3},
        {"no markers", {}, 3, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Popup_Progression::ScrollTargetLevel(c.markers, c.waiting, c.player), c.expected);
    }
}

struct ButtonTest : ::testing::Test {
    // Login comes before the button is built, and one frame lets it settle its look. The tests
    // check the sprite right after this call, so the record must be stored earlier.
    ProgressionButton& Place(ProgressionWorld& world) {
        world.Login();
        auto& button = ProgressionButton::Build(Ui(world.driver.Stage()), "ProgressButton");
        world.driver.Frames(1);
        return button;
    }
    // Counting the open path dialogs, instead of asking whether there is one, makes a double
    // opening visible as 2.
    static size_t Dialogs(ProgressionWorld& world) {
        size_t count = 0;
        for (auto* popup : world.driver.Coordinator().popupList()) count += dynamic_cast<Popup_Progression*>(popup) != nullptr;
        return count;
    }
};

TEST_F(ButtonTest, WithAChestWaitingItOpensThePathOnceASecondAfterItShows) {
    ProgressionWorld world(12);
    world.Store({{"progression_2", true}, {"progression_4", true}});
    auto& button = Place(world);
    EXPECT_EQ(button.progressImage->sprite, button.readyProgressSprite);
    EXPECT_TRUE(button.animator->GetBool(ProgressionButton::ReadyButton));
    // The steps stop at 0.9 and then 1.1 seconds, one on each side of the one-second delay.
    // RunUntil follows because the opening may need further frames once the delay has passed.
    world.driver.Step(0.9);
    EXPECT_EQ(Dialogs(world), 0u);
    world.driver.Step(0.2);
    ASSERT_TRUE(world.RunUntil([&] { return Dialogs(world) == 1; }));

    // Closing refreshes the button (the chest still waits) and does not open the path again.
    world.Up<Popup_Progression>()->Close();
    world.driver.Frames(2);
    // Three seconds is well past the delay, so a timer started again by the refresh would have
    // opened the dialog by now.
    world.driver.Step(3);
    EXPECT_EQ(Dialogs(world), 0u);
    EXPECT_EQ(button.progressImage->sprite, button.readyProgressSprite);

    // A tap opens it; once the chest is claimed and the dialog closed, the button is plain.
    ASSERT_TRUE(world.TapIn(button, "Face"));
    ASSERT_TRUE(world.RunUntil([&] { return Dialogs(world) == 1; }));
    // The chests are marked as claimed on the server behind the dialog's back, and the state is
    // then fetched so that the client's copy agrees. Both 7 and 10 must be claimed, or the level
    // 12 player would still have one waiting when the close refreshes the button.
    world.Store({{"progression_2", true}, {"progression_4", true}, {"progression_7", true}, {"progression_10", true}});
    (void)world.Await(world.nakama->GetPlayerProgressionState());
    world.Up<Popup_Progression>()->Close();
    world.driver.Frames(2);
    EXPECT_EQ(button.progressImage->sprite, button.defaultSprite);
    EXPECT_FALSE(button.animator->GetBool(ProgressionButton::ReadyButton));
}

TEST_F(ButtonTest, OpenedByHandBeforeItsSecondItDoesNotOpenAgain) {
    ProgressionWorld world(12);
    world.Store({{"progression_2", true}, {"progression_4", true}});
    auto& button = Place(world);
    // The tap comes well inside the first second, while the automatic opening is still pending.
    // Opening by hand has to use up that one opening, or the dialog would return after being
    // closed.
    ASSERT_TRUE(world.TapIn(button, "Face"));
    ASSERT_TRUE(world.RunUntil([&] { return Dialogs(world) == 1; }));
    world.Up<Popup_Progression>()->Close();
    world.driver.Frames(2);
    world.driver.Step(3);
    EXPECT_EQ(Dialogs(world), 0u);
}

TEST_F(ButtonTest, TheNameDialogOfANamelessPlayerIsNotTakenAway) {
    ProgressionWorld world(12);
    world.Store({{"progression_2", true}, {"progression_4", true}});
    // The name dialog is opened before the button exists, so it is already up when the button's
    // delay runs out.
    auto& naming = world.driver.OpenDialog<Popup_SetFreeProfileName>(true);
    naming.Setup(false);
    auto& button = Place(world);
    world.driver.Step(2);
    EXPECT_EQ(Dialogs(world), 0u);
    // Comparing addresses shows that this is the same dialog left alone, not one closed and opened
    // again.
    EXPECT_EQ(world.Up<Popup_SetFreeProfileName>(), &naming);
    // Only the automatic opening is held back; the button still shows that a chest is waiting.
    EXPECT_EQ(button.progressImage->sprite, button.readyProgressSprite);
}

TEST_F(ButtonTest, PlainWithNothingWaitingAndGoneWithProgressionOff) {
    {
        ProgressionWorld world(12);
        world.Store(ClaimedUpTo(12));
        auto& button = Place(world);
        EXPECT_EQ(button.progressImage->sprite, button.defaultSprite);
        world.driver.Step(2);
        EXPECT_EQ(Dialogs(world), 0u);
    }
    {
        ProgressionWorld world(12);
        // The switch is turned off before the login and the build, so the button never sees
        // progression as active.
        world.nakama->IsProgressionActive = false;
        world.Login();
        auto& stage = world.driver.Stage();
        // The returned reference is dropped because the button removes itself. The check looks it
        // up by name on the stage instead, after two frames that give the removal time to take
        // effect.
        ProgressionButton::Build(Ui(stage), "ProgressButton");
        world.driver.Frames(2);
        EXPECT_EQ(stage.Find("ProgressButton"), nullptr);
    }
}

}  // namespace
