/*
 * Runs the notice shown before a tournament starts. Setup opens it and starts the countdown, whose
 * end calls Close, the same path a player's dismissal takes. The tutorial button is wired once, in
 * OnCreated, so repeated Setup calls do not add handlers.
 */
#include "tournament/Popup_CashRewardUpcoming.h"

#include "engine/ui/Button.h"
#include "framework/audio/DialogSound.h"
#include "framework/ui/EditorFields.h"
#include "tournament/CashRewardTutorial.h"

void Popup_CashRewardUpcoming::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"timerText", timerText.Get() != nullptr}, {"tutorialButton", tutorialButton.Get() != nullptr}});
#endif
    if (auto* tutorial = tutorialButton.Get()) {
        tutorial->onClick.AddListener([self = WeakRef(this)] {
            if (self) self->OpenTutorial();
        });
    }
}

void Popup_CashRewardUpcoming::Setup(int64_t seconds) {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    StartTournamentTimer(seconds);
}

void Popup_CashRewardUpcoming::StartTournamentTimer(int64_t seconds) {
    auto self = WeakRef(this);
    countdown.Start(*this, seconds, timerText, [self] {
        if (self) self->Close();
    });
}

void Popup_CashRewardUpcoming::OpenTutorial() { OpenCashRewardTutorial(); }

void Popup_CashRewardUpcoming::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    // The countdown is stopped before the base close so it does not go on for a dialog that is
    // closing. The flag above is already set, so a late call from the countdown returns at once.
    countdown.Stop();
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
