#pragma once
// Asks whether to leave a game, for both game screens: leave closes the dialog and then runs the
// leave action; continue runs the continue action and then closes. Popup_LooserMatch is a
// second dialog with the same behaviour under its own key.
#include <functional>

#include "board/GamePlatform.h"
#include "framework/core/Popup.h"

class Popup_LeaveMatch : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_LeaveMatch";

    GamePlatform platform = GamePlatform::None;  // kept from set-up; nothing depends on it
    std::function<void()> leaveAction;
    std::function<void()> continueAction;

    void Setup(GamePlatform gamePlatform, std::function<void()> leave, std::function<void()> onContinue);
    void LeaveButton();
    void ContinueButton();
    void Close() override;

    static void BuildTemplate(GameObject& root);
};

class Popup_LooserMatch : public Popup_LeaveMatch {
public:
    static constexpr const char* kTemplateKey = "Popup_LooserMatch";

    static void BuildTemplate(GameObject& root);
};
