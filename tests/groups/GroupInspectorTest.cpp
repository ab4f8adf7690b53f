// The group inspector against the test server: the members ranked by earned coins with their
// plates, join requests left out, the actions for every kind of viewer, the full group refused on
// the phone, leaving at once or through the leave dialog, the invitation text, and the rows' taps.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "groups/GroupMemberItemPresenter.h"
#include "groups/Popup_LeaveGroup.h"
#include "social/Popup_InspectProfile.h"
#include "tests/groups/GroupInspectorWorld.h"

namespace {

using S = GroupMemberStatus;

// Cases put groups and players with earned coins on the test server, open the inspector on one of
// them, and read its rows, buttons and messages. The server decides who is listed and in which
// state, while the phone's own group in nakama tells the inspector whether the viewer has one, so
// a case has to arrange both sides. Scene and world are built once per test, not per round: cases
// that loop make a new group each time and set the phone's group anew. Where an action closes the
// inspector, a WeakRef watches it go.
struct GroupInspector : ::testing::Test {
    // Gives the rows in their order in the content. Children without a presenter are passed over,
    // and so are rows already being destroyed, which can still hang in the content after the list
    // is built again.
    std::vector<GroupMemberItemPresenter*> Rows(Popup_InspectGroup& dialog) {
        std::vector<GroupMemberItemPresenter*> rows;
        auto& content = dialog.scrollContentRect->GetGameObject();
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            auto* child = content.GetChild(i);
            if (auto* row = child->GetComponent<GroupMemberItemPresenter>(); row && !child->IsDestroying()) rows.push_back(row);
        }
        return rows;
    }
    // Empty when no message is up, so that waits can use it as their condition.
    std::string Note() {
        auto* found = driver.Find("Popup_SmoothMessage(Clone)");
        auto* note = found ? found->GetComponent<Popup_SmoothMessage>() : nullptr;
        return note && note->text ? note->text->text : std::string();
    }
    static std::string Fixed(const std::string& text) { return GameExtensions::ToFixFarsi(text); }
    // A button that no longer exists counts as not shown.
    static bool Shown(const WeakRef<Button>& button) { return button && button->GetGameObject().ActiveSelf(); }
    // Asks the server, not the phone. A user listed in any state counts, a join request included.
    bool InGroup(const std::string& groupId, const std::string& userId) {
        const auto group = world->server.World().Group(groupId);
        if (!group) return false;
        for (const auto& [id, state] : group->members) {
            if (id == userId) return true;
        }
        return false;
    }

    // Declared before the world because the world is built on it; members are destroyed in
    // reverse, so the world goes first.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    std::unique_ptr<GroupInspectorWorld> world = std::make_unique<GroupInspectorWorld>(driver);
};

TEST_F(GroupInspector, MembersAreRankedByEarnedCoinsWithTheirPlatesAndJoinRequestsLeftOut) {
    const auto a = world->Earner("آرش", 500);
    const auto b = world->Earner("بهار", 900, true);
    const auto c = world->Earner("پویا", 900);
    const auto d = world->Earner("تینا", 100);
    const auto asking = world->Earner("ثمین", 5000);
    // Coins alone set the rank: b and c both have 900, and b stands first although c has the
    // higher role. The asking player has the most coins, 5000, but state 3, so he must neither get
    // a row nor push b down from number 1.
    const auto group = world->Group("عقاب‌ها", true, {{a, 0}, {b, 2}, {c, 1}, {asking, 3}, {d, 2}});
    auto& dialog = world->Inspect(group);
    const auto rows = Rows(dialog);
    ASSERT_EQ(rows.size(), 4u) << "the join request gets no row";
    struct Expected {
        std::string id;
        int number;
        std::shared_ptr<const Sprite> plate;
        bool online;
    };
    // The first three places have plates of their own and the fourth gets the normal one. Only b
    // was made online.
    const std::vector<Expected> expected{{b, 1, dialog.goldNumberBackgroundSprite, true},
                                         {c, 2, dialog.silverNumberBackgroundSprite, false},
                                         {a, 3, dialog.bronzeNumberBackgroundSprite, false},
                                         {d, 4, dialog.normalNumberBackgroundSprite, false}};
    // The size assertion above keeps the index within the four expected entries.
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(rows[i]->data.userID, expected[i].id);
        EXPECT_EQ(rows[i]->data.number, expected[i].number);
        EXPECT_EQ(rows[i]->itemNumberBackgroundImage->sprite, expected[i].plate);
        EXPECT_EQ(rows[i]->data.onlineStatus, expected[i].online);
        // The viewer is not in this group, so no row gets the yellow background.
        EXPECT_EQ(rows[i]->itemBackgroundImage->sprite, dialog.grayBackgroundSprite);
    }
    EXPECT_EQ(rows[0]->coinText->text, Fixed(GameExtensions::GetNumericDisplayAmountFromRaw("900")));
    EXPECT_EQ(rows[1]->roleText->text, Fixed("معاون"));
    // The count is 4, not 5: the join request is left out here as well as in the rows.
    EXPECT_EQ(dialog.memberCountText->text, Fixed("30 / 4"));
    EXPECT_EQ(dialog.groupNameText->text, Fixed("عقاب‌ها"));
    EXPECT_FALSE(dialog.groupMemberItemPresenterDictionary.contains(asking));
}

TEST_F(GroupInspector, TheViewersOwnRowIsYellowAndItsTapOpensNothing) {
    auto& dialog = world->Inspect(*world->nakama->group);
    // The dictionary is keyed by user id; at throws when the viewer has no row, which fails the
    // test.
    auto* own = dialog.groupMemberItemPresenterDictionary.at(world->me).Get();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->itemBackgroundImage->sprite, dialog.yellowBackgroundSprite);
    EXPECT_EQ(own->roleText->color, dialog.yellowRoleColor);
    own->itemButton->onClick.Invoke();
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_InspectProfile>());
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_InspectGroup>());

    // This tap closes the inspector, so dialog is not used after it.
    dialog.groupMemberItemPresenterDictionary.at(world->member)->itemButton->onClick.Invoke();
    driver.Frames(2);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_InspectProfile>()) << "another member's row opens the profile";
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_InspectGroup>()) << "in place of the inspector";
}

// One row of the table below, filled by position, so the order of the fields matters. When
// ownGroup is true, viewerHasGroup is not read; it only separates a viewer without a group from
// one in another group.
struct ViewerCase {
    const char* name;
    bool viewerHasGroup;  // the shown group is the viewer's own when the state is not None
    bool ownGroup;
    bool open;
    int32_t state;  // the viewer's state in the shown group; -1 not listed
    bool settings, search, join, request, pending, leave, share;
    ContentSizeFitter::FitMode fit;
};

TEST_F(GroupInspector, EachViewerSeesTheActionsThatFit) {
    using F = ContentSizeFitter::FitMode;
    // A pending request hides every other action, whether or not the phone takes the group for the
    // viewer's own. Without a group, an open one offers join and a closed one offers a request; a
    // viewer in another group gets nothing. Only the owner sees the settings, and the list is
    // fitted to its minimum size in just those rows that show the share button.
    const ViewerCase cases[] = {
        {"no group, pending", false, false, false, 3, false, false, false, false, true, false, false, F::PreferredSize},
        {"no group, open", false, false, true, -1, false, false, true, false, false, false, false, F::PreferredSize},
        {"no group, closed", false, false, false, -1, false, false, false, true, false, false, false, F::PreferredSize},
        {"another group", true, false, true, -1, false, false, false, false, false, false, false, F::PreferredSize},
        {"owner", true, true, false, 0, true, true, false, false, false, true, true, F::MinSize},
        {"deputy", true, true, false, 1, false, true, false, false, false, true, true, F::MinSize},
        {"member", true, true, true, 2, false, true, false, false, false, true, false, F::PreferredSize},
        {"own group, pending", true, true, false, 3, false, false, false, false, true, false, false, F::PreferredSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Somebody else is in the group in every case. He is its owner, except when the viewer is:
        // then he becomes a deputy, so that there is one owner.
        std::vector<std::pair<std::string, int32_t>> members{{world->Earner("سامان", 10), c.state == 0 ? 1 : 0}};
        // A state of -1 keeps the viewer off the server's list.
        if (c.state >= 0) members.emplace_back(world->me, c.state);
        const auto group = world->Group("ستاره‌ها", c.open, members);
        if (c.ownGroup) {
            world->nakama->group = group;
        } else if (!c.viewerHasGroup) {
            world->Groupless();
        } else {
            // Puts the viewer into a second group as a member, so the shown group is not his.
            world->nakama->group = world->Group("دیگری", true, {{world->me, 2}});
        }
        auto& dialog = world->Inspect(group);
        EXPECT_EQ(Shown(dialog.settingGroupButton), c.settings);
        EXPECT_EQ(Shown(dialog.searchGroupButton), c.search);
        EXPECT_EQ(Shown(dialog.joinGroupButton), c.join);
        EXPECT_EQ(Shown(dialog.requestJoinGroupButton), c.request);
        EXPECT_EQ(dialog.pendingObject->ActiveSelf(), c.pending);
        EXPECT_EQ(Shown(dialog.leaveGroupButton), c.leave);
        EXPECT_EQ(Shown(dialog.shareGroupInvitaionButton), c.share);
        EXPECT_EQ(dialog.scrollParentSizeFitter->verticalFit, c.fit);
        // All rounds share one scene, so this inspector has to be gone before the next one opens.
        dialog.Close();
        driver.Frames(2);
    }
}

TEST_F(GroupInspector, TheViewersStateIsResetWhenTheListNoLongerListsThem) {
    world->Groupless();
    const auto group = world->Group("ستاره‌ها", false, {{world->Earner("سامان", 10), 0}, {world->me, 3}});
    auto& dialog = world->Inspect(group);
    // Without this the case would prove nothing: the state must first be set before it can be seen
    // to reset.
    ASSERT_EQ(dialog.selfStatus, S::JoinRequest);
    world->server.World().With([&](auto& data) {
        auto& members = data.groups.at(group.id).members;
        // Removes the viewer, who was put last in the list when the group was made.
        members.pop_back();
    });
    // Set up again on the same dialog, so a state remembered from the first list would show up
    // below.
    dialog.Setup(group);
    world->RunUntil([&] { return dialog.contentObject->ActiveSelf(); });
    EXPECT_EQ(dialog.selfStatus, S::None);
    EXPECT_TRUE(Shown(dialog.requestJoinGroupButton));
    EXPECT_FALSE(dialog.pendingObject->ActiveSelf());
}

TEST_F(GroupInspector, AFullOpenGroupShowsJoinButRefusesItOnThePhone) {
    world->Groupless();
    std::vector<std::pair<std::string, int32_t>> members;
    // One owner and two members against a limit of 3, so there is no place left.
    for (int i = 0; i < 3; ++i) members.emplace_back(world->Earner("بازیکن", 10), i == 0 ? 0 : 2);
    const auto group = world->Group("پر", true, members, 3);
    auto& dialog = world->Inspect(group);
    ASSERT_TRUE(Shown(dialog.joinGroupButton));
    dialog.joinGroupButton->onClick.Invoke();
    EXPECT_TRUE(world->RunUntil([&] { return !Note().empty(); }));
    EXPECT_EQ(Note(), Fixed("ظرفیت این اتحاد پر شده!"));
    // The refused button stays usable.
    EXPECT_TRUE(dialog.joinGroupButton->IsInteractable());
    // Half a second more, so that a join sent in spite of the message would have reached the
    // server before the next check.
    driver.Step(0.5);
    EXPECT_FALSE(InGroup(group.id, world->me));
    EXPECT_FALSE(world->nakama->group);
}

TEST_F(GroupInspector, JoiningAnOpenGroupClosesTheInspector) {
    world->Groupless();
    const auto group = world->Group("باز", true, {{world->Earner("سامان", 10), 0}});
    // Held weakly because a successful join destroys the dialog.
    auto ref = WeakRef(&world->Inspect(group));
    ref->joinGroupButton->onClick.Invoke();
    EXPECT_TRUE(world->RunUntil([&] { return !ref; }));
    EXPECT_TRUE(InGroup(group.id, world->me));
}

TEST_F(GroupInspector, AnOpenGroupsDeputyLeavesAtOnceAClosedGroupsDeputyGetsTheDialog) {
    // The viewer is a deputy both times; only the open flag differs.
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        const auto group = world->Group("معاون‌ها", open, {{world->Earner("سامان", 10), 0}, {world->me, 1}});
        world->nakama->group = group;
        auto ref = WeakRef(&world->Inspect(group));
        ref->leaveGroupButton->onClick.Invoke();
        if (open) {
            EXPECT_TRUE(world->RunUntil([&] { return !ref; }));
            EXPECT_FALSE(InGroup(group.id, world->me));
            EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_LeaveGroup>());
        } else {
            // Nothing disappears in this branch, so there is no condition to wait for and a few
            // frames are run instead.
            driver.Frames(3);
            EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_LeaveGroup>());
            // Opening the leave dialog must not take the viewer out yet.
            EXPECT_TRUE(InGroup(group.id, world->me));
            driver.Coordinator().CloseAllPopup();
            driver.Frames(2);
        }
    }
}

// The text is compared whole, so the blanks around the name, the lines holding a single blank and
// the line break after the last line all count.
TEST_F(GroupInspector, TheInvitationIsSixLinesWithTheGroupsNameAndTheInstallLink) {
    const std::string text = Popup_InspectGroup::ShareText("شیرهای پارس", "https://install.example/x");
    const std::string expected =
        "Zelmora🎮\r\n"
        "این نام اتحاد منه   ' شیرهای پارس '   داخل بازی از منوی اتحاد جستجواش کن. بیا منتظرتیم  \r\n"
        " \r\n"
        "  از طریق این لینک بازی رو نصب کن📲 \r\n"
        " https://install.example/x \r\n"
        " \r\n";
    EXPECT_EQ(text, expected);
}

TEST_F(GroupInspector, AFailedMemberListSaysSoAndLeavesTheCloseButton) {
    // The path names the fixture group, so only its member list fails. It is set before the
    // inspector opens, which is when the list is read.
    world->server.OnHttp("GET", "/v2/group/" + world->groupId + "/user", [](const TestHttpRequest&) {
        return TestHttpReply::Error(13, "down");
    });
    auto ref = WeakRef(&world->Inspect(*world->nakama->group));
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->loadFailedText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ref->contentObject->ActiveSelf());
    // The close button has to work without the content, or the player would be stuck in a dialog
    // with nothing to show.
    EXPECT_TRUE(driver.Tap("CloseButton"));
    driver.Frames(2);
    EXPECT_FALSE(ref);
}

}  // namespace
