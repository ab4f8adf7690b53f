#include "server/Popup_SetFreeProfileName.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/AudioManager.h"

namespace {

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

}  // namespace

void Popup_SetFreeProfileName::Setup(bool hasCloseButton) {
    PlaySound("POP");
    if (hasCloseButton) {
        if (auto* close = closeButton.Get()) close->SetActive(true);
    }
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_SetFreeProfileName::SetProfileName() {
    PlaySound("BUTTON");
    auto* input = profileNameInput.Get();
    if (!input || input->GetText().empty()) {
        if (auto* error = profileNameInputErrorText.Get()) error->text = kNotAcceptedMessage;
        return;
    }
    if (auto* button = submitNameButton.Get()) button->SetInteractable(false);
}

void Popup_SetFreeProfileName::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlaySound("OUT");
    PlaySound("BUTTON");
    Popup::Close();
}
