#pragma once
// The dialog that offers to retry the login or to play offline. A plain dialog for now; its
// content and set-up come with the dialog's own work.
#include "framework/Popup.h"

class Popup_ConnectionFailed : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_ConnectionFailed";
};
