/*
 * Runs the leave dialog: leaving announces the quit and then stops the main loop, while continuing
 * only closes the dialog.
 */
#include "framework/dialogs/Popup_LeaveApplication.h"

#include "engine/Application.h"
#include "engine/MainLoop.h"
#include "framework/audio/DialogSound.h"

void Popup_LeaveApplication::Setup() {
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_LeaveApplication::LeaveButton() {
    PlayDialogSound("BUTTON");
    // Announced first, while the loop has not yet been told to quit.
    Application::Shared().NotifyQuitting();
    if (auto* loop = MainLoop::Current()) loop->Quit();
}

void Popup_LeaveApplication::ContinueButton() {
    PlayDialogSound("BUTTON");
    Close();
}

void Popup_LeaveApplication::Close() {
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
