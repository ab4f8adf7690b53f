/*
 * Offers a new player the arena tutorial, the tutorial video or neither. OnCreated looks up the
 * analytics manager, which Setup then uses when it records the dialog as shown and binds the three
 * buttons. Each button's handler reports the choice with the player's level before it opens or
 * closes anything.
 */
#include "framework/tutorials/Popup_NewUserTutorial.h"

#include <exception>
#include <string>

#include "engine/ui/Button.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/core/ServiceLocator.h"
#include "framework/tutorials/TutorialScreens.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "server/NakamaUserData.h"

namespace {

// The signed-in player's level as text; "0" before the account has been read.
std::string OwnLevelText() {
    auto server = IGameServer::Find();
    auto own = server ? server->SelfUserData() : nullptr;
    return std::to_string(own ? own->Level : 0);
}

// Clearing the earlier listeners first keeps one action per tap even when Setup runs again on the
// same dialog.
void Rebind(const WeakRef<GameButton>& button, std::function<void()> action) {
    auto* kit = button.Get();
    if (!kit || !kit->button) return;
    kit->button->onClick.RemoveAllListeners();
    kit->button->onClick.AddListener(std::move(action));
}

}  // namespace

void Popup_NewUserTutorial::OnCreated() {
    Popup::OnCreated();
    // The manager may be absent, so each use tests it and the dialog works without analytics.
    biManager = ServiceLocator::TryFind<BIManager>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"yesButton", yesButton.Get() != nullptr},
                                     {"noButton", noButton.Get() != nullptr},
                                     {"tutorialVideoButton", tutorialVideoButton.Get() != nullptr}});
#endif
}

void Popup_NewUserTutorial::Setup() {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    // Set on opening and not on an answer, so a player who quits without choosing still counts as
    // having seen the dialog.
    PlayerPrefsData::SetIsPopupNewUserTutorialShown(true);
    if (biManager) biManager->OnboardingActionHappened(onboardingStates::PromptShowInstructions);
    // The listeners hold the dialog weakly and do nothing once it is gone.
    auto self = WeakRef(this);
    Rebind(yesButton, [self] { if (self) self->OnYes(); });
    Rebind(noButton, [self] { if (self) self->OnNo(); });
    Rebind(tutorialVideoButton, [self] { if (self) self->OnVideo(); });
}

void Popup_NewUserTutorial::Report(const char* choice) const {
    if (biManager) biManager->GameAnalyticsDesign("NewUserTutorial", choice, OwnLevelText());
}

void Popup_NewUserTutorial::OnYes() {
    PlayDialogSound("BUTTON");
    Report("Accept");
    auto* coordinator = ClientCoordinator::Instance();
    // Without a coordinator the dialog stays open, although the choice has already been reported.
    if (!coordinator) return;
    try {
        // In place of this dialog, which goes with the opening.
        coordinator->OpenPopup<ArenaTutorialDialog>(false)->Setup(nullptr);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_NewUserTutorial :: the arena tutorial did not open: ") + error.what());
    }
}

void Popup_NewUserTutorial::OnNo() {
    PlayDialogSound("BUTTON");
    Report("Cancel");
    Close();
}

void Popup_NewUserTutorial::OnVideo() {
    PlayDialogSound("BUTTON");
    Report("VideoButton");
    // Closes before the screen opens, so a failed opening leaves the player without this dialog,
    // unlike in OnYes. Nothing after this line touches a member of the dialog.
    Close();
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    try {
        coordinator->OpenPanel<TutorialVideoScreen>(true)->Setup(nullptr);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_NewUserTutorial :: the tutorial video did not open: ") + error.what());
    }
}

void Popup_NewUserTutorial::Close() {
    // The flag is set before the base Close runs, so a second or nested call returns here and the
    // closing happens once.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}
