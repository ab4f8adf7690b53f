// The phone's back button, which a desktop window delivers as Escape.
#include <algorithm>

#include "engine/input/Input.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/ui/GameButton.h"

namespace {

// The dialog's close or back button a player could tap now: shown and enabled; the last one
// laid out is the one drawn on top.
GameButton* BackKeyButtonOf(Popup& dialog) {
    GameButton* found = nullptr;
    for (auto* candidate : dialog.GetGameObject().GetComponentsInChildren<GameButton>()) {
        const auto* button = candidate->button.Get();
        if (candidate->answersBackKey && button && button->IsActiveAndEnabled() && button->IsInteractable()) {
            found = candidate;
        }
    }
    return found;
}

}  // namespace

void ClientCoordinator::ListenToBackKey() {
    auto* input = InputSystem::Current();
    if (!input) return;
    backKeyInput = input;
    backKeyListener = input->AddEscapeListener([self = WeakRef(this)] {
        if (self) self->OnBackKey();
    });
}

void ClientCoordinator::StopListeningToBackKey() {
    // The input may have ended first; then its listeners went with it.
    if (backKeyInput && InputSystem::Current() == backKeyInput) backKeyInput->RemoveEscapeListener(backKeyListener);
    backKeyInput = nullptr;
}

void ClientCoordinator::OnBackKey() {
    if (!popups.empty()) {
        auto* dialog = popups.back().popup.Get();
        if (!dialog) return;
        auto* button = BackKeyButtonOf(*dialog);
        if (!button) {
            GlobalLogger::Log("Back key: " + dialog->GetGameObject().Name() + " waits for its answer");
            return;
        }
        if (auto* tapped = button->button.Get()) tapped->onClick.Invoke();
        return;
    }
    if (panels.empty()) return;
    if (auto* screen = panels.back().panel.Get()) screen->OnEscapeButton();
}
