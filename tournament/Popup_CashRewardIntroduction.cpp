/*
 * Fills the notice for a running or an ended tournament and carries out what its buttons do. Setup
 * picks one of two forms; both write the same labels and put their own handler on the same main
 * button, so either form can be set over the other. In the running form the button opens the
 * tournament screen and closes the notice, while in the ended form it leads to the social page and
 * leaves the notice open.
 */
#include "tournament/Popup_CashRewardIntroduction.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/platform/PlatformServices.h"
#include "framework/ui/EditorFields.h"
#include "server/DeploymentSettings.h"
#include "server/NakamaManager.h"
#include "tournament/CashRewardAddress.h"
#include "tournament/CashRewardTutorial.h"
#include "tournament/CashRewardViews.h"
#include "tournament/Panel_CashReward.h"

namespace {

// Clears the button before adding, so one press runs one handler however often a form is set. The
// clearing also drops listeners added elsewhere. A button that is unset or gone is skipped.
template <typename F>
void OnlyListener(const WeakRef<Button>& button, F&& listener) {
    if (auto* b = button.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::forward<F>(listener));
    }
}

}  // namespace

void Popup_CashRewardIntroduction::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // Built only when NDEBUG is not defined. Other builds go on without this check, and
    // OnlyListener then passes over a missing button.
    CheckEditorFields(kTemplateKey, {{"button", button.Get() != nullptr},
                                     {"buttonText", buttonText.Get() != nullptr},
                                     {"toturial", toturial.Get() != nullptr},
                                     {"description1", description1.Get() != nullptr},
                                     {"description2", description2.Get() != nullptr}});
#endif
}

void Popup_CashRewardIntroduction::Setup(bool finished) {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    finished ? SetFinish() : SetActive();
}

void Popup_CashRewardIntroduction::SetActive() {
    CashRewardViews::SetText(buttonText, "رفتن به رده\u200cبندی");
    // The handler holds a weak handle, so a press that arrives after the notice is gone does
    // nothing.
    OnlyListener(button, [self = WeakRef(this)] {
        if (self) self->GotoPanel();
    });
    BindTutorial();
    CashRewardViews::SetText(description1, "تورنومنت جایزه نقدی Zelmora\r\nشروع شد!!\r\n");
    CashRewardViews::SetText(description2, "روی دکمه پایین بزن تا رده\u200cبندی رو ببینی");
}

void Popup_CashRewardIntroduction::SetFinish() {
    CashRewardViews::SetText(buttonText, "برو به اینستاگرام");
    OnlyListener(button, [self = WeakRef(this)] {
        if (self) self->OpenSocialPage();
    });
    BindTutorial();
    CashRewardViews::SetText(description1, "تورنومنت جایزه نقدی Zelmora \r\nتمام شد!!\r\n");
    CashRewardViews::SetText(description2, "قرعه کشی جایزه نقدی در <color=blue>پیج اینستاگرام</color> Zelmora انجام میشه");
}

void Popup_CashRewardIntroduction::BindTutorial() {
    OnlyListener(toturial, [] { OpenCashRewardTutorial(); });
}

void Popup_CashRewardIntroduction::OpenSocialPage() {
    PlayDialogSound("BUTTON");
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    const std::string address = nakama ? nakama->InstagramUrl : "";
    // The address comes from configuration read at the time of the press, so it is checked against
    // the build's own host list before it goes to the platform.
    if (!IsAllowedHttpsAddress(address, DeploymentSettings::Shared().socialPageHosts)) {
        GlobalLogger::LogWarning("Popup_CashRewardIntroduction : the social page address is not https on an allowed host; "
                                 "nothing opened");
        return;
    }
    if (auto& apps = PlatformServices::Shared().externalApps) apps->OpenURL(address);
}

void Popup_CashRewardIntroduction::GotoPanel() {
    PlayDialogSound("BUTTON");
    if (auto* coordinator = ClientCoordinator::Instance()) {
        if (auto* screen = coordinator->OpenPanel<Panel_CashReward>(false)) {
            // Setup runs as a task of the new screen, not of this notice, because the notice
            // closes just below without waiting for it. Close is reached even when no coordinator
            // or screen was found.
            FireAndForget(screen->StartTask([screen] { return screen->Setup(); }));
        }
    }
    Close();
}

void Popup_CashRewardIntroduction::Close() {
    if (IsCloseCalled) return;
    // Set before the sounds and the base close, so a second call, even one made during closing,
    // returns at once and the sounds play once.
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
