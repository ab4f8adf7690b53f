/*
 * Shows the tutorial-video button when online and gives it one of two actions by the server's
 * answer. Setup runs on every enabling, and again after a successful claim; it sets visibility at
 * once and leaves the question to SetupButtonOf. That task holds the widget weakly across the
 * wait, then updates the glow, the `eligible` flag and the listener together.
 */
#include "rewards/VideoTutorialRewardButton.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/tutorials/TutorialScreens.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "rewards/GlowingRewardButton.h"
#include "rewards/Popup_VideoTutorial.h"
#include "server/NakamaManager.h"

namespace {

// No coordinator counts as offline.
bool IsOnline() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->clientState == PemtarClientState::Online;
}

}  // namespace

void VideoTutorialRewardButton::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields("VideoTutorialRewardButton",
                      {{"button", button.Get() != nullptr}, {"animator", animator.Get() != nullptr}});
#endif
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    biManager = ServiceLocator::TryFind<BIManager>();
}

void VideoTutorialRewardButton::OnEnabled() { Setup(); }

void VideoTutorialRewardButton::ShowControl(bool shown) {
    if (auto* control = button.Get()) control->GetGameObject().SetActive(shown);
}

void VideoTutorialRewardButton::Setup() {
    if (!IsOnline()) {
        ShowControl(false);
        return;
    }
    ShowControl(true);
    FireAndForget(StartTask([self = WeakRef(this)] { return SetupButtonOf(self); }));
}

Task<void> VideoTutorialRewardButton::SetupButton() { return SetupButtonOf(WeakRef(this)); }

Task<void> VideoTutorialRewardButton::SetupButtonOf(WeakRef<VideoTutorialRewardButton> self) {
    // Cleared before the question is sent, so a press during the wait cannot run an action chosen
    // from an older answer.
    if (auto* control = self->button.Get()) control->onClick.RemoveAllListeners();
    if (!IsOnline()) co_return;
    // The locator is asked again when OnCreated found no manager, which may have been registered
    // since.
    auto nakama = self->nakamaManager ? self->nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) co_return;
    bool result = false;
    try {
        auto asking = nakama->IsVideoTutorialRewardEligible();
        result = co_await std::move(asking);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("IsVideoTutorialRewardEligible failed: ") + e.what());
        // With no answer the button keeps no listener, while `eligible` and the glow stay as they
        // were until a later set-up succeeds.
        co_return;
    }
    if (!self) co_return;
    self->eligible = result;
    if (auto* glow = self->animator.Get()) glow->SetBool("Active", result);
    auto* control = self->button.Get();
    if (!control) co_return;
    // Cleared a second time because set-ups can overlap: two may both pass the first clearing, and
    // without this one each would add its listener and a press would open two screens.
    control->onClick.RemoveAllListeners();
    if (result) {
        // Captures nothing, so the listener does not depend on the widget's lifetime.
        control->onClick.AddListener([] {
            PlayDialogSound("BUTTON");
            auto* coordinator = ClientCoordinator::Instance();
            if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_VideoTutorial>(false) : nullptr) dialog->Setup();
        });
    } else {
        control->onClick.AddListener([] {
            PlayDialogSound("BUTTON");
            auto* coordinator = ClientCoordinator::Instance();
            // The null callback means the end of a replay claims nothing, unlike the video opened
            // from the offer.
            if (auto* video = coordinator ? coordinator->OpenPanel<TutorialVideoScreen>(true) : nullptr) video->Setup(nullptr);
        });
    }
}

VideoTutorialRewardButton& VideoTutorialRewardButton::Build(Ui parent, std::string name, float side) {
    Ui ui = parent.Child(std::move(name)).Size(side, side);
    // Built hidden and shown once whole, so its first enabling sees every part.
    ui.Object().SetActive(false);
    auto& widget = ui.Add<VideoTutorialRewardButton>();
    auto parts = GlowingRewardButton::Build(ui, "UI/Icon_Tutorial", side);
    // Both references must be set before the object is activated, since enabling it runs Setup,
    // which reads them.
    widget.animator = WeakRef(&parts.animator);
    widget.button = parts.face.button;
    ui.Object().SetActive(true);
    return widget;
}
