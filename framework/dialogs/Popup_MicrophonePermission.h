#pragma once
// Asks the player, before the microphone is used for the first time, whether voice chat may use
// it: allow, not now, or no and never ask again. Closing it counts as not now.
#include <functional>

#include "framework/core/Popup.h"
#include "sdk/permissions/MicrophonePermission.h"

class Popup_MicrophonePermission : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_MicrophonePermission";

    void Setup(std::function<void(PermissionAnswer)> onAnswer);
    void Answer(PermissionAnswer answer);
    void Close() override;

    static void BuildTemplate(GameObject& root);
    // Makes the desktop stand-in ask through this dialog.
    static void AskThroughDialog(DesktopPermissions& permissions);

private:
    std::function<void(PermissionAnswer)> answer;
};
