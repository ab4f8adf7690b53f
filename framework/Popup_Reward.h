#pragma once
// The shared reward reveal. A plain dialog for now; its
// content and set-up come with the dialog's own work.
#include "framework/Popup.h"

class Popup_Reward : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Reward";
};
