/*
 * Takes a new display name from the input field to the server and back. Setup fetches the
 * services, decides between the free and the paid form and wires the button, while OnValueChanged
 * keeps that button in step with the length rule. Submit passes copies of everything to RunSubmit,
 * a static coroutine that can finish without the dialog. RunSubmit goes to the dialog only through
 * a weak reference, to show a refusal or to report success and close.
 */
#include "server/Popup_ChangeProfileName.h"

#include <exception>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "server/DisplayNameRule.h"

namespace {

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

}  // namespace

std::function<RenameServices()>& Popup_ChangeProfileName::ServicesProvider() {
    // One provider serves the whole program; it is returned by reference so that a caller can
    // install or clear it.
    static std::function<RenameServices()> provider;
    return provider;
}

void Popup_ChangeProfileName::Setup(std::function<void(const std::string&)> onSucceeded) {
    succeededAction = std::move(onSucceeded);
    auto& provider = ServicesProvider();
    services = provider ? provider() : RenameServicesOfTheGame();
    // Fixed for this dialog's lifetime, whereas the coins are read anew at each submit.
    free = !services.isChangeDisplayNameFreeUsed;
    PlaySound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    if (auto* o = freeButton.Get()) o->SetActive(free);
    if (auto* o = paidButton.Get()) o->SetActive(!free);
    if (auto* button = submitButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = WeakRef(this)] {
            PlaySound("BUTTON");
            if (self) self->Submit();
        });
    }
    // Sets the button's first state from the text already in the field, before any edit.
    OnValueChanged();
}

void Popup_ChangeProfileName::OnValueChanged() {
    auto* input = profileTextIF.Get();
    if (auto* button = submitButton.Get()) button->SetInteractable(input && DisplayNameRule::CanSubmit(input->GetText()));
}

void Popup_ChangeProfileName::Submit() {
    auto* input = profileTextIF.Get();
    if (!input) return;
    const std::string text = input->GetText();
    GlobalLogger::Log("profileTextIF.text : " + text);
    // Keeps a second tap from sending the name twice. RunSubmit does not unlock the button; that
    // is left to OnValueChanged.
    if (auto* button = submitButton.Get()) button->SetInteractable(false);
    RunSubmit(WeakRef(this), services, text, free).Forget();
}

// The parameters are taken by value so that they live in the coroutine and outlast both Submit and
// the dialog.
Task<void> Popup_ChangeProfileName::RunSubmit(WeakRef<Popup_ChangeProfileName> self, RenameServices services,
                                              std::string text, bool free) {
    // Without a coins function the wallet counts as empty.
    const int64_t coins = services.coins ? services.coins() : 0;
    const auto path = DisplayNameRule::ChooseRenamePath(free, coins);
    if (path == DisplayNameRule::RenamePath::Shop) {
        // Not enough coins: nothing is sent; the player is taken to the shop.
        auto* coordinator = ClientCoordinator::Instance();
        if (!coordinator) co_return;
        coordinator->CloseAllPopup();
        // The main screen is opened only when it could not simply be switched to the shop tab.
        if (!coordinator->LandMainScreenOn(MainScreenTab::Shop)) {
            auto opening = coordinator->OpenMainScreen({.landOn = MainScreenTab::Shop});
            (void)co_await std::move(opening);
        }
        co_return;
    }
    if (!services.changeDisplayName) co_return;
    RenameServices::Reply reply;
    try {
        reply = co_await services.changeDisplayName(text);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("ChangeDisplayName failed: ") + e.what());
        co_return;
    }
    if (!reply.success) {
        GlobalLogger::Log("ChangeDisplayName " + std::to_string(reply.code) + ": " + reply.message);
        if (auto* dialog = self.Get()) {
            if (auto* error = dialog->errorMsgText.Get()) error->text = kNotAcceptedMessage;
        }
        co_return;
    }
    // Recorded before the refresh and without asking for the dialog, so a rename that went through
    // is counted even if the refresh fails or the dialog is gone.
    if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        if (path == DisplayNameRule::RenamePath::Free) {
            bi->GameAnalyticsDesign("Investigate", "Free Rename");
        } else {
            bi->GameAnalyticsResource(false, CurrencyType::Coin, static_cast<int>(DisplayNameRule::kPaidPrice), "Rename",
                                      true, "");
        }
    }
    try {
        if (services.refresh) co_await services.refresh();
    } catch (const std::exception& e) {
        // The name has changed on the server; the profile shows it at its next read.
        GlobalLogger::LogWarning(std::string("ChangeDisplayName: the refresh failed: ") + e.what());
        co_return;
    }
    auto* dialog = self.Get();
    if (!dialog) co_return;
    // Called after the refresh, so that whatever it reads of the profile is already new.
    if (dialog->succeededAction) dialog->succeededAction(text);
    dialog->Close();
}

void Popup_ChangeProfileName::Close() {
    // Only the first call gets past this line.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlaySound("OUT");
    PlaySound("BUTTON");
    Popup::Close();
}
