/*
 * Opens dialogs by catalogue key, so this code needs none of their classes. Both openers close all
 * popups first and check the key only afterwards, so a missing dialog leaves an empty stack and a
 * warning in the log. Progression also waits for the main screen before it opens.
 */
#include "economy/CosmeticSourceDialogs.h"

#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/MainScreenPanel.h"

namespace CosmeticSourceDialogs {

namespace {

void OpenOverEmptiedStack(ClientCoordinator& coordinator, const std::string& key) {
    if (!Available(key)) {
        GlobalLogger::LogWarning("CosmeticSourceDialogs :: no " + key + " in this build");
        return;
    }
    coordinator.OpenByName(key);
}

}  // namespace

bool Available(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    // No current catalogue counts as not available.
    return catalogue && catalogue->HasTemplate(key);
}

void OpenReferral() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    coordinator->CloseAllPopup();
    OpenOverEmptiedStack(*coordinator, kReferral);
}

void OpenProgression() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    coordinator->CloseAllPopup();
    if (auto [up, screen] = coordinator->GetIfPanelIsUp<MainScreenPanel>(1); up && screen) screen->BackButton();
    // Held by the coordinator: the dialog or card that asked is gone by then.
    auto self = WeakRef(coordinator);
    // The key is looked up when the delay ends, not when the call is made. The weak reference
    // covers a coordinator that has gone by then.
    Tween::DelayedCall(coordinator, kProgressionDelaySeconds, [self] {
        if (auto* alive = self.Get()) OpenOverEmptiedStack(*alive, kProgression);
    });
}

}  // namespace CosmeticSourceDialogs
