#pragma once
// The short self-closing message. A plain dialog for now; its
// content and set-up come with the dialog's own work.
#include "framework/Popup.h"

class Popup_SmoothMessage : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_SmoothMessage";
};
