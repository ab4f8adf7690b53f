/*
 * Plays the button sound, then opens the tutorial popup on the cash-reward sequence; without a
 * coordinator or popup only the sound remains.
 */
#include "tournament/CashRewardTutorial.h"

#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/tutorials/Popup_Tutorial.h"

void OpenCashRewardTutorial() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* tutorial = coordinator ? coordinator->OpenPopup<Popup_Tutorial>(true) : nullptr) {
        tutorial->Setup(CascadeTutorial::CashReward);
    }
}
