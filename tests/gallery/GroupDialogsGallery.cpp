// The group's settings dialogs: create (fresh, with a name error), edit (filled, and when the
// group cannot be read), both pickers over the create dialog, rename (fresh and refused) and
// leave for the owner and for a member.
#include "engine/ui/InputField.h"
#include "groups/Popup_ChangeGroupName.h"
#include "groups/Popup_ChooseGroupAvatar.h"
#include "groups/Popup_ChooseGroupLocation.h"
#include "groups/Popup_CreateGroup.h"
#include "groups/Popup_EditGroup.h"
#include "groups/Popup_LeaveGroup.h"
#include "tests/gallery/Gallery.h"
#include "tests/groups/GroupDialogsWorld.h"

namespace {

// The cases below pass 0 for the owner, which is also the default, and 2 for a plain member. The
// leave cases must keep this in step with the status they hand to the dialog.
GroupDialogsWorld& FreshWorld(SceneDriver& driver, int32_t myState = 0) {
    return KeptWorld<GroupDialogsWorld>(driver, myState);
}

// A tap on a button of the dialog, and the dialog it opens popped up.
void TapAndSettle(GroupDialogsWorld& world, const char* button) {
    world.driver.Tap(button);
    world.driver.Step(0.3);
}

Popup_CreateGroup& OpenCreate(GroupDialogsWorld& world) {
    // The world starts with the player in a group, which the edit and leave cases read as it
    // stands. Creating one needs a player without a group, so it is cleared before the dialog
    // opens.
    world.nakama->group.reset();
    auto& dialog = world.driver.OpenDialog<Popup_CreateGroup>();
    dialog.Setup({});
    return dialog;
}

Popup_EditGroup& OpenEdit(GroupDialogsWorld& world) {
    auto& dialog = world.driver.OpenDialog<Popup_EditGroup>();
    dialog.Setup({});
    // Setup does not fill the fields at once: the name text stays empty until the group has been
    // read. Waiting here lets callers change or save a dialog that is already filled.
    world.RunUntil([&] { return !dialog.garoupNameText->text.empty(); });
    return dialog;
}

// A fresh world with the create or the edit dialog open.
GroupDialogsWorld& WithCreate(SceneDriver& driver) {
    // The world is returned rather than the dialog because the callers find their buttons by name
    // through the world's driver.
    auto& world = FreshWorld(driver);
    OpenCreate(world);
    return world;
}
GroupDialogsWorld& WithEdit(SceneDriver& driver) {
    auto& world = FreshWorld(driver);
    OpenEdit(world);
    return world;
}

}  // namespace

PEMTAR_GALLERY_CASE(GroupCreate_Fresh) { WithCreate(driver); }

PEMTAR_GALLERY_CASE(GroupCreate_NameTaken) {
    auto& world = FreshWorld(driver);
    auto& dialog = OpenCreate(world);
    dialog.SetGroupAvatar(GroupAvatarEnum::ChampionCup);
    dialog.SetGroupLocation(GroupLocationEnum::isfahan);
    dialog.ChangeOpenState();
    dialog.nameInput->SetText("شیرهای پارس");
    dialog.descriptionInput->SetText("اتحاد بازیکنای اصفهان، هر روز با هم بازی می‌کنیم.");
    dialog.CreateGroupButton();
    // The name error comes some time after the press, so the case runs until its text is set. The
    // two length cases below end right at the press, with no wait.
    world.RunUntil([&] { return !dialog.nameErrorText->text.empty(); });
}

PEMTAR_GALLERY_CASE(GroupCreate_NameTooShort) {
    auto& world = FreshWorld(driver);
    auto& dialog = OpenCreate(world);
    // Two letters, entered alone: avatar, location and description stay as Setup left them.
    dialog.nameInput->SetText("شی");
    dialog.CreateGroupButton();
}

PEMTAR_GALLERY_CASE(GroupCreate_DescriptionTooLong) {
    auto& world = FreshWorld(driver);
    auto& dialog = OpenCreate(world);
    dialog.nameInput->SetText("ستاره‌ها");
    // The name is unlike the one in the taken-name case, so that the long description is what the
    // dialog has to object to.
    dialog.descriptionInput->SetText("اتحاد ما برای کسایی هست که هر شب بازی می‌کنن و دوست دارن با هم تیمی مسابقه بدن. بیا تا با هم قهرمان بشیم و جایزه ببریم!!!");
    dialog.CreateGroupButton();
}

PEMTAR_GALLERY_CASE(GroupCreate_AvatarPicker) { TapAndSettle(WithCreate(driver), "ChooseAvatarButton"); }

PEMTAR_GALLERY_CASE(GroupCreate_LocationPicker) { TapAndSettle(WithCreate(driver), "ChooseLocationButton"); }

PEMTAR_GALLERY_CASE(GroupEdit_Filled) { WithEdit(driver); }

PEMTAR_GALLERY_CASE(GroupEdit_Refused) {
    auto& world = FreshWorld(driver);
    auto& dialog = OpenEdit(world);
    dialog.ChangeOpenState();
    // The channel is dropped only after OpenEdit has seen the group's name. Dropped earlier it
    // could disturb the opening; here just the save meets the missing channel, and its refusal
    // shows up as the world's note.
    world.nakama->groupChatChannel.reset();
    dialog.SaveGroupEditsButton();
    world.RunUntil([&] { return !world.Note().empty(); });
}

PEMTAR_GALLERY_CASE(GroupEdit_ReadFailed) {
    auto& world = FreshWorld(driver);
    // Without a session the group cannot be read. OpenEdit would wait for a name, so this case
    // opens the dialog itself and waits for the failure text instead.
    world.nakama->session.reset();
    auto& dialog = world.driver.OpenDialog<Popup_EditGroup>();
    dialog.Setup({});
    world.RunUntil([&] { return dialog.setupFailedText->GetGameObject().ActiveSelf(); });
}

PEMTAR_GALLERY_CASE(GroupEdit_LocationPicker) { TapAndSettle(WithEdit(driver), "LocationField"); }

PEMTAR_GALLERY_CASE(GroupRename_Fresh) { TapAndSettle(WithEdit(driver), "ChangeNameButton"); }

PEMTAR_GALLERY_CASE(GroupRename_SameName) {
    auto& world = WithEdit(driver);
    TapAndSettle(world, "ChangeNameButton");
    // TapAndSettle returns nothing, so the dialog it opened is looked up by its object name: the
    // template's name with the "(Clone)" of an instance.
    auto* rename = world.driver.Get("Popup_ChangeGroupName(Clone)").GetComponent<Popup_ChangeGroupName>();
    rename->groupNameInput->SetText("شیرهای پارس");
    rename->ChangeGroupName();
    world.driver.Step(0.3);
}

PEMTAR_GALLERY_CASE(GroupLeave_Owner) {
    auto& world = FreshWorld(driver);
    // The status is passed by hand and has to agree with the world's `myState`: SuperAdmin goes
    // with 0 here, Member with 2 in the next case. The group is dereferenced, so it must still be
    // set.
    driver.OpenDialog<Popup_LeaveGroup>().Setup(*world.nakama->group, GroupMemberStatus::SuperAdmin);
}

PEMTAR_GALLERY_CASE(GroupLeave_Member) {
    auto& world = FreshWorld(driver, 2);
    driver.OpenDialog<Popup_LeaveGroup>().Setup(*world.nakama->group, GroupMemberStatus::Member);
}
