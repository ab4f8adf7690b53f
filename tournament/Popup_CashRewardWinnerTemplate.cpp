// The winner's dialog: a trophy over the news of the win, the field for the phone number, the
// error line and the register button; the card's close control in its corner.
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"
#include "framework/widgets/TemplateBuilders.h"
#include "tournament/Popup_CashRewardWinner.h"

// Builds the layout and hands the field, error line and button to the dialog; the button's handler
// is attached later, in Setup.
void Popup_CashRewardWinner::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_CashRewardWinner>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 1220});
    dialog.SetTitle("برنده شدی!");
    Ui content = card.Content().Column(22, {0, 0, 10, 0}, TextAnchor::UpperCenter);
    Ui trophy = content.Child("Trophy").Size(260, 260);
    // Negative insets push the glow 50 past each edge, 360 square against the trophy's 260. It is
    // added first, ahead of the cup.
    trophy.Child("Glow").Stretch({-50, -50, -50, -50}).Picture("UI/Glow");
    trophy.Child("Cup").Stretch().Picture("UI/Icon_Trophy");
    auto& news = content.Child("Message").Size(800, 250).Label(
        "تبریک! تو یکی از برنده‌های تورنمنت جایزه نقدی شدی. شماره موبایلت رو وارد کن تا جایزه‌ات رو برات بفرستیم.", "Body",
        TextAnchor::MiddleCenter);
    news.wrap = true;
    auto& field = TextField::Build(content, "PhoneField", "مثلا 09121234567", {720, 130});
    dialog.inputField = field.input;
    // A phone number reads left to right even among right-to-left text, so the typed text's
    // direction is set here, once both the input and its text component are known to exist.
    if (auto* input = field.input.Get(); input && input->textComponent) input->textComponent->rightToLeft = false;
    // Built empty but with its 70 units of height, so an error appearing later does not push the
    // other items about.
    auto& error = content.Child("ErrorText").Size(800, 70).Label("", "Body", TextAnchor::MiddleCenter);
    error.color = Ui::Theme().Colour("danger");
    error.wrap = false;
    dialog.ErrorText = WeakRef(&error);
    auto& send = GameButton::Build(card.Buttons(), "RegisterButton", ButtonKind::Success, "ثبت شماره");
    dialog.registerButton = send.button;
}
