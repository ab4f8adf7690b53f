/*
 * Opens the full-terms dialog and closes it, the flag letting just the first Close reach the base.
 */
#include "server/Popup_MoreTOS.h"

#include "framework/audio/DialogSound.h"

void Popup_MoreTOS::Setup() {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_MoreTOS::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
