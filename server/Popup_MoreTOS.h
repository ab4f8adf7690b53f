#pragma once
// The full text of the terms of service, opened from the terms dialog.
#include "framework/core/Popup.h"

class Popup_MoreTOS : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_MoreTOS";

    void Setup();
    // "OUT", "BUTTON", then the dialog closes; once.
    void Close() override;

    static void BuildTemplate(GameObject& root);
};
