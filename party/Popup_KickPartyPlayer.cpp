/*
 * Keeps an action for the yes button to run once, and closes on either answer; the closing is
 * guarded, so a repeated call does nothing.
 */
#include "party/Popup_KickPartyPlayer.h"

#include <utility>

#include "framework/audio/DialogSound.h"

void Popup_KickPartyPlayer::Setup(std::function<void()> action) {
    kickAction = std::move(action);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_KickPartyPlayer::YesButton() {
    PlayDialogSound("BUTTON");
    // Taken first: the action may close this dialog.
    auto action = std::move(kickAction);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly and
    // a second press finds no action.
    kickAction = nullptr;
    if (action) action();
    Close();
}

void Popup_KickPartyPlayer::NoButton() {
    PlayDialogSound("BUTTON");
    Close();
}

void Popup_KickPartyPlayer::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
