// The edit dialog against the test server: filled from the group as the server has it, the
// description rule, a save, a refused save, a failed read, and the rename from inside it.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "framework/extensions/GameExtensionsText.h"
#include "groups/GroupDialogParts.h"
#include "groups/Popup_ChangeGroupName.h"
#include "framework/widgets/LoadingAnimation.h"
#include "groups/Popup_EditGroup.h"
#include "tests/groups/GroupDialogsFixture.h"

namespace {

namespace Parts = GroupDialogParts;

// Cases open the dialog on the fixture group, change its fields, save, and compare the dialog with
// the group on the test server. Open returns only once the group's name has been filled in, so
// edits start from what the server sent; the failed read opens the dialog by hand, as no name
// would ever come. Save returns when the dialog closes or a short message appears, and succeeded
// counts the opener's callback. Every case calls Fresh first, since the scene and the world do not
// exist before it.
struct GroupEditDialog : GroupDialogsFixture {
    Popup_EditGroup& Open() {
        auto& dialog = driver().OpenDialog<Popup_EditGroup>();
        dialog.Setup([this] { ++succeeded; });
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. A read that
        // never arrives is reported here, and the case still goes on.
        EXPECT_TRUE(world->RunUntil([&] { return !dialog.garoupNameText->text.empty(); }));
        return dialog;
    }
    // Saves and waits for the dialog to go or a short message.
    void Save(Popup_EditGroup& dialog) {
        WeakRef<Popup_EditGroup> weak(&dialog);
        dialog.SaveGroupEditsButton();
        // The weak reference is tested first, because a successful save destroys the dialog during
        // the wait. A short message already on the screen would end the wait too early.
        ASSERT_TRUE(world->RunUntil([&] { return !weak || weak->IsCloseCalled || !world->Note().empty(); }));
        driver().Frames(2);
    }
    // Fresh does not reset this. The loop over two lengths therefore checks it only in its first
    // round, where it must be 1.
    int succeeded = 0;
};

TEST_F(GroupEditDialog, IsFilledFromTheGroupAsTheServerHasIt) {
    Fresh();
    auto& dialog = Open();
    EXPECT_EQ(dialog.garoupNameText->text, "شیرهای پارس");
    // The world stores the picture and the province as the texts "14" and "8"; the dialog has to
    // turn them into numbers, and 8 into the province's name.
    EXPECT_EQ(dialog.groupAvatar, 14);
    EXPECT_EQ(dialog.groupLocation, 8);
    EXPECT_EQ(dialog.groupLocationText->text, "تهران");
    EXPECT_EQ(dialog.groupOpenState->text, "خصوصی");
    EXPECT_EQ(dialog.descriptionInput->GetText(), "هر شب ساعت ۹ مسابقه تیمی داریم. بازیکن فعال می‌خوایم!");
    EXPECT_TRUE(dialog.saveButton->GetGameObject().ActiveSelf());
}

TEST_F(GroupEditDialog, ASavedEditReachesTheServerAndTheOpener) {
    for (size_t length : {115u, 116u}) {
        SCOPED_TRACE(length);
        Fresh();
        auto& dialog = Open();
        WeakRef<Popup_EditGroup> weak(&dialog);
        // The fixture group is closed, so one change makes it open; the server must show that
        // after the save.
        dialog.ChangeOpenState();
        dialog.SetGroupLocation(GroupLocationEnum::fars);
        dialog.descriptionInput->SetText(std::string(length, 'd'));
        Save(dialog);
        const auto group = world->ServerGroup();
        ASSERT_TRUE(group);
        if (length == 115) {
            EXPECT_FALSE(weak);
            EXPECT_EQ(succeeded, 1);
            EXPECT_TRUE(group->open);
            // The province travels as its number in text form: fars arrives as "17".
            EXPECT_EQ(group->langTag, "17");
            EXPECT_EQ(group->name, "شیرهای پارس");
            EXPECT_EQ(group->description, std::string(115, 'd'));
            EXPECT_TRUE(world->Logged("GameAnalyticsDesign: Group:EditGroup:Open:KingCrown:12"));
        } else {
            EXPECT_EQ(world->Note(), GameExtensions::ToFixFarsi(Parts::kDescriptionTooLong));
            EXPECT_TRUE(weak);
            // At 116 letters the whole edit is held back, not just the description: the group
            // stays closed and no update is sent.
            EXPECT_FALSE(group->open);
            EXPECT_EQ(world->Procedures("group_update"), 0u);
        }
    }
}

TEST_F(GroupEditDialog, ARefusedEditKeepsTheDialogWithThePlayersEdits) {
    // The dialog still opens and fills for a member, so the refusal comes only when the edit is
    // saved.
    Fresh(2);  // a member: the server refuses the edit
    auto& dialog = Open();
    WeakRef<Popup_EditGroup> weak(&dialog);
    dialog.ChangeOpenState();
    dialog.descriptionInput->SetText("توضیح تازه");
    Save(dialog);
    EXPECT_EQ(world->Note(), GameExtensions::ToFixFarsi("ویرایش اتحاد با مشکل مواجه شد، دوباره تلاش کن"));
    ASSERT_TRUE(weak);
    EXPECT_FALSE(weak->IsCloseCalled);
    EXPECT_EQ(weak->descriptionInput->GetText(), "توضیح تازه");
    // The label keeps the player's change although the server's group is still closed, so a second
    // try needs no new input.
    EXPECT_EQ(weak->groupOpenState->text, "عمومی");
    EXPECT_EQ(succeeded, 0);
    // The edit event is logged for a refused save too, so it does not tell that an edit went
    // through; succeeded does.
    EXPECT_TRUE(world->Logged("GameAnalyticsDesign: Group:EditGroup:Open:"));
    EXPECT_EQ(world->ServerGroup()->description, "هر شب ساعت ۹ مسابقه تیمی داریم. بازیکن فعال می‌خوایم!");
}

TEST_F(GroupEditDialog, AFailedReadSaysSoAndLeavesAWorkingClose) {
    Fresh();
    world->server.OnHttp("GET", "/v2/user/{user_id}/group", [](const TestHttpRequest&) { return TestHttpReply::Error(500, 13, "down"); });
    // Not through Open, which would wait for a name that this failed read never delivers.
    auto& dialog = driver().OpenDialog<Popup_EditGroup>();
    WeakRef<Popup_EditGroup> weak(&dialog);
    dialog.Setup([this] { ++succeeded; });
    ASSERT_TRUE(world->RunUntil([&] { return dialog.setupFailedText->GetGameObject().ActiveSelf(); }));
    EXPECT_FALSE(dialog.formContent->ActiveSelf());
    EXPECT_FALSE(dialog.saveButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(dialog.loadingAnimation->IsShown());
    // Called directly, past the hidden button: the method itself must send nothing while no group
    // has been read. The frames after it give a wrongly sent update time to show up.
    dialog.SaveGroupEditsButton();
    driver().Frames(5);
    EXPECT_EQ(world->Procedures("group_update"), 0u);
    ASSERT_TRUE(driver().Tap("CloseButton"));
    driver().Frames(2);
    EXPECT_FALSE(weak);
}

TEST_F(GroupEditDialog, TheRenameDialogHandsTheNewNameBack) {
    Fresh();
    // Exactly the 20 gems that the world asks for a rename.
    world->SetWallet(0, 20);
    auto& dialog = Open();
    ASSERT_TRUE(driver().Tap("ChangeNameButton"));
    driver().Step(0.5);
    auto* rename = driver().Get("Popup_ChangeGroupName(Clone)").GetComponent<Popup_ChangeGroupName>();
    WeakRef<Popup_ChangeGroupName> weak(rename);
    rename->groupNameInput->SetText("ببرهای خزر");
    rename->ChangeGroupName();
    // The rename dialog goes away once it has succeeded, and only then is the new name expected in
    // the edit dialog.
    ASSERT_TRUE(world->RunUntil([&] { return !weak; }));
    EXPECT_EQ(dialog.garoupNameText->text, "ببرهای خزر");
    // Both the label and groupName had to change: with the old groupName kept, this save would put
    // the old name back on the server.
    EXPECT_EQ(dialog.groupName, "ببرهای خزر");
    // The edit sends the new name on.
    Save(dialog);
    EXPECT_EQ(world->ServerGroup()->name, "ببرهای خزر");
}

}  // namespace
