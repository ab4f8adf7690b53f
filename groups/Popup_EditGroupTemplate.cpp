// The edit dialog's layout: the name with its rename button, the picture and its picker, the
// description, the open flag and the province over the save button; a line in the form's place
// when the group could not be read.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/TemplateBuilders.h"
#include "groups/GroupSettingsForm.h"
#include "groups/Popup_EditGroup.h"

namespace Form = GroupSettingsForm;

// The form and the failure line are built as siblings under the card's content, so Build can hide
// one and show the other. The component comes before the card because BuildDialogRoot takes it.
void Popup_EditGroup::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_EditGroup>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 1320});
    dialog.SetTitle("ویرایش اتحاد");
    // A card without a close button leaves closeButton empty, which the debug check in OnCreated
    // then sees.
    if (auto* close = card.closeButton.Get()) dialog.closeButton = close->button;

    Ui form = card.Content().Child("Form").Stretch();
    form.Column("m", {0, 0, 10, 0}, TextAnchor::UpperCenter);
    // Kept as an object, since switching it off hides the name, picture, description, open and
    // province rows in one call.
    dialog.formContent = WeakRef(&form.Object());

    Ui nameRow = Form::CaptionedRow(form, "NameRow", "نام اتحاد", 112);
    auto& name = nameRow.Child("GroupNameText").Size(440, 112).Label("", "Title", TextAnchor::MiddleRight);
    // A long name stays on one line and does not break into a second in the row.
    name.wrap = false;
    dialog.garoupNameText = WeakRef(&name);
    dialog.changeNameButton = GameButton::BuildIcon(nameRow, "ChangeNameButton", "UI/Icon_Edit", 104).button;

    const auto avatar = Form::BuildAvatarRow(form);
    dialog.groupAvatarImage = avatar.image;
    dialog.chooseAvatarButton = avatar.chooseButton;
    dialog.chooseAvatarButtonOnAvatar = avatar.chooseButtonOnAvatar;
    dialog.descriptionInput = Form::BuildDescription(form);
    // The row keeps this callback, so it holds the dialog weakly and does nothing once the dialog
    // is gone.
    const auto openRow = Form::BuildOpenRow(form, [self = WeakRef(&dialog)] {
        if (self) self->ChangeOpenState();
    });
    dialog.groupOpenState = openRow.state;
    const auto location = Form::BuildLocationRow(form);
    dialog.groupLocationText = location.text;
    dialog.chooseLocationButton = location.chooseButton;
    dialog.chooseLocationButtonOnLocation = location.chooseButtonOnLocation;

    auto& failed = card.Content().Child("SetupFailedText").Stretch({20, 20, 60, 60}).Label("", "Body", TextAnchor::MiddleCenter);
    failed.wrap = true;
    // The icon is a child of the text's object, so it appears and disappears with the message.
    Ui(failed.GetGameObject()).Child("WarningIcon").Size(140, 140).Offset(0, 170).Picture("UI/Icon_Warning");
    // Hidden from the start; Build switches it on after a failed read and sets its text then.
    failed.GetGameObject().SetActive(false);
    dialog.setupFailedText = WeakRef(&failed);

    auto& save = GameButton::Build(card.Buttons(), "SaveGroupEditsButton", ButtonKind::Success, "ذخیره تغییرات", {480, 140});
    save.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->SaveGroupEditsButton();
    });
    dialog.saveButton = save.button;
}
