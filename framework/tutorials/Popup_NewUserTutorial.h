#pragma once
// The first-time prompt: learn the game with the arena tutorial (yes), watch the tutorial video,
// or not now (no). Setting it up remembers that it has been shown, whatever the player picks.
#include <memory>

#include "framework/core/Popup.h"

class BIManager;
class GameButton;

class Popup_NewUserTutorial : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_NewUserTutorial";

    std::shared_ptr<BIManager> biManager;  // the registered service, found when the dialog is made

    // Editor-set.
    WeakRef<GameButton> yesButton;
    WeakRef<GameButton> noButton;
    WeakRef<GameButton> tutorialVideoButton;

    void Setup();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void OnYes();
    void OnNo();
    void OnVideo();
    void Report(const char* choice) const;
};
