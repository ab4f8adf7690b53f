/*
 * Keeps the two answers' actions from Setup and runs the one that is tapped, each from a local
 * copy, since the dialog may be gone by then.
 */
#include "board/Popup_LeaveMatch.h"

#include "framework/audio/DialogSound.h"

void Popup_LeaveMatch::Setup(GamePlatform gamePlatform, std::function<void()> leave, std::function<void()> onContinue) {
    PlayDialogSound("POP");
    platform = gamePlatform;
    leaveAction = std::move(leave);
    continueAction = std::move(onContinue);
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_LeaveMatch::LeaveButton() {
    PlayDialogSound("BUTTON");
    // Kept before the close releases the dialog.
    auto action = leaveAction;
    Close();
    if (action) action();
}

void Popup_LeaveMatch::ContinueButton() {
    PlayDialogSound("BUTTON");
    // The continue action may itself remove the dialog; the weak reference tells whether one is
    // left to close.
    auto self = WeakRef(this);
    if (continueAction) {
        auto action = continueAction;
        action();
    }
    if (self) self->Close();
}

void Popup_LeaveMatch::Close() {
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
