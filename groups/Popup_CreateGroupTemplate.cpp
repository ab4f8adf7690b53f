// The create dialog's layout: the picture and its picker, the name with its error line, the
// description, the open flag, the province, and the price above the create button.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"
#include "framework/widgets/TemplateBuilders.h"
#include "groups/GroupSettingsForm.h"
#include "groups/Popup_CreateGroup.h"

namespace Form = GroupSettingsForm;

// The component is added before the card because BuildDialogRoot takes the dialog; its fields are
// then filled as the widgets are built. A field not assigned here stays empty, so a new widget the
// dialog must reach needs its assignment too.
void Popup_CreateGroup::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_CreateGroup>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 1500});
    dialog.SetTitle("ساخت اتحاد");
    Ui content = card.Content();
    content.Column("m", {0, 0, 10, 0}, TextAnchor::UpperCenter);

    const auto avatar = Form::BuildAvatarRow(content);
    dialog.groupAvatarImage = avatar.image;
    dialog.chooseAvatarButton = avatar.chooseButton;
    dialog.chooseAvatarButtonOnAvatar = avatar.chooseButtonOnAvatar;

    auto& name = TextField::Build(content, "NameInput", "نام اتحاد (۳ تا ۱۵ حرف)", {Form::kWidth, 120});
    dialog.nameInput = name.input;
    if (auto* input = name.input.Get()) {
        // The input keeps this listener and holds the dialog weakly, so a text change that comes
        // once the dialog is gone does nothing.
        input->onValueChanged.AddPersistentListener([self = WeakRef(&dialog)](const std::string& text) {
            if (self) self->OnNameInputValueChanged(text);
        });
    }
    // Built empty and already in the danger colour, so showing an error later takes just a change
    // of text.
    auto& error = content.Child("NameErrorText").Size(Form::kWidth, 56).Label("", "Caption", TextAnchor::MiddleRight);
    error.color = Ui::Theme().Colour("danger");
    dialog.nameErrorText = WeakRef(&error);

    dialog.descriptionInput = Form::BuildDescription(content);
    // The row's callback ends in ChangeOpenState; the state label is kept below so that the dialog
    // can show the flag's new value.
    const auto openRow = Form::BuildOpenRow(content, [self = WeakRef(&dialog)] {
        if (self) self->ChangeOpenState();
    });
    dialog.groupOpenState = openRow.state;
    const auto location = Form::BuildLocationRow(content);
    dialog.groupLocationText = location.text;
    dialog.chooseLocationButton = location.chooseButton;
    dialog.chooseLocationButtonOnLocation = location.chooseButtonOnLocation;

    // The price: "هزینه ساخت" with the currency's picture and the amount.
    Ui cost = Form::CaptionedRow(content, "CostRow", "هزینه ساخت", 90);
    // Coin is the picture the row starts with; the reference lets the dialog put another in its
    // place.
    dialog.costIcon = WeakRef(&cost.Child("CostIcon").Size(72, 72).Picture("Coin"));
    auto& costText = cost.Child("CostText").Size(400, 90).Label("", "Amount", TextAnchor::MiddleRight);
    // Without wrapping the amount stays on one line of its 400 by 90 box.
    costText.wrap = false;
    dialog.costText = WeakRef(&costText);

    auto& submit = GameButton::Build(card.Buttons(), "SubmitGroupButton", ButtonKind::Success, "ساخت اتحاد", {480, 140});
    submit.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->CreateGroupButton();
    });
    dialog.submitGroupButton = submit.button;
}
