/*
 * Extends the plain toast with a button: BuildTemplate lays out the parts and keeps weak
 * references to them, and Setup later shows the message and binds the action.
 */
#include "framework/toasts/AcceptToastMsg.h"

#include "engine/ui/Button.h"
#include "framework/toasts/ToastLayout.h"
#include "framework/ui/EditorFields.h"

void AcceptToastMsg::Setup(const std::string& message, std::shared_ptr<const Sprite> picture, float lifetime,
                           std::function<void()> acceptAction) {
    ShowMessage(message, std::move(picture), lifetime);
    auto* button = acceptButton.Get();
    // Without a button the toast still appears and expires, but the action never runs.
    if (!button) return;
    button->onClick.RemoveAllListeners();
    auto buttonRef = WeakRef(button);
    button->onClick.AddListener([buttonRef, acceptAction = std::move(acceptAction)] {
        // The button stops taking taps first, so the action runs once even if it taps again.
        if (!buttonRef || !buttonRef->Interactable()) return;
        buttonRef->SetInteractable(false);
        if (acceptAction) acceptAction();
    });
}

void AcceptToastMsg::BuildTemplate(GameObject& root) {
    auto parts = ToastLayout::Build(root, true);
    auto& toast = root.AddComponent<AcceptToastMsg>();
    // TakeParts copies just the parts that both toasts share, so the button is taken over
    // separately below.
    toast.TakeParts(parts);
    toast.acceptButton = parts.acceptButton;
}

void AcceptToastMsg::OnCreated() {
    ToastMsg::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"acceptButton", acceptButton.Get() != nullptr}});
#endif
}
