// The code entry's layout: a line on what the code gives, the field for the code, the error
// line under it and the OK button at the foot.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"
#include "framework/ui/UiTheme.h"
#include "framework/widgets/TemplateBuilders.h"
#include "referral/Popup_EnterReferralCode.h"

// Builds the object tree and fills the three references that OnCreated checks in debug builds. The
// component is added before the card, because BuildDialogRoot takes the dialog as an argument.
void Popup_EnterReferralCode::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_EnterReferralCode>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 860});
    dialog.SetTitle("کد معرف");
    Ui content = card.Content();
    content.Column("m", {0, 0, 40, 0}, TextAnchor::UpperCenter);
    auto& hint = content.Child("Hint").Size(780, 150).Label(
        "کد معرف دوستی که تو را به بازی دعوت کرده وارد کن و جایزه‌ات را بگیر!", "Body", TextAnchor::MiddleCenter);
    hint.wrap = true;
    auto& field = TextField::Build(content, "ReferralCodeInput", "کد معرف");
    dialog.referralCodeInputText = field.input;
    // Sixteen characters leave room for the longest number ReadsAsInt32 accepts without padding,
    // "-2147483648" with eleven, and a few blanks around it.
    if (auto* input = field.input.Get()) input->characterLimit = 16;
    // Starts empty and gets its words from ShowError.
    auto& error = content.Child("ErrorText").Size(780, 70).Label("", "Caption", TextAnchor::MiddleCenter);
    error.wrap = false;
    error.color = UiTheme::Current().Colour("danger");
    dialog.errorText = WeakRef(&error);
    auto& ok = GameButton::Build(card.Buttons(), "OkButton", ButtonKind::Primary, "ثبت کد");
    // The listener holds the dialog weakly, so a press that arrives after the dialog is gone does
    // nothing.
    ok.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->OkButtonClick();
    });
    dialog.okButton = ok.button;
}
