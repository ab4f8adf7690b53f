#pragma once
// A toast with an accept button, whose action runs at most once.
#include <functional>
#include <memory>
#include <string>

#include "framework/toasts/ToastMsg.h"

class Button;

class AcceptToastMsg : public ToastMsg {
public:
    WeakRef<Button> acceptButton;  // editor-set

    // As the plain toast; the button's earlier code listeners go and one takes their place: the
    // action (when given), then the button is no longer interactable.
    void Setup(const std::string& message, std::shared_ptr<const Sprite> picture, float lifetime,
               std::function<void()> acceptAction);

    static constexpr const char* kTemplateKey = "AcceptToastMsg";
    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
