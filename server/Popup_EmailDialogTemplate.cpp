/*
 * Builds the object tree shared by the three e-mail dialogs, then lets each variant trim it.
 * BuildEmailTemplate places the e-mail, code and name sections in the same content area, stores
 * weak references to their parts in the dialog and connects the buttons through Bind. Only the
 * e-mail section is left active, and Show switches sections later. Each BuildTemplate first adds
 * its own component, because the shared builder writes into it.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"
#include "server/Popup_EmailDialog.h"

namespace {

// Connects a button to a member function of the base dialog, so the same wiring serves every
// variant. The listener holds the dialog weakly and does nothing after it is gone; the button is
// returned for the dialog's field.
template <typename F>
WeakRef<Button> Bind(GameButton& button, Popup_EmailDialog& dialog, F action) {
    button.button->onClick.AddPersistentListener([self = WeakRef(&dialog), action] {
        if (auto* d = self.Get()) (d->*action)();
    });
    return button.button;
}

Text& ErrorLine(Ui section, const char* name) {
    // Starts empty; the dialog writes the error into it later.
    auto& text = section.Child(name).Size(760, 64).Label("", "Caption", TextAnchor::MiddleCenter);
    return text;
}

WeakRef<InputField> Field(Ui section, const char* name, const char* placeholder) {
    return TextField::Build(section, name, placeholder).input;
}

}  // namespace

void Popup_EmailDialog::BuildEmailTemplate(GameObject& root, Popup_EmailDialog& dialog, const std::string& title) {
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 900});
    if (auto* t = card.title.Get()) t->text = title;
    // The card's own close button doubles as the e-mail section's, which lets Show lock it while
    // the flow does not allow closing.
    if (auto* close = card.closeButton.Get()) dialog.emailSectionCloseButton = close->button;
    Ui content = card.Content();

    // Stretched over the same area as the two sections below, so they would overlap if more than
    // one were active.
    Ui email = content.Child("InputEmailSection").Stretch();
    email.Column("m", {0, 0, 24, 0}, TextAnchor::UpperCenter);
    dialog.inputEmailSection = WeakRef(&email.Object());
    // Hint, amount and icon must stay direct children of this row, because Popup_EmailLogin hides
    // all three through the amount's parent. Their widths add up to 440 + 140 + 96 = 676 of 760
    // units, which leaves 84 for the gaps.
    Ui reward = email.Child("Reward").Size(760, 110);
    reward.Row("s", {}, TextAnchor::MiddleCenter);
    reward.Child("Hint").Size(440, 100).Label("با ثبت ایمیل جایزه بگیر", "Body", TextAnchor::MiddleCenter);
    dialog.emailRewardAmount = WeakRef(&reward.Child("EmailRewardAmount").Size(140, 100).Label("", "Amount"));
    // The coin is the starting picture; Popup_EmailRegister replaces it in Setup to match the
    // reward's currency.
    dialog.emailRewardIcon = WeakRef(&reward.Child("EmailRewardIcon").Size(96, 96).Picture("Currency/Coin"));
    dialog.emailInput = Field(email, "EmailInput", "ایمیل خود را وارد کنید");
    dialog.emailInputErrorText = WeakRef(&ErrorLine(email, "EmailInputErrorText"));
    dialog.submitEmailButton = Bind(GameButton::Build(email, "SubmitEmailButton", ButtonKind::Primary, "ارسال کد"),
                                    dialog, &Popup_EmailDialog::SubmitEmail);

    Ui code = content.Child("VerifyEmailSection").Stretch();
    code.Column("m", {0, 0, 24, 0}, TextAnchor::UpperCenter);
    dialog.verifyEmailSection = WeakRef(&code.Object());
    code.Child("Hint").Size(760, 90).Label("کد فرستاده شده به ایمیلت را وارد کن", "Body", TextAnchor::MiddleCenter);
    dialog.otpInput = Field(code, "OtpInput", "کد تأیید");
    dialog.otpInputErrorText = WeakRef(&ErrorLine(code, "OtpInputErrorText"));
    dialog.submitOtpButton = Bind(GameButton::Build(code, "SubmitOtpButton", ButtonKind::Primary, "تأیید"), dialog,
                                  &Popup_EmailDialog::VerifyEmail);
    Ui resend = code.Child("Resend").Size(760, 110);
    resend.Row("m", {}, TextAnchor::MiddleCenter);
    // The timer and the invitation beside it are switched by separate flags of the flow, so each
    // needs its own object.
    dialog.otpResendTimer = WeakRef(&resend.Child("OtpResendTimer").Size(160, 90).Label("", "Amount",
                                                                                        TextAnchor::MiddleCenter));
    Ui invitation = resend.Child("OtpResendBaseText").Size(260, 90);
    invitation.Label("کد را نگرفتی؟", "BodyMuted", TextAnchor::MiddleCenter);
    // The object is kept and not its text, since the wording is fixed and only its visibility
    // changes.
    dialog.otpResendBaseText = WeakRef(&invitation.Object());
    dialog.resendOtpButton = Bind(GameButton::Build(resend, "ResendOtpButton", ButtonKind::Secondary, "ارسال دوباره",
                                                    {340, 120}),
                                  dialog, &Popup_EmailDialog::ResendOtp);

    // The name section is part of the template, but nothing shows it.
    Ui name = content.Child("ProfileNameSection").Stretch();
    name.Column("m", {0, 0, 24, 0}, TextAnchor::UpperCenter);
    dialog.profileNameSection = WeakRef(&name.Object());
    dialog.profileNameInput = Field(name, "ProfileNameInput", "نام نمایشی");
    dialog.profileNameInputErrorText = WeakRef(&ErrorLine(name, "ProfileNameInputErrorText"));
    dialog.submitNameButton = Bind(GameButton::Build(name, "SubmitNameButton", ButtonKind::Primary, "ثبت نام"), dialog,
                                   &Popup_EmailDialog::SetProfileName);
    // Hidden only after their contents are built and connected. Show brings the code section back
    // when the flow reaches its code step.
    name.Object().SetActive(false);
    code.Object().SetActive(false);
    if (auto* timer = dialog.otpResendTimer.Get()) timer->GetGameObject().SetActive(false);
}

void Popup_SuggestEmail::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_SuggestEmail>();
    BuildEmailTemplate(root, dialog, "ثبت ایمیل");
    // Only the icon goes: this variant still shows the hint and the reward's amount.
    if (auto* icon = dialog.emailRewardIcon.Get()) icon->GetGameObject().SetActive(false);
}

void Popup_EmailLogin::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_EmailLogin>();
    BuildEmailTemplate(root, dialog, "ورود با ایمیل");
    // Hides the whole reward row, not just the amount, since changing account earns no reward
    // here; Setup skips the reward for this kind as well.
    if (auto* amount = dialog.emailRewardAmount.Get()) amount->GetGameObject().Parent()->SetActive(false);
}

void Popup_EmailRegister::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_EmailRegister>();
    // Nothing is trimmed afterwards, because this is the variant that shows the reward icon.
    BuildEmailTemplate(root, dialog, "ثبت ایمیل");
}
