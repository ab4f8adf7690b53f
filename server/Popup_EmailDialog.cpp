/*
 * Runs the three e-mail dialogs over one EmailAccountFlow. Taps go down to the flow through
 * SubmitEmail, ResendOtp and VerifyEmail; the flow answers through onChanged, which makes Show
 * redraw the dialog from the flow's fields, and through onVerified, which calls the variant's own
 * Succeeded. Setup has to run first, because it creates the flow, and until then the taps only
 * play their sound. The variants differ in the flow kind they name and in what follows a verified
 * code: linking the address, changing account or just opening the main screen.
 */
#include "server/Popup_EmailDialog.h"

#include <exception>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/AudioManager.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/core/ServiceLocator.h"

namespace {

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

void Design(const std::string& a, const std::string& b) {
    // Without the analytics service the event is dropped.
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign(a, b);
}

void SetActive(const WeakRef<GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

void SetText(const WeakRef<Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}

void SetInteractable(const WeakRef<Button>& button, bool interactable) {
    if (auto* b = button.Get()) b->SetInteractable(interactable);
}

// A missing field reads as empty text, the same as one left blank.
std::string Typed(const WeakRef<InputField>& input) {
    auto* field = input.Get();
    return field ? field->GetText() : std::string();
}

// The main screen in place of the current one, its set-up not awaited.
void OpenMainPanel() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    FireAndForget(coordinator->OpenMainScreen({.loadNow = true, .awaitSetUp = false}));
}

}  // namespace

std::function<EmailDialogServices()>& Popup_EmailDialog::ServicesProvider() {
    // Shared by all three variants, so one installed provider serves each of them.
    static std::function<EmailDialogServices()> provider;
    return provider;
}

void Popup_EmailDialog::Setup() {
    PlaySound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    auto& provider = ServicesProvider();
    services = provider ? provider() : EmailDialogServicesOfTheGame();
    // Kind is virtual, so the flow is made here and not in a constructor, where the variant's
    // answer would not be available. The services are kept as a member too, since the reward and
    // the link are needed later.
    flow = std::make_unique<EmailAccountFlow>(Kind(), services.operations);
    // Both callbacks are in place before the first Show and hold the dialog weakly, so a late
    // answer finds nothing to call once it is gone.
    flow->onChanged = [self = WeakRef(this)] {
        if (self) self->Show();
    };
    flow->onVerified = [self = WeakRef(this)] {
        if (self) self->Succeeded();
    };
    // The Switch variant's template hides the whole reward row, so there is nothing to fill in.
    if (Kind() != EmailFlowKind::Switch) {
        const auto& reward = services.reward;
        SetText(emailRewardAmount, reward ? "x" + GameExtensions::ToFixFarsi(std::to_string(reward->Amount), false, true)
                                          : std::string());
        // The amount's object is hidden when there is no reward, so no empty gap of text is left
        // active.
        if (auto* amount = emailRewardAmount.Get()) amount->GetGameObject().SetActive(reward.has_value());
    }
    if (Kind() == EmailFlowKind::Register) {
        SetActive(profileNameSection, false);
        auto* icon = emailRewardIcon.Get();
        auto loader = ServiceLocator::TryFind<AssetLoader>();
        if (icon && loader && services.reward) {
            // A reward in another currency keeps the coin picture that the template put there.
            if (services.reward->Type == CurrencyType::Gem) icon->sprite = loader->GetGem();
            if (services.reward->Type == CurrencyType::Coin) icon->sprite = loader->GetCoin();
        }
    }
    Show();
}

// Redraws everything from the flow on every change and keeps no state of its own, so a new flow
// field that should be visible has to be copied here.
void Popup_EmailDialog::Show() {
    if (!flow) return;
    // One flag drives both sections, so exactly one of them is switched on; every step other than
    // Code shows the e-mail section.
    const bool codeStep = flow->CurrentStep() == EmailAccountFlow::Step::Code;
    SetActive(inputEmailSection, !codeStep);
    SetActive(verifyEmailSection, codeStep);
    SetText(emailInputErrorText, flow->emailInputErrorText);
    SetText(otpInputErrorText, flow->otpInputErrorText);
    SetInteractable(submitEmailButton, flow->submitEmailEnabled);
    SetInteractable(emailSectionCloseButton, flow->closeEnabled);
    SetInteractable(submitOtpButton, flow->submitOtpEnabled);
    SetInteractable(resendOtpButton, flow->resendEnabled);
    SetText(otpResendTimer, flow->otpResendTimerText);
    if (auto* timer = otpResendTimer.Get()) timer->GetGameObject().SetActive(flow->resendTimerShown);
    SetActive(otpResendBaseText, flow->resendInvitationShown);
}

void Popup_EmailDialog::SubmitEmail() {
    PlaySound("BUTTON");
    // The task's result is not awaited; progress comes back through onChanged and onVerified.
    if (flow) flow->SubmitEmail(Typed(emailInput)).Forget();
}

void Popup_EmailDialog::ResendOtp() {
    PlaySound("BUTTON");
    if (flow) flow->ResendOtp().Forget();
}

void Popup_EmailDialog::VerifyEmail() {
    PlaySound("BUTTON");
    if (flow) flow->VerifyEmail(Typed(otpInput)).Forget();
}

void Popup_EmailDialog::SetProfileName() {
    PlaySound("BUTTON");
    if (Typed(profileNameInput).empty()) {
        SetText(profileNameInputErrorText, "اسم وارد شده قابل قبول نیست، دوباره تلاش کن");
        return;
    }
    SetInteractable(submitNameButton, false);
}

void Popup_EmailDialog::Close() {
    // Close can come both from a tap and from Succeeded; only the first call has an effect.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlaySound("OUT");
    PlaySound("BUTTON");
    Popup::Close();
}

void Popup_EmailDialog::OnDestroyed() {
    // The countdown and any request under way hold the flow weakly and end with it.
    flow.reset();
    Popup::OnDestroyed();
}

void Popup_SuggestEmail::Succeeded() {
    // The services and the address are copied into the task, which may outlive this dialog and its
    // flow.
    RunBinding(WeakRef(this), services, flow->Email()).Forget();
}

Task<void> Popup_SuggestEmail::RunBinding(WeakRef<Popup_SuggestEmail> self, EmailDialogServices services,
                                          std::string email) {
    Design("Investigate", "EmailVerify");
    // With no link function the binding simply goes on. With one, the lines after this block are
    // reached only if it did not throw, so the reward is never recorded for a failed link.
    if (services.linkEmail) {
        try {
            co_await services.linkEmail(email);
        } catch (const std::exception& e) {
            // The step stops here; the buttons stay locked until the dialog is opened again.
            GlobalLogger::LogWarning(std::string("Popup_SuggestEmail: the link failed: ") + e.what());
            co_return;
        }
    }
    if (auto bi = ServiceLocator::TryFind<BIManager>(); bi && services.reward) {
        bi->GameAnalyticsResource(true, services.reward->Type, services.reward->Amount, "EmailSync", true, "");
    }
    Design("Investigate", "EmailLink");
    // Looked up only now, because the dialog may have been destroyed during the link; the
    // analytics above are sent either way.
    auto* dialog = self.Get();
    if (!dialog) co_return;
    SetActive(dialog->verifyEmailSection, false);
    OpenMainPanel();
    // Opening the main screen may already have removed this dialog, so the weak reference is asked
    // again before the pointer is used.
    if (!self) co_return;
    dialog->Close();
    if (dialog->flow) dialog->flow->EnableCodeButtons();
}

void Popup_EmailLogin::Succeeded() {
    // Everything that needs the flow is done before the services are reset and the game reloads.
    flow->EnableCodeButtons();
    // Stored before the services are rebuilt: the next login finds it and uses the e-mail login.
    PlayerPrefsData::SetEmailAddress(flow->Email());
    SetActive(verifyEmailSection, false);
    Design("Investigate", "AccountChange");
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->ResetServicesAndReloadGame();
    Close();
}

void Popup_EmailRegister::Succeeded() {
    SetText(profileNameInputErrorText, "");
    SetActive(verifyEmailSection, false);
    OpenMainPanel();
    // Taken before Close, which may destroy this object. The test below must ask self first, since
    // flow is itself a member.
    auto self = WeakRef(this);
    Close();
    if (self && flow) flow->EnableCodeButtons();
}
