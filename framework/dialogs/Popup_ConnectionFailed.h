#pragma once
// The dialog that offers to retry the login or to play offline when the game server cannot be
// reached: the no-internet view, the error view with a message, or the party variant whose
// buttons are a retry with the caller's action and a cancel.
#include <functional>
#include <string>

#include "framework/core/Popup.h"

class Button;
class GameObject;

class Popup_ConnectionFailed : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_ConnectionFailed";
    static constexpr double kLoginDelaySeconds = 1;

    // Editor-set.
    WeakRef<Button> connectButton;
    WeakRef<Button> offlineButton;
    WeakRef<Text> messageText;
    WeakRef<Text> offlineButtonText;
    WeakRef<GameObject> connectionFailedGameObject;  // the no-internet view
    WeakRef<GameObject> otherStateGameObject;        // the error view with a message

    void Setup();
    void SetupHandleNakama(const std::string& message);
    void SetupHandleParty(const std::string& message, std::function<void()> action);

    // Retry: closes, reopens the login a second later and goes online.
    void OnTryOnlineButton();
    // Play offline: closes, goes offline and opens the offline options (or the main screen).
    void OnOfflineButton();
    // "OUT", "BUTTON", then the base close (each time it is called).
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void Show(const std::string& title, bool noInternet, const std::string& message);
    void Bind(std::function<void()> onConnect, std::function<void()> onOther);
};
