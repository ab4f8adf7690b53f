/*
 * Sets up the main screen as online or offline and answers its game and settings buttons. Setup
 * and SetupOffline record their outcome in isOffline, which the online button reads later to
 * choose its popup. Popups open through the coordinator, so without one the online and settings
 * buttons only play their sound.
 */
#include "framework/Panel_Main.h"

#include "framework/ClientCoordinator.h"
#include "framework/ClientWiring.h"
#include "framework/DialogSound.h"
#include "framework/GlobalLogger.h"
#include "framework/Popup_ConnectionFailed.h"
#include "framework/Popup_Setting.h"
#include "framework/Popup_SmoothMessage.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

void Panel_Main::OnCreated() {
    Panel::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"onlineBtn", onlineBtn.Get() != nullptr},
                                     {"offlineBtn", offlineBtn.Get() != nullptr},
                                     {"settingButton", settingButton.Get() != nullptr}});
#endif
}

Task<void> Panel_Main::Setup() {
    ++setupCount;
    auto* coordinator = ClientCoordinator::Instance();
    if (coordinator && coordinator->clientState == PemtarClientState::Offline) {
        // Not SetupOffline, which would raise setupCount a second time for the same set-up.
        WireOffline();
        return CompletedTask();
    }
    // A missing coordinator, or one in a state other than Offline, counts as online here.
    isOffline = false;
    return CompletedTask();
}

Task<void> Panel_Main::SetupOffline() {
    ++setupCount;
    WireOffline();
    return CompletedTask();
}

void Panel_Main::WireOffline() {
    GlobalLogger::Log("Panel Main SetupOffline called");
    isOffline = true;
}

void Panel_Main::OnOfflineButton() {
    PlayDialogSound("BUTTON");
    auto& open = ClientWiring::Shared().openOfflineOptions;
    if (!open) {
        GlobalLogger::LogError("Panel_Main :: no offline options to open");
        return;
    }
    FireAndForget(open(WeakRef(ClientCoordinator::Instance())));
}

void Panel_Main::OnOnlineButton() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    // This is the state found at the last set-up, not the coordinator's present one; after a
    // change of clientState the button follows only once the screen is set up again.
    if (isOffline) {
        coordinator->OpenPopup<Popup_ConnectionFailed>(false)->Setup();
        return;
    }
    coordinator->OpenPopup<Popup_SmoothMessage>(true)->Setup("بازی آنلاین به‌زودی");
}

void Panel_Main::OnSettingButton() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    coordinator->OpenPopup<Popup_Setting>(true)->Setup(Popup_Setting::SettingType::MainPanel, nullptr, nullptr);
}

void Panel_Main::OpenShopButtonClick_WithoutBack() {
    GlobalLogger::Log("Panel Main OpenShopButtonClick_WithoutBack");
    selectedTab = 4;
}
