/*
 * Drives the button that opens the referral dialog and signals rewards waiting to be claimed.
 * Build assembles the parts while the object is inactive, and activating it runs OnEnabled, which
 * calls Setup to choose the tap action by the connection state. The dialog gets UpdateUI as its
 * callback, so the signal can be refreshed from there.
 */
#include "referral/ReferralButton.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/RedDot.h"
#include "framework/ui/UiAnimators.h"
#include "referral/Popup_Referral.h"
#include "server/NakamaManager.h"

namespace {

// With no coordinator yet, the client counts as offline.
bool IsOnline() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->clientState == PemtarClientState::Online;
}

}  // namespace

void ReferralButton::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

void ReferralButton::OnEnabled() {
    if (!button) return;  // still being built: Build enables it once its parts are there
    Setup();
}

void ReferralButton::Setup() {
    auto* tap = button.Get();
    if (!IsOnline()) {
        if (auto* a = animator.Get()) a->SetBool(Active, false);
        if (tap) {
            // Setup runs again at each enabling, so the old listener is cleared first; otherwise
            // listeners would pile up and one tap would act several times.
            tap->onClick.RemoveAllListeners();
            tap->onClick.AddListener([] {
                PlayDialogSound("BUTTON");
                OpenConnectionFailed();
            });
        }
        return;
    }
    UpdateUI();
    if (tap) {
        tap->onClick.RemoveAllListeners();
        tap->onClick.AddListener([self = WeakRef(this)] {
            PlayDialogSound("BUTTON");
            if (self) self->OpenReferral();
        });
    }
}

// Looks the manager up again if OnCreated found none. The animator's flag is set only when at
// least one claimable-reward notification is held and the client is online.
void ReferralButton::UpdateUI() {
    if (!nakamaManager) nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    const bool waiting = nakamaManager && !nakamaManager->referralClaimableRewardsNotifications.empty();
    if (auto* a = animator.Get()) a->SetBool(Active, waiting && IsOnline());
}

void ReferralButton::OpenReferral() {
    auto* coordinator = ClientCoordinator::Instance();
    auto* dialog = coordinator ? coordinator->OpenPopup<Popup_Referral>(false) : nullptr;
    if (!dialog) return;
    // The dialog may outlive this button, so the callback holds it weakly and does nothing once it
    // is gone.
    dialog->Setup([self = WeakRef(this)] {
        if (self) self->UpdateUI();
    });
}

void ReferralButton::OpenConnectionFailed() {
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_ConnectionFailed>(false) : nullptr) dialog->Setup();
}

ReferralButton& ReferralButton::Build(Ui parent, std::string name, float side) {
    Ui ui = parent.Child(std::move(name)).Size(side, side);
    // Built hidden and shown once whole, so its first enabling sees every part.
    ui.Object().SetActive(false);
    auto& widget = ui.Add<ReferralButton>();
    auto& animator = ui.Add<Animator>();
    animator.controller = UiAnimators::Controller("ReferralButton");
    widget.animator = WeakRef(&animator);
    // The glow is sized from the button: a side of 100 gives 160, which reaches 30 past each edge.
    Ui glow = ui.Child("Glow").Anchor(Ui::kCenter).Size(side * 1.6f, side * 1.6f);
    glow.Picture("UI/Glow");
    glow.Object().SetActive(false);
    auto& face = GameButton::BuildIcon(ui, "Face", "UI/Icon_PersonAdd", side);
    Ui(face.GetGameObject()).Anchor(Ui::kCenter);
    widget.button = face.button;
    Ui badge = ui.Child("Badge").Anchor(Ui::kBottom).Size(184, 60).Offset(0, -34);
    badge.Fill("navyDeep", "pill");
    auto& label = badge.Child("Text").Stretch().Label("دعوت", "ButtonSmall", TextAnchor::MiddleCenter);
    label.wrap = false;
    auto& ready = RedDot::Build(ui, 46);
    ready.SetCount(-1);
    Ui(ready.GetGameObject()).Anchor(Ui::kTopRight).Offset(-4, -4);
    ready.GetGameObject().SetName("Ready");
    ready.GetGameObject().SetActive(false);
    // This triggers OnEnabled, so the button and animator references must be set by now; without
    // the button, Setup would be skipped.
    ui.Object().SetActive(true);
    return widget;
}
