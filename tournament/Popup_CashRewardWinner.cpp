/*
 * Takes a winner's phone number, checks its form and sends it to the server, staying open until
 * the server accepts it. OnOkPressed does the immediate part and raises `sending`, which turns
 * away further presses; Register then waits for the answer, lowers the flag and either closes the
 * dialog or shows the failure text.
 */
#include "tournament/Popup_CashRewardWinner.h"

#include <exception>
#include <regex>
#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "server/NakamaManager.h"
#include "tournament/CashRewardViews.h"

void Popup_CashRewardWinner::OnCreated() {
    Popup::OnCreated();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"registerButton", registerButton.Get() != nullptr},
                                     {"inputField", inputField.Get() != nullptr},
                                     {"ErrorText", ErrorText.Get() != nullptr}});
#endif
}

void Popup_CashRewardWinner::Setup() {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    if (auto* button = registerButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = WeakRef(this)] {
            if (self) self->OnOkPressed();
        });
    }
}

// The whole text must match, and the pattern is compiled once. In "09121234567" the prefix takes
// the 0, then come the 9 and nine digits. "9812345678" also passes: taking 98 as a prefix leaves
// no 9 to follow, so the match falls back to no prefix.
bool Popup_CashRewardWinner::IsPhoneNumber(const std::string& text) {
    static const std::regex pattern(R"(^(?:\+98|0098|98|0)?9\d{9}$)");
    return std::regex_match(text, pattern);
}

void Popup_CashRewardWinner::OnOkPressed() {
    if (sending || IsCloseCalled) return;
    std::string number = inputField ? inputField->GetText() : std::string();
    if (!IsPhoneNumber(number)) {
        GlobalLogger::Log("Popup_CashRewardWinner : refused");
        CashRewardViews::SetText(ErrorText, kInvalidMessage);
        return;
    }
    CashRewardViews::SetText(ErrorText, "");
    // Raised before the task starts, so a second press cannot slip in and send twice. Disabling
    // the button shows the same state to the player.
    sending = true;
    if (auto* button = registerButton.Get()) button->SetInteractable(false);
    // The number is moved into the task and out again, hence `mutable`; the lambda is good for one
    // run.
    FireAndForget(StartTask([self = WeakRef(this), number = std::move(number)]() mutable {
        return Register(self, std::move(number));
    }));
}

// Static, with a weak handle and the number by value, because the dialog can go away during the
// wait. The local copy of the facade's pointer keeps the facade alive across it.
Task<void> Popup_CashRewardWinner::Register(WeakRef<Popup_CashRewardWinner> self, std::string number) {
    auto nakama = self->nakamaManager;
    CashRewardViews::Overlay(self->loadingAnimation, true);
    std::pair<bool, int32_t> answer{false, 0};
    try {
        // Thrown into the handler below so that a missing facade ends like a failed call: `answer`
        // stays {false, 0} and the overlay, flag and button are still reset.
        if (!nakama) throw std::runtime_error("no game-server facade");
        GlobalLogger::Log("Popup_CashRewardWinner : sent");
        auto registering = nakama->RegisterPhoneNumber(std::move(number));
        answer = co_await std::move(registering);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_CashRewardWinner : the registration failed: ") + error.what());
    }
    // The wait may have outlived the dialog, so this check has to come before any further use of
    // its members.
    if (!self) co_return;
    CashRewardViews::Overlay(self->loadingAnimation, false);
    self->sending = false;
    if (auto* button = self->registerButton.Get()) button->SetInteractable(true);
    GlobalLogger::Log("Popup_CashRewardWinner : code " + std::to_string(answer.second));
    if (answer.first) {
        self->Close();
        co_return;
    }
    // A refusal and a call that failed alike leave the dialog for another try.
    CashRewardViews::SetText(self->ErrorText, kFailedMessage);
}

void Popup_CashRewardWinner::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    Popup::Close();
}
