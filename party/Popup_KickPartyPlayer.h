#pragma once
// Asks the leader to confirm removing a member; what removing does is the lobby's action.
#include <functional>

#include "framework/core/Popup.h"

class Popup_KickPartyPlayer : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_KickPartyPlayer";

    void Setup(std::function<void()> kickAction);
    void YesButton();
    void NoButton();
    void Close() override;

    static void BuildTemplate(GameObject& root);

private:
    std::function<void()> kickAction;
};
