// The gift-code dialog's layout: a gift picture, a line on where codes come from, the entry
// field, the error line under it and the OK button; the card's close button in the corner.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/TemplateBuilders.h"
#include "rewards/Popup_GiftCode.h"

void Popup_GiftCode::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_GiftCode>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 980});
    dialog.SetTitle("کد هدیه");

    Ui content = card.Content().Column("m", {}, TextAnchor::MiddleCenter);
    content.Child("Gift").Size(200, 200).Picture("UI/Icon_Gift");
    auto& hint = content.Child("Hint").Size(780, 160).Label(
        "کد هدیه‌ای را که از رویدادها و شبکه‌های اجتماعی بازی گرفتی این‌جا بنویس.", "Body", TextAnchor::MiddleCenter);
    hint.wrap = true;
    auto& field = TextField::Build(content, "GiftCodeInputText", "کد هدیه", {760, 130});
    field.input->characterLimit = 64;
    dialog.giftCodeInputText = field.input;
    auto& error = content.Child("ErrorText").Size(780, 70).Label("", "Body", TextAnchor::MiddleCenter);
    error.color = Ui::Theme().Colour("danger");
    error.wrap = false;
    dialog.errorText = WeakRef(&error);

    auto& ok = GameButton::Build(card.Buttons(), "OkButton", ButtonKind::Success, "ثبت کد");
    dialog.okButton = WeakRef(&ok.GetGameObject());
    ok.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->OkButtonClick();
    });
}
