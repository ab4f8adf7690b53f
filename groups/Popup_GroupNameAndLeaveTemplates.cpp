// The layouts of the rename dialog (the new name with its error line, the price above the
// submit button) and of the leave dialog (the group's picture, the owner's or the member's
// sentence, yes and no).
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"
#include "framework/widgets/TemplateBuilders.h"
#include "groups/GroupSettingsForm.h"
#include "groups/Popup_ChangeGroupName.h"
#include "groups/Popup_LeaveGroup.h"

// Builds the rename form in one column and gives the dialog weak references to the parts it works
// with later: input, error line, price and submit button.
void Popup_ChangeGroupName::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_ChangeGroupName>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 820});
    dialog.SetTitle("تغییر نام اتحاد");
    Ui content = card.Content();
    content.Column("m", {0, 0, 20, 0}, TextAnchor::UpperCenter);
    auto& field = TextField::Build(content, "GroupNameInput", "نام جدید اتحاد (۳ تا ۱۵ حرف)",
                                   {GroupSettingsForm::kWidth, 120});
    dialog.groupNameInput = field.input;
    if (auto* input = field.input.Get()) {
        // Weak, so a late change of text finds no dialog and is dropped.
        input->onValueChanged.AddPersistentListener([self = WeakRef(&dialog)](const std::string& text) {
            if (self) self->OnNameInputValueChanged(text);
        });
    }
    auto& error =
        content.Child("GroupNameInputErrorText").Size(GroupSettingsForm::kWidth, 60).Label("", "Caption", TextAnchor::MiddleRight);
    // The colour is set once here; the text starts empty and is what the dialog changes.
    error.color = Ui::Theme().Colour("danger");
    dialog.groupNameInputErrorText = WeakRef(&error);

    Ui cost = GroupSettingsForm::CaptionedRow(content, "CostRow", "هزینه تغییر نام", 90);
    dialog.costIcon = WeakRef(&cost.Child("CostIcon").Size(72, 72).Picture("Gem"));
    auto& costText = cost.Child("CostText").Size(400, 90).Label("", "Amount", TextAnchor::MiddleRight);
    // Keeps the amount on one line next to its icon.
    costText.wrap = false;
    dialog.costText = WeakRef(&costText);

    auto& submit = GameButton::Build(card.Buttons(), "SubmitNameButton", ButtonKind::Success, "تغییر نام", {480, 140});
    submit.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->ChangeGroupName();
    });
    dialog.submitNameButton = submit.button;
}

// Both sentences are built into the same column, and the dialog keeps their objects so that one
// can be shown and the other hidden. The yes and no buttons are not kept, since their listeners
// are attached here.
void Popup_LeaveGroup::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_LeaveGroup>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 900});
    dialog.SetTitle("ترک اتحاد");
    Ui content = card.Content();
    content.Column("m", {0, 0, 20, 0}, TextAnchor::UpperCenter);
    Ui tile = content.Child("GroupAvatar").Size(220, 220);
    tile.Frame("panel");
    // The apple is the picture the tile starts with; the reference lets the dialog put another
    // there.
    dialog.avatarImage = WeakRef(&tile.Child("AvatarImage").Size(176, 176).Picture("Group_Avatar_Apple"));

    // Makes one wrapped sentence and returns its object, not its text, because the dialog switches
    // the whole label on or off. It captures content by reference, which holds because it is
    // called just inside this function.
    auto sentence = [&content](const char* name, const char* text) {
        auto& label = content.Child(name).Size(GroupSettingsForm::kWidth - 40, 260).Label(text, "Body", TextAnchor::MiddleCenter);
        label.wrap = true;
        return WeakRef(&label.GetGameObject());
    };
    // The owner's sentence warns that leaving deletes the group for good and puts its members out;
    // the other asks for a plain confirmation.
    dialog.superAdminTextObject = sentence(
        "SuperAdminText", "تو رئیس این اتحادی. اگه از اتحاد بری، اتحاد برای همیشه پاک می‌شه و همه اعضا از اتحاد بیرون می‌رن. مطمئنی؟");
    dialog.otherTextObject = sentence("OtherText", "مطمئنی که می‌خوای از این اتحاد بیرون بری؟");
    // With the owner's sentence off, a dialog not yet set up shows the member's question and not
    // the warning.
    if (auto* owner = dialog.superAdminTextObject.Get()) owner->SetActive(false);

    Ui foot = card.Buttons();
    foot.Row("l", {}, TextAnchor::MiddleCenter);
    auto& yes = GameButton::Build(foot, "YesButton", ButtonKind::Danger, "بله، ترک می‌کنم", {380, 140});
    yes.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->OnYesButton();
    });
    auto& no = GameButton::Build(foot, "NoButton", ButtonKind::Secondary, "نه، می‌مونم", {380, 140});
    no.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->OnNoButton();
    });
}
