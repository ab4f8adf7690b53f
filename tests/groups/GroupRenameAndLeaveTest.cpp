// The rename dialog's checks, price and server answers, and the leave dialog for the owner and
// for a member, against the test server.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/extensions/GameExtensionsText.h"
#include "groups/GroupDialogParts.h"
#include "groups/Popup_ChangeGroupName.h"
#include "groups/Popup_InspectGroup.h"
#include "groups/Popup_LeaveGroup.h"
#include "tests/groups/GroupDialogsFixture.h"

namespace {

namespace Parts = GroupDialogParts;

// Counts in done how often the dialog runs its done action. Fresh builds a new world but leaves
// done alone, so the count adds up over all the worlds of one test.
struct GroupRenameDialog : GroupDialogsFixture {
    Popup_ChangeGroupName& Open() {
        auto& dialog = driver().OpenDialog<Popup_ChangeGroupName>(true);
        dialog.Setup([this] { ++done; });
        return dialog;
    }
    // Types, submits and waits for an error line, a short message or the dialog gone.
    void Submit(Popup_ChangeGroupName& dialog, const std::string& name) {
        // The dialog may be destroyed during the wait, so the condition tests the weak reference
        // before it reads any field.
        WeakRef<Popup_ChangeGroupName> weak(&dialog);
        dialog.groupNameInput->SetText(name);
        dialog.ChangeGroupName();
        // A failed ASSERT leaves only Submit, not the calling test. A short message still on
        // screen from an earlier submit would end the wait at once, so tests start a fresh world
        // before submitting again.
        ASSERT_TRUE(world->RunUntil([&] {
            return !weak || weak->IsCloseCalled || !weak->groupNameInputErrorText->text.empty() || !world->Note().empty();
        }));
        driver().Frames(2);
    }
    int done = 0;
};

TEST_F(GroupRenameDialog, NamesAreRefusedOnThePhoneBeforeAnyServerCall) {
    struct Case {
        const char* name;
        std::string typed;
        const char* error;
    };
    // Two and sixteen letters both fall outside the allowed length. The last two names are of
    // allowed length and are refused by comparison, one with the current group and one with
    // another group on the server.
    const Case cases[] = {
        {"empty", "", "نام اتحاد نمیتونه خالی باشه!!"},
        {"two letters", "ab", Parts::kNameLengthError},
        {"sixteen letters", "abcdefghijklmnop", Parts::kNameLengthError},
        {"the current name", "شیرهای پارس", "نام جدید اتحاد نمیتونه برابر با نام فعلی باشه!!"},
        {"another group's name", "عقاب‌ها", Parts::kNameTakenError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Fresh has just replaced the world, so the group holding the taken name is made anew for
        // each case.
        world->MakeGroupNamed("عقاب‌ها");
        auto& dialog = Open();
        EXPECT_EQ(dialog.costText->text, "۲۰ الماس");
        Submit(dialog, c.typed);
        EXPECT_EQ(dialog.groupNameInputErrorText->text, c.error);
        EXPECT_EQ(world->Procedures("group_change_name"), 0u);
        // Any edit clears the error line. The new text isn't judged until it is submitted, so even
        // a single letter shows no error.
        dialog.groupNameInput->SetText("x");
        EXPECT_EQ(dialog.groupNameInputErrorText->text, "");
    }
}

TEST_F(GroupRenameDialog, TwentyGemsPayTheRenameAndNineteenOpenTheShop) {
    // The price is 20 gems, so these are the two sides of the limit: 19 is one short, and 20 pays
    // and leaves nothing.
    for (int32_t gems : {19, 20}) {
        SCOPED_TRACE(gems);
        Fresh();
        auto& main = world->OpenMainScreen();
        // Plenty of coins in both cases, to show that they don't make up for a missing gem.
        world->SetWallet(100000, gems);
        auto& under = driver().OpenDialog<Popup_LeaveGroup>(true);  // any dialog under the rename
        WeakRef<Popup_LeaveGroup> below(&under);
        auto& dialog = Open();
        WeakRef<Popup_ChangeGroupName> weak(&dialog);
        Submit(dialog, "ببرهای خزر");
        driver().Frames(2);
        EXPECT_FALSE(weak);
        if (gems == 19) {
            EXPECT_FALSE(below);  // every dialog closed
            EXPECT_EQ(main.landed, std::vector<MainScreenTab>{MainScreenTab::Shop});
            // The note's text is held in its converted form, so the expected text goes through the
            // same conversion.
            EXPECT_EQ(world->Note(), GameExtensions::ToFixFarsi("پول کافی برای تغییر نام اتحاد نداری!"));
            EXPECT_EQ(world->Procedures("group_change_name"), 0u);
            // On the way to the shop the dialog closes without running the done action, unlike a
            // plain Close, which the next test covers.
            EXPECT_EQ(done, 0);
        } else {
            EXPECT_TRUE(below);
            EXPECT_TRUE(main.landed.empty());
            // The new name must arrive in both places, the server's record and the phone's copy of
            // the group.
            EXPECT_EQ(world->ServerGroup()->name, "ببرهای خزر");
            EXPECT_EQ(world->nakama->group->name, "ببرهای خزر");
            EXPECT_EQ(world->nakama->Wallet->Gems, 0);  // as the server reckoned it
            EXPECT_TRUE(world->Logged("ItemType: ChangeGroupName"));
            EXPECT_EQ(done, 1);
        }
    }
}

TEST_F(GroupRenameDialog, AClosedGroupStaysClosedAndARefusalSaysSo) {
    Fresh();
    world->SetWallet(0, 20);
    // The check after the rename means something only if the group was closed before it.
    ASSERT_FALSE(world->nakama->group->open);
    auto& dialog = Open();
    Submit(dialog, "ببرهای خزر");
    EXPECT_FALSE(world->ServerGroup()->open);
    EXPECT_EQ(done, 1);

    // The server's refusal (no gems left there): the line under the input, the button back.
    Fresh();
    world->SetWallet(0, 20);
    // Must come after SetWallet, which writes both sides. The phone still shows 20 gems and lets
    // the rename through, and the server, with 0, turns it down.
    world->server.World().EditAccount(world->me, [](TestAccount& account) { account.wallet = R"({"gems":0})"; });
    auto& refused = Open();
    Submit(refused, "ببرهای خزر");
    EXPECT_EQ(refused.groupNameInputErrorText->text, "اسم وارد شده قابل قبول نیست، دوباره تلاش کن");
    EXPECT_TRUE(refused.submitNameButton->Interactable());
    EXPECT_EQ(world->ServerGroup()->name, "شیرهای پارس");
    // Still the 1 from the first rename; the refusal itself doesn't run the done action.
    EXPECT_EQ(done, 1);
    // Closed without a rename: the done action runs all the same.
    refused.Close();
    EXPECT_EQ(done, 2);
}

// The status is handed to the dialog, not looked up, so a test must seat me with the same state
// through Fresh.
struct GroupLeaveDialog : GroupDialogsFixture {
    Popup_LeaveGroup& Open(GroupMemberStatus status) {
        auto& dialog = driver().OpenDialog<Popup_LeaveGroup>();
        dialog.Setup(*world->nakama->group, status);
        return dialog;
    }
};

TEST_F(GroupLeaveDialog, TheOwnerDeletesTheGroupAfterTellingTheMembers) {
    Fresh();
    auto& main = world->OpenMainScreen();
    auto& dialog = Open(GroupMemberStatus::SuperAdmin);
    EXPECT_TRUE(dialog.superAdminTextObject->ActiveSelf());
    EXPECT_FALSE(dialog.otherTextObject->ActiveSelf());
    WeakRef<Popup_LeaveGroup> weak(&dialog);
    ASSERT_TRUE(driver().Tap("YesButton"));
    ASSERT_TRUE(world->RunUntil([&] { return !weak; }));
    EXPECT_FALSE(world->ServerGroup());
    // One procedure call carries the notice, however many members the group has.
    EXPECT_EQ(world->Procedures("group_send_notification"), 1u);
    EXPECT_FALSE(world->nakama->group);
    EXPECT_EQ(main.landed, std::vector<MainScreenTab>{MainScreenTab::Group});
}

TEST_F(GroupLeaveDialog, OthersLeaveAndTheGroupStays) {
    for (auto status : {GroupMemberStatus::Admin, GroupMemberStatus::Member}) {
        SCOPED_TRACE(static_cast<int>(status));
        // The enum value doubles as the server's state, so the world seats me as deputy (1) or
        // member (2) to match the dialog.
        Fresh(static_cast<int32_t>(status));
        auto& main = world->OpenMainScreen();
        auto& dialog = Open(status);
        EXPECT_FALSE(dialog.superAdminTextObject->ActiveSelf());
        EXPECT_TRUE(dialog.otherTextObject->ActiveSelf());
        WeakRef<Popup_LeaveGroup> weak(&dialog);
        ASSERT_TRUE(driver().Tap("YesButton"));
        ASSERT_TRUE(world->RunUntil([&] { return !weak; }));
        const auto group = world->ServerGroup();
        // The group must still exist before its members are read through the optional.
        ASSERT_TRUE(group);
        for (const auto& [id, state] : group->members) EXPECT_NE(id, world->me);
        EXPECT_EQ(world->Procedures("group_send_notification"), 0u);
        EXPECT_EQ(main.landed, std::vector<MainScreenTab>{MainScreenTab::Group});
    }
}

TEST_F(GroupLeaveDialog, NoReopensTheInspectorOnceAndTheCloseAfterItDoesNothing) {
    Fresh(2);
    auto& dialog = Open(GroupMemberStatus::Member);
    WeakRef<Popup_LeaveGroup> weak(&dialog);
    // No frame runs between these three calls, so the dialog is still there for the second and
    // third. Each of them could open another inspector or close the new one.
    dialog.OnNoButton();
    dialog.OnNoButton();
    dialog.Close();
    driver().Frames(2);
    EXPECT_FALSE(weak);
    // Exactly one popup is up: the leave dialog is gone and the second No added no second
    // inspector.
    EXPECT_EQ(driver().Coordinator().PopupStackCount(), 1);
    ASSERT_TRUE(driver().Coordinator().PopupIsUp<Popup_InspectGroup>());
    auto* inspector = driver().Get("Popup_InspectGroup(Clone)").GetComponent<Popup_InspectGroup>();
    ASSERT_TRUE(inspector->group);
    EXPECT_EQ(inspector->group->id, world->groupId);
    ASSERT_TRUE(world->ServerGroup());
    // Nobody has left: with me as a plain member the fixture group counts five, me included.
    EXPECT_EQ(world->ServerGroup()->members.size(), 5u);
}

}  // namespace
