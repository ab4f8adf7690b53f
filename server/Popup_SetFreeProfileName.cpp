/*
 * Takes a player's name, sends it to the server and closes once the server accepts it. Setup
 * chooses the services a send uses, so it has to run before the first submit. OnValueChanged ties
 * the button to the name rule; SetProfileName checks the text, locks the button and starts
 * RunSend, which reports back through a weak reference.
 */
#include "server/Popup_SetFreeProfileName.h"

#include <exception>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/GlobalLogger.h"
#include "server/DisplayNameRule.h"

namespace {

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

}  // namespace

void Popup_SetFreeProfileName::Setup(bool hasCloseButton) {
    // A provider set on the rename dialog takes precedence; without one the game's own services
    // are used.
    auto& provider = Popup_ChangeProfileName::ServicesProvider();
    services = provider ? provider() : RenameServicesOfTheGame();
    PlaySound("POP");
    if (hasCloseButton) {
        if (auto* close = closeButton.Get()) close->SetActive(true);
    }
    InitCanvas("Popup");
    PlayPopupAnimation();
    // No change event has come yet, so the button is set here from the field's starting text.
    OnValueChanged();
}

void Popup_SetFreeProfileName::OnValueChanged() {
    auto* input = profileNameInput.Get();
    if (auto* button = submitNameButton.Get()) button->SetInteractable(input && DisplayNameRule::CanSubmit(input->GetText()));
}

void Popup_SetFreeProfileName::SetProfileName() {
    PlaySound("BUTTON");
    auto* input = profileNameInput.Get();
    // Only an empty name gets the message; other text the rule rejects returns silently below.
    if (!input || input->GetText().empty()) {
        if (auto* error = profileNameInputErrorText.Get()) error->text = kNotAcceptedMessage;
        return;
    }
    if (!DisplayNameRule::CanSubmit(input->GetText())) return;
    // Locked before the send, so a second press cannot start another request meanwhile.
    if (auto* button = submitNameButton.Get()) button->SetInteractable(false);
    if (auto* error = profileNameInputErrorText.Get()) error->text.clear();
    RunSend(WeakRef(this), services, input->GetText()).Forget();
}

// Static, with its arguments held by value in the coroutine, so a send outlives the dialog; self
// is looked up again after each wait.
Task<void> Popup_SetFreeProfileName::RunSend(WeakRef<Popup_SetFreeProfileName> self, RenameServices services,
                                             std::string name) {
    if (!services.changeDisplayName) co_return;
    GlobalLogger::Log("profileNameInput.text : " + name);
    RenameServices::Reply reply;
    try {
        reply = co_await services.changeDisplayName(name);
    } catch (const std::exception& e) {
        // No answer (no connection, time-out): the player may press again.
        GlobalLogger::LogWarning(std::string("ChangeDisplayName failed: ") + e.what());
        // Unlocks the button only if the current text still passes the rule.
        if (auto* dialog = self.Get()) dialog->OnValueChanged();
        co_return;
    }
    if (!reply.success) {
        GlobalLogger::Log("ChangeDisplayName " + std::to_string(reply.code) + ": " + reply.message);
        if (auto* dialog = self.Get()) {
            if (auto* error = dialog->profileNameInputErrorText.Get()) error->text = kNotAcceptedMessage;
        }
        co_return;  // the button stays locked until the name changes
    }
    try {
        if (services.refresh) co_await services.refresh();
    } catch (const std::exception& e) {
        // The server holds the name; the screens show it at the profile's next read.
        GlobalLogger::LogWarning(std::string("ChangeDisplayName: the refresh failed: ") + e.what());
    }
    if (auto* dialog = self.Get()) dialog->Close();
}

void Popup_SetFreeProfileName::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlaySound("OUT");
    PlaySound("BUTTON");
    Popup::Close();
}
