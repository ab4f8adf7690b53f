#pragma once
// The player profile dialog as the screens below the friends and profiles folder open it: by
// its catalogue key, then set up with the player's user id and an optional close action that
// runs once when the dialog closes. The dialog itself (Popup_InspectProfile) lives with the
// profiles.
#include <functional>
#include <string>

#include "framework/core/Popup.h"

class InspectProfileDialog : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_InspectProfile";

    virtual void Setup(const std::string& userId, std::function<void()> closeAction = {}) = 0;
};
