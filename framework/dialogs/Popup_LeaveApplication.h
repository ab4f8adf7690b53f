#pragma once
// Asks whether to leave the game: leave ends the application, continue closes the dialog.
#include "framework/core/Popup.h"

class Popup_LeaveApplication : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_LeaveApplication";

    void Setup();
    void LeaveButton();
    void ContinueButton();
    void Close() override;

    static void BuildTemplate(GameObject& root);
};
