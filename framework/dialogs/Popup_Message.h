#pragma once
// The common message dialog: a title and a message, with an OK button, a close button or a
// timer, depending on the set-up. Set-ups 1 to 4 are timed notes (4 hands itself to its action
// when the time runs out instead of closing); 5 to 8 wait for the player.
#include <functional>
#include <optional>
#include <string>

#include "framework/core/Popup.h"

class Popup_Message : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Message";
    using DialogAction = std::function<void(Popup_Message*)>;

    // Editor-set.
    WeakRef<Text> title;
    WeakRef<Text> messageRTL;
    WeakRef<Text> messageLegacy;
    WeakRef<GameObject> closeButton;
    WeakRef<GameObject> ButtonOK;
    std::function<void()> okButton;  // what OK runs, or none

    // 1, 2, 3: a timed note on "Popup" or `layer`; 3 shows OK when there is an action.
    void Setup(float lifetime, const std::string& titleText, const std::string& message);
    void Setup(const std::string& layer, float lifetime, const std::string& titleText, const std::string& message);
    void Setup(const std::string& layer, float lifetime, const std::string& titleText, const std::string& message,
               DialogAction action);
    // 4: OK or the end of the time runs the action with the dialog; the time does not close it.
    void SetupWaitClick(const std::string& layer, float lifetime, const std::string& titleText,
                        const std::string& message, DialogAction action);
    // 5: a note with a close button.
    void Setup(const std::string& titleText, const std::string& message);
    // 6: a note with an OK action and, when asked, a close button.
    void Setup(const std::string& titleText, const std::string& message, std::function<void()> okAction,
               bool showCloseButton);
    // 7: a note with an OK action on `layer`.
    void Setup(const std::string& layer, const std::string& titleText, const std::string& message,
               std::function<void()> okAction);
    // 8: the same in the plain text element, which `textCallback` may adjust.
    void SetupLegacy(const std::string& layer, const std::string& titleText, const std::string& message,
                     std::function<void()> okAction, std::function<void(Text&)> textCallback);

    // Plays "POP" and the opening animation.
    void SetupGeneral();
    // Plays "BUTTON", runs the OK action when there is one, then closes.
    void OkButtonClick();
    // Once: "OUT", "BUTTON", then the base close.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void Show(const std::string& layer, const std::string& titleText, const std::string& message, bool shaped);
    void SetButtons(bool close, std::optional<bool> ok);
    void StartTimer(float lifetime, bool closes);
    uint64_t timer = 0;
    DialogAction timedAction;
};
