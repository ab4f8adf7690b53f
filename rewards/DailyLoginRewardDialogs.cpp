/*
 * Asks the client coordinator about the two daily login dialogs and opens them. Each function
 * looks the coordinator up again; without one the queries answer false and the openers do nothing.
 */
#include "rewards/DailyLoginRewardDialogs.h"

#include "framework/core/ClientCoordinator.h"
#include "framework/core/ServiceLocator.h"
#include "rewards/Popup_DailyLoginReward.h"
#include "rewards/Popup_WelcomeBack.h"
#include "server/NakamaManager.h"

bool DailyLoginRewardDialogIsUp() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->PopupIsUp<Popup_DailyLoginReward>();
}

bool WelcomeBackDialogIsUp() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->PopupIsUp<Popup_WelcomeBack>();
}

void OpenDailyLoginRewardDialog(std::shared_ptr<DailyLoginRewardRecords> records, bool forceToClaim) {
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_DailyLoginReward>(true) : nullptr) {
        // Set-up follows only a successful open; the pointer is handed over even when null, so the
        // dialog must cope with having no records.
        dialog->Setup(std::move(records), forceToClaim);
    }
}

void OpenWelcomeBackDialog() {
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_WelcomeBack>(true) : nullptr) dialog->Setup();
}
