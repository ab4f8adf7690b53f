#include "progression/ProgressionButton.h"

#include <exception>
#include <utility>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/UiAnimators.h"
#include "progression/Popup_Progression.h"
#include "server/NakamaManager.h"
#include "server/Popup_SetFreeProfileName.h"

void ProgressionButton::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

void ProgressionButton::OnEnabled() {
    if (!progressButton) return;  // still being built: Build enables it once its parts are there
    if (!nakamaManager || !nakamaManager->IsProgressionActive) {
        Destroy(&GetGameObject());
        return;
    }
    Setup();
}

void ProgressionButton::OnDestroyed() { isDestroyed = true; }

void ProgressionButton::Setup() {
    const bool waiting = nakamaManager && nakamaManager->IsThereAnyUnClaimedProgressionReward().first;
    if (auto* image = progressImage.Get()) image->sprite = waiting ? readyProgressSprite : defaultSprite;
    if (waiting && !isCalledOnceInPanelMainOpen) {
        // Once per button: set as the wait starts, so a dialog opened and closed meanwhile (whose
        // close runs this again) never schedules a second opening.
        isCalledOnceInPanelMainOpen = true;
        FireAndForget(StartTask([this] { return OpenWhenShown(); }));
    }
    if (auto* a = animator.Get()) a->SetBool(ReadyButton, waiting);
    if (auto* button = progressButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = WeakRef(this)] {
            if (self) self->OpenProgression();
        });
    }
}

Task<void> ProgressionButton::OpenWhenShown() {
    co_await Delay(kAutoOpenSeconds);
    // The player has opened it meanwhile, from here or from elsewhere.
    auto* coordinator = ClientCoordinator::Instance();
    if (isDestroyed || opened || (coordinator && coordinator->PopupIsUp<Popup_Progression>())) co_return;
    // A player without a name chooses one first: opened in its place, the path would take away
    // the dialog that must stay until a name is accepted. The button still shows the chest.
    if (coordinator && coordinator->PopupIsUp<Popup_SetFreeProfileName>()) {
        GlobalLogger::Log("ProgressionButton: the name dialog is up, the path does not open by itself");
        co_return;
    }
    Open(false);
}

void ProgressionButton::OpenProgression() { Open(true); }

void ProgressionButton::Open(bool withSound) {
    if (withSound) PlayDialogSound("BUTTON");
    opened = true;
    FireAndForget(OpenAsync(WeakRef(this)));
}

Task<void> ProgressionButton::OpenAsync(WeakRef<ProgressionButton> self) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPopupAsync<Popup_Progression>(false);
    Popup_Progression* dialog = nullptr;
    try {
        dialog = co_await std::move(opening);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("ProgressionButton: the path dialog did not open: ") + e.what());
        co_return;
    }
    if (!dialog) co_return;
    dialog->Setup([self] {
        if (self && !self->isDestroyed) self->Setup();
    });
}

ProgressionButton& ProgressionButton::Build(Ui parent, std::string name, float side) {
    Ui ui = parent.Child(std::move(name)).Size(side, side);
    // Built hidden and shown once whole, so its first enabling sees every part.
    ui.Object().SetActive(false);
    auto& widget = ui.Add<ProgressionButton>();
    auto& animator = ui.Add<Animator>();
    animator.controller = UiAnimators::Controller("ProgressionButton");
    widget.animator = WeakRef(&animator);
    // The face takes the tap over its whole square; the picture on it changes with the chest.
    Ui face = ui.Child("Face").Stretch();
    auto& hitArea = face.Add<Image>();
    hitArea.color = Color(1, 1, 1, 0);
    hitArea.raycastTarget = true;
    auto& button = face.Add<Button>();
    button.targetGraphic = WeakRef(&hitArea);
    auto& image = face.Child("Icon").Stretch().Picture("Progression/Button_Default");
    widget.progressImage = WeakRef(&image);
    widget.progressButton = WeakRef(&button);
    if (auto* catalogue = AssetCatalogue::Current()) {
        widget.defaultSprite = catalogue->LoadSprite("Progression/Button_Default");
        widget.readyProgressSprite = catalogue->LoadSprite("Progression/Button_Ready");
    }
    ui.Object().SetActive(true);
    return widget;
}
