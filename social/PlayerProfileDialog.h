#pragma once
// A player's profile. For now a plain card that says the profile is on its way; the profile
// itself (the own one with its edit buttons, or one fetched from the server) fills it in later.
// Its close runs the opener's close action once.
#include <functional>
#include <string>

#include "framework/ProfileDialogOpener.h"

class Popup_InspectProfile final : public InspectProfileDialog {
public:
    // Editor-set.
    WeakRef<Text> messageText;

    std::string userId;  // whose profile it shows

    void Setup(const std::string& userId, std::function<void()> closeAction = {}) override;
    // Once: the close action, "OUT", "BUTTON", then the base close.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    std::function<void()> closeAction;
};
