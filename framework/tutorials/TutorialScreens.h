#pragma once
// The two tutorials the new-user prompt leads to, as the prompt sees them: the arena tutorial
// dialog ("Popup_ArenaTutorial", with the party lobby) and the tutorial video screen
// ("Panel_TutorialVideo", with the rewards). Their own classes derive from these and are
// registered under these keys.
#include <functional>

#include "framework/core/Panel.h"
#include "framework/core/Popup.h"

class ArenaTutorialDialog : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_ArenaTutorial";
    // `onClose` runs when the tutorial closes; none is allowed.
    virtual void Setup(std::function<void()> onClose) = 0;
};

class TutorialVideoScreen : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_TutorialVideo";
    // `onDone` runs when the video has been watched; none is allowed.
    virtual void Setup(std::function<void()> onDone) = 0;
};
