// The profile dialog's group block against the test server: the actions each rank has over
// another member of its group, a player of another group, the server's answers without a group,
// and what promote, demote and kick do.
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "social/Popup_InspectProfile.h"
#include "tests/groups/GroupInspectorWorld.h"

namespace {

// Tests call Fresh before Open, because the driver and world start out null. Open shows one
// player's profile in the dialog and waits for the answer; the helpers below then read the dialog,
// the message popup, the server's member list and the console log.
struct ProfileGroupBlock : ::testing::Test {
    struct Opened {
        // Turns false once the dialog is destroyed, which is how the tests see that an action
        // closed it.
        WeakRef<Popup_InspectProfile> dialog;
        float groupY = 0, cosmeticsY = 0;  // where the blocks stood before the set-up
    };
    // Reads both positions straight after Setup, before any further frames run, so they are the
    // baseline Shifted compares with once the server has answered.
    Opened Open(const std::string& userId) {
        auto& dialog = driver->OpenDialog<Popup_InspectProfile>();
        dialog.Setup(userId);
        Opened opened{WeakRef(&dialog), dialog.groupInformationRect->AnchoredPosition().y,
                      dialog.cosmeticAndStatsRect->AnchoredPosition().y};
        auto ref = opened.dialog;
        // The wait ends when the dialog is gone, the first of loadingObjects is active, or the
        // failure text shows. The last case lets tests of a failed load go on instead of waiting
        // for content.
        world->RunUntil([&] {
            return !ref || ref->loadingObjects.front()->ActiveSelf() || ref->loadFailedText->GetGameObject().ActiveSelf();
        });
        driver->Step(0.6);
        return opened;
    }
    // True only if both blocks moved, compared exactly; one block moving alone counts as not
    // shifted. The dialog must still be alive.
    static bool Shifted(const Opened& opened) {
        return opened.dialog->groupInformationRect->AnchoredPosition().y != opened.groupY &&
               opened.dialog->cosmeticAndStatsRect->AnchoredPosition().y != opened.cosmeticsY;
    }
    // Looks at the whole hierarchy, so a button that is itself active under a hidden row counts as
    // not shown.
    static bool Shown(const WeakRef<Button>& button) { return button && button->GetGameObject().ActiveInHierarchy(); }
    // Empty when there is no message popup, so an empty result also serves to prove that nothing
    // was said.
    std::string Note() {
        auto* found = driver->Find("Popup_SmoothMessage(Clone)");
        auto* note = found ? found->GetComponent<Popup_SmoothMessage>() : nullptr;
        return note && note->text ? note->text->text : std::string();
    }
    // Gives -1 for a user who is not in the group, and the first entry's state for one listed
    // twice. States are 0 for owner, 1 for deputy, 2 for member and 3 for a join request. The
    // group itself must exist.
    int32_t StateOf(const std::string& userId) {
        const auto group = world->server.World().Group(world->groupId);
        for (const auto& [id, state] : group->members) {
            if (id == userId) return state;
        }
        return -1;
    }
    // Searches the lines of the whole test, since Fresh does not replace the console capture.
    bool Logged(const std::string& part) const {
        for (const auto& line : console.Lines()) {
            if (line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    ConsoleCapture console;
    // A new scene and world: the dialogs find the world's services when they are made.
    void Fresh(int32_t myState = 0) {
        // The world was built on the driver, so it goes first and is made last.
        world.reset();
        driver.reset();
        driver = std::make_unique<SceneDriver>(SceneDriver::Options{.render = false});
        world = std::make_unique<GroupInspectorWorld>(*driver, myState);
    }
    ~ProfileGroupBlock() override {
        world.reset();
        driver.reset();
    }

    std::unique_ptr<SceneDriver> driver;
    std::unique_ptr<GroupInspectorWorld> world;
};

TEST_F(ProfileGroupBlock, EachRankSeesTheActionsItHasOverTheOther) {
    struct Case {
        const char* name;
        int32_t myState;
        bool onDeputy;  // else on a member
        // The three button flags are compared only when row is true.
        bool row, promote, demote, kick;
    };
    const Case cases[] = {
        {"owner on member", 0, false, true, true, false, true},
        {"owner on deputy", 0, true, true, false, true, true},
        {"deputy on member", 1, false, true, false, false, true},
        {"deputy on deputy", 1, true, false, false, false, false},
        {"member on member", 2, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.myState);
        if (c.myState == 1 && c.onDeputy) {
            // A second deputy to look at.
            world->server.World().With([&](auto& data) { data.groups.at(world->groupId).members.emplace_back(world->asker, 1); });
        }
        const std::string viewed = c.onDeputy ? (c.myState == 1 ? world->asker : world->deputy) : world->member;
        if (c.myState == 1 && c.onDeputy) {
            // Removes the asker's old state 3 entry, leaving the new state 1 entry as the only
            // one. Otherwise the same user would be listed twice with two roles. It has to happen
            // before Open asks the server.
            world->server.World().With([&](auto& data) {
                auto& members = data.groups.at(world->groupId).members;
                std::erase_if(members, [&](const auto& m) { return m.first == world->asker && m.second == 3; });
            });
        }
        auto opened = Open(viewed);
        ASSERT_TRUE(opened.dialog);
        auto& dialog = *opened.dialog;
        EXPECT_TRUE(dialog.groupInformationRect->GetGameObject().ActiveSelf());
        EXPECT_EQ(dialog.groupActionsObject->ActiveSelf(), c.row);
        EXPECT_EQ(dialog.groupActionBackgroundObject->ActiveSelf(), c.row);
        if (c.row) {
            EXPECT_EQ(Shown(dialog.promoteActionButton), c.promote);
            EXPECT_EQ(Shown(dialog.demoteActionButton), c.demote);
            EXPECT_EQ(Shown(dialog.kickActionButton), c.kick);
        }
        // In my own group the blocks move exactly when the actions row is absent.
        EXPECT_EQ(Shifted(opened), !c.row);
        EXPECT_EQ(dialog.groupNameText->text, GameExtensions::ToFixFarsi("شیرهای پارس"));
        EXPECT_EQ(dialog.groupRoleText->text, GameExtensions::ToFixFarsi(c.onDeputy ? "معاون" : "عضو"));
        driver->Coordinator().CloseAllPopup();
        driver->Frames(2);
    }
}

TEST_F(ProfileGroupBlock, TheOwnProfileShowsTheGroupWithoutActions) {
    Fresh();
    auto opened = Open(world->me);
    ASSERT_TRUE(opened.dialog);
    EXPECT_FALSE(opened.dialog->groupActionsObject->ActiveSelf());
    EXPECT_EQ(opened.dialog->groupRoleText->text, GameExtensions::ToFixFarsi("رئیس"));
    EXPECT_TRUE(Shifted(opened));
}

// A missing row alone does not cause the shift: for another group the row is hidden but the blocks
// are not both moved.
TEST_F(ProfileGroupBlock, APlayerOfAnotherGroupShowsThatGroupWithoutActionsOrShift) {
    Fresh();
    const std::string other = world->Earner("رها", 10);
    world->Group("گرگ‌ها", true, {{other, 1}});
    auto opened = Open(other);
    ASSERT_TRUE(opened.dialog);
    auto& dialog = *opened.dialog;
    EXPECT_EQ(dialog.groupNameText->text, GameExtensions::ToFixFarsi("گرگ‌ها"));
    EXPECT_EQ(dialog.groupRoleText->text, GameExtensions::ToFixFarsi("معاون"));
    EXPECT_FALSE(dialog.groupActionsObject->ActiveSelf());
    EXPECT_FALSE(Shifted(opened));
}

// All four answers must end in the same no-group look. The third has a name and state 2 but no id,
// and that is enough for it to count as no group.
TEST_F(ProfileGroupBlock, TheServersAnswersWithoutAGroup) {
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"no", "false"},
        {"true without a group", "true"},
        {"no id", R"({"group":{"name":"x"},"state":{"value":2}})"},
        {"no JSON", "{not json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const std::string message = c.message;
        // Set after Fresh, which makes a new server. The message is copied into the handler, and
        // the payload travels as a string inside the outer JSON, so even the broken one arrives in
        // a valid envelope.
        world->server.OnRpc("group_user_has_group", [message](const TestRpcCall&) {
            return TestRpcReply::Ok(nlohmann::json{{"status", true}, {"message", message}}.dump());
        });
        auto opened = Open(world->member);
        ASSERT_TRUE(opened.dialog);
        auto& dialog = *opened.dialog;
        EXPECT_TRUE(dialog.groupInformationRect->GetGameObject().ActiveSelf());
        EXPECT_FALSE(dialog.groupActionsObject->ActiveSelf());
        EXPECT_TRUE(Shifted(opened));
        // The layout's words for no alliance, or the same words written by the no-group look.
        EXPECT_EQ(GameExtensions::ToFixFarsi(dialog.groupNameText->text), GameExtensions::ToFixFarsi("عضو هیچ اتحادی نیست!"));
        EXPECT_TRUE(dialog.groupRoleText->text.empty());
        driver->Coordinator().CloseAllPopup();
        driver->Frames(2);
    }
}

TEST_F(ProfileGroupBlock, PromotingWithTwoDeputiesSaysSoAndCloses) {
    Fresh();
    // Raises the asker from 3 to 1, which with the world's own deputy makes two.
    world->server.World().With([&](auto& data) {
        auto& members = data.groups.at(world->groupId).members;
        for (auto& m : members) {
            if (m.first == world->asker) m.second = 1;
        }
    });
    auto opened = Open(world->member);
    ASSERT_TRUE(opened.dialog);
    // The button is still offered with two deputies; the limit shows only after the press, as a
    // message, with the member left at 2.
    ASSERT_TRUE(Shown(opened.dialog->promoteActionButton));
    opened.dialog->promoteActionButton->onClick.Invoke();
    EXPECT_TRUE(world->RunUntil([&] { return !opened.dialog; }));
    EXPECT_EQ(Note(), GameExtensions::ToFixFarsi(" اتحاد شما نمی\u200Cتواند بیشتر 2 از معاون داشته باشد"));
    EXPECT_EQ(StateOf(world->member), 2);
}

TEST_F(ProfileGroupBlock, PromoteAndDemoteChangeTheRoleAndClose) {
    Fresh();
    auto opened = Open(world->member);
    ASSERT_TRUE(opened.dialog);
    opened.dialog->promoteActionButton->onClick.Invoke();
    EXPECT_TRUE(world->RunUntil([&] { return !opened.dialog; }));
    EXPECT_EQ(StateOf(world->member), 1);
    // The first dialog closed itself, so a second one is opened in the same world. It reads the
    // role just written (2 became 1) and therefore offers demotion, which brings it back to 2.
    auto again = Open(world->member);
    ASSERT_TRUE(again.dialog);
    ASSERT_TRUE(Shown(again.dialog->demoteActionButton));
    again.dialog->demoteActionButton->onClick.Invoke();
    EXPECT_TRUE(world->RunUntil([&] { return !again.dialog; }));
    EXPECT_EQ(StateOf(world->member), 2);
}

TEST_F(ProfileGroupBlock, KickingALevel12PlayerSendsItsLevelInTheEvent) {
    Fresh();
    // The level has to be in the account before the dialog loads; the 12 set here is the number
    // expected at the end of the logged event.
    world->server.World().EditAccount(world->member, [](TestAccount& account) { account.metadata = R"({"level":12})"; });
    auto opened = Open(world->member);
    ASSERT_TRUE(opened.dialog);
    opened.dialog->kickActionButton->onClick.Invoke();
    EXPECT_TRUE(world->RunUntil([&] { return !opened.dialog; }));
    EXPECT_EQ(StateOf(world->member), -1);
    EXPECT_TRUE(Logged("GameAnalyticsDesign: Group:KickFromGroup:::12"));
}

}  // namespace

namespace {

// The answer has an id, a name and a state, so it passes as a group, but its avatar_url is a word
// where the test groups use a number. The whole profile then shows as failed, not just the
// picture.
TEST_F(ProfileGroupBlock, AnUnreadableGroupPictureSaysTheProfileFailedAndLeavesTheCloseButton) {
    Fresh();
    world->server.OnRpc("group_user_has_group", [](const TestRpcCall&) {
        const std::string group = R"({"group":{"id":"g","name":"x","avatar_url":"picture"},"state":{"value":2}})";
        return TestRpcReply::Ok(nlohmann::json{{"status", true}, {"message", group}}.dump());
    });
    auto opened = Open(world->member);
    ASSERT_TRUE(opened.dialog);
    EXPECT_TRUE(opened.dialog->loadFailedText->GetGameObject().ActiveSelf());
    // Closing goes through a real tap, to prove the button can still be reached after the failure.
    EXPECT_TRUE(driver->Tap("CloseButton"));
    driver->Frames(2);
    EXPECT_FALSE(opened.dialog);
}

TEST_F(ProfileGroupBlock, ARefusedPromotionLeavesTheDialogOpenWithoutAMessage) {
    Fresh();
    world->server.OnHttp("POST", "/v2/group/{group_id}/promote", [](const TestHttpRequest&) {
        return TestHttpReply::Error(13, "down");
    });
    auto opened = Open(world->member);
    ASSERT_TRUE(opened.dialog);
    opened.dialog->promoteActionButton->onClick.Invoke();
    // The dialog stays open on a refusal, so the log line is the only sign to wait for.
    EXPECT_TRUE(world->RunUntil([&] { return Logged("OnPromoteAction failed"); }));
    // Leaves time for a late close or message to appear before checking that neither came.
    driver->Step(1);
    EXPECT_TRUE(opened.dialog);
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(StateOf(world->member), 2);
}

}  // namespace
