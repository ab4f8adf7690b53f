#pragma once
// The operators' notice on an account: a warning the player closes, or a ban that counts down to
// its end (from the server time read at login, in real seconds) and then logs in again, or lets
// the player quit.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "framework/core/Popup.h"

class BIManager;
class Button;
class GameObject;
class NakamaManager;
class Text;

class Popup_AuthorizationAlert : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_AuthorizationAlert";

    Popup_AuthorizationAlert();

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<BIManager> biManager;
    // Editor-set.
    WeakRef<Text> messageTitle;
    WeakRef<Text> timerText;
    WeakRef<GameObject> banMessage;
    WeakRef<GameObject> banFinishedMessage;
    WeakRef<GameObject> warningMessage;
    WeakRef<GameObject> warningBanner;
    WeakRef<GameObject> banBanner;
    WeakRef<Button> button;
    WeakRef<Text> buttonText;

    // The ban form (`banned`) or the warning form.
    void Setup(bool banned);
    // Ends the app.
    void Quit();
    // Closes every dialog and runs the whole login again in place of the current screen.
    void RetryAuthenticate();
    void Close() override;

    // The countdown's text: seconds, minutes, hours and days, in that order, two digits at least.
    [[nodiscard]] static std::string FormatRemaining(int64_t seconds);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> Countdown(int64_t remainingSeconds);
    void SetButton(std::function<void()> action);
};
