/*
 * Lets the wheel open only online and from the opening level, then shows it alone and starts its
 * set-up. Both tests come before anything is closed, so a refused tap leaves the current screens
 * in place.
 */
#include "luckywheel/LuckyWheelOpener.h"

#include <exception>
#include <string>
#include <utility>

#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "luckywheel/LuckyWheelButton.h"
#include "luckywheel/Panel_LuckyWheel.h"
#include "server/NakamaManager.h"

namespace LuckyWheelOpener {

int32_t PlayerLevel() {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    // An unknown level counts as 0 and so gets the level note.
    return nakama && nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0;
}

bool IsOnline() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->clientState == PemtarClientState::Online;
}

void Open(std::function<void()> closeAction) {
    if (!IsOnline()) return;
    auto* coordinator = ClientCoordinator::Instance();
    if (PlayerLevel() < LuckyWheelButton::kOpensAtLevel) {
        if (auto* note = coordinator->OpenPopup<Popup_SmoothMessage>(true)) note->Setup(LuckyWheelButton::kLevelMessage);
        return;
    }
    PlayDialogSound("BUTTON");
    // This can release the opener itself; closeAction was taken by value and stays usable for the
    // set-up below.
    coordinator->CloseAllPanels();
    coordinator->CloseAllPopup();
    auto* wheel = coordinator->OpenPanel<Panel_LuckyWheel>(true);
    if (!wheel) {
        GlobalLogger::LogError("LuckyWheelOpener: the wheel screen did not open");
        return;
    }
    FireAndForget(wheel->Setup(std::move(closeAction)));
}

}  // namespace LuckyWheelOpener
