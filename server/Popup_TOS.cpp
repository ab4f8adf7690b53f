/*
 * Shows the terms either as a gate to accept or as text to reread. Setup switches the texts and
 * the OK label by mode. OK has two handlers: OnTemplateOk closes in the optional mode, while the
 * listener Setup adds for the gate stores the acceptance, runs the caller's action and then
 * closes.
 */
#include "server/Popup_TOS.h"

#include <utility>

#include "engine/ui/Button.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/GameButton.h"
#include "server/NakamaManager.h"
#include "server/Popup_MoreTOS.h"

Popup_TOS::Popup_TOS() : biManager(ServiceLocator::TryFind<BIManager>()) {}

void Popup_TOS::Setup(TOS_State mode, std::function<void()> Accepted) {
    state = mode;
    if (auto* more = _viewMoreButton.Get()) {
        // Cleared first, so a repeated Setup does not open the full text twice per press.
        more->onClick.RemoveAllListeners();
        more->onClick.AddListener([] {
            if (auto* coordinator = ClientCoordinator::Instance()) coordinator->OpenPopup<Popup_MoreTOS>(true)->Setup();
        });
    }
    const bool gate = mode == TOS_State::NotOptional;
    if (gate && biManager) biManager->OnboardingActionHappened(onboardingStates::DisplayPrivacyTerms);
    if (auto* go = optionalGO.Get()) go->SetActive(!gate);
    if (auto* go = notOptionalGO.Get()) go->SetActive(gate);
    if (auto* ok = _okBtn.Get()) {
        if (auto* face = ok->GetGameObject().GetComponent<GameButton>()) face->SetLabel(gate ? "می‌پذیرم" : "بستن");
    }
    if (gate) {
        if (auto* ok = _okBtn.Get()) {
            ok->onClick.RemoveAllListeners();
            ok->onClick.AddListener([self = WeakRef(this), accepted = std::move(Accepted)] {
                // Presses after closing has begun must not run the action again.
                if (!self || self->IsCloseCalled) return;
                // Stored before the action runs: the connection it starts relies on it.
                if (auto nakama = ServiceLocator::TryFind<NakamaManager>()) nakama->SetIsTOSAgreed(true);
                const auto action = accepted;
                if (action) action();
                // The action may have removed the dialog, so the reference is tested again.
                if (self) self->Close();
            });
        }
    }
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_TOS::OnTemplateOk() {
    // Closing here in the gate mode would set IsCloseCalled, and Setup's listener would then
    // return without storing the acceptance.
    if (state == TOS_State::Optional) Close();
}

void Popup_TOS::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
