#pragma once
// Asks the platform for the microphone permission and keeps a flag of the answer. The voice
// features ask the live state (CheckHasPermission) before they use the microphone.
#include <memory>

#include "engine/Component.h"
#include "engine/Event.h"
#include "sdk/permissions/MicrophonePermission.h"

class PermissionCtrl : public Component {
public:
    static constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";

    PermissionCtrl();

    bool autoStart = false;  // editor-set: check as soon as the object is created

    [[nodiscard]] bool HasPermission() const { return hasPermission; }
    // Raises MicrophonePermissionCallback with the value (changed or not), then keeps it.
    void SetHasPermission(bool value);
    // Raised with the new value on every write of HasPermission.
    [[nodiscard]] static Event<bool>& MicrophonePermissionCallback();

    // Whether the platform reports the permission as granted right now.
    [[nodiscard]] bool CheckHasPermission() const;
    // Granted already: sets the flag. Otherwise asks; the flag follows the answer when it comes.
    void CheckPermission();

protected:
    void OnCreated() override;

private:
    void OnAnswer(bool granted, const char* outcome);

    std::shared_ptr<IPermissions> permissions;
    bool hasPermission = false;
};
