/*
 * Finds out whether the microphone may be used, asking the player only when the platform does not
 * already report it as granted. Both the immediate result and the later answer go through
 * SetHasPermission, which tells the listeners of one static event shared by all instances.
 */
#include "framework/platform/PermissionCtrl.h"

#include <string>

#include "framework/analytics/BIManager.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/PlatformServices.h"
#include "framework/core/ServiceLocator.h"

PermissionCtrl::PermissionCtrl() : permissions(PlatformServices::Shared().permissions) {}

Event<bool>& PermissionCtrl::MicrophonePermissionCallback() {
    static Event<bool> event;
    return event;
}

// Listeners run before the field changes: on a first grant they receive true while HasPermission
// still returns false, so they should use the argument.
void PermissionCtrl::SetHasPermission(bool value) {
    MicrophonePermissionCallback().Raise(value);
    hasPermission = value;
}

bool PermissionCtrl::CheckHasPermission() const { return permissions->HasUserAuthorizedPermission(kMicrophone); }

void PermissionCtrl::OnCreated() {
    if (autoStart) CheckPermission();
}

void PermissionCtrl::CheckPermission() {
    if (CheckHasPermission()) {
        SetHasPermission(true);
        return;
    }
    GlobalLogger::Log("PermissionCtrl :: Android Microphone Permission Request");
    // The answer comes on a later frame; this component may be gone by then.
    auto self = WeakRef(this);
    // Builds one callback per outcome and ignores the permission name it is given. The outcome is
    // kept as a bare pointer, so it must be a string literal or live as long.
    auto answer = [self](bool granted, const char* outcome) {
        return [self, granted, outcome](const std::string&) {
            if (self) self->OnAnswer(granted, outcome);
        };
    };
    permissions->RequestUserPermission(kMicrophone, {answer(true, "PermissionGranted"),
                                                     answer(false, "PermissionDenied"),
                                                     answer(false, "PermissionDeniedAndDontAskAgain")});
    // Reached only when a request was made, since an existing grant returns earlier.
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->OnboardingActionHappened(onboardingStates::DisplayMicrophonePermission);
}

void PermissionCtrl::OnAnswer(bool granted, const char* outcome) {
    SetHasPermission(granted);
    GlobalLogger::Log("PermissionCtrl :: " + std::string(kMicrophone) + " " + outcome);
}
