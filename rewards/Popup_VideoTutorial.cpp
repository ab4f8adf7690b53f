/*
 * Offers a reward for watching the tutorial video and claims it when the video calls back.
 * OnClaimButton closes the dialog first and then opens the video, so ClaimReward runs as a static
 * task on shared copies of the flag and the services, with only a weak reference to the dialog. A
 * successful claim refreshes the scene's tutorial buttons, sends analytics and opens the reveal,
 * whose callback reloads the profile.
 */
#include "rewards/Popup_VideoTutorial.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/tutorials/TutorialScreens.h"
#include "framework/ui/EditorFields.h"
#include "rewards/VideoTutorialRewardButton.h"
#include "server/NakamaManager.h"

namespace {

// Success with code 7 and message "ok" reads "Popup_VideoTutorial status : True, code : 7, message
// : ok".
std::string StatusLine(const StatusTriple& result) {
    return "Popup_VideoTutorial status : " + std::string(result.success ? "True" : "False") +
           ", code : " + std::to_string(result.code) + ", message : " + result.message;
}

// Every tutorial button of the scene, shown or not, reads its eligibility again.
void SetupTutorialButtons() {
    auto* scene = Scene::Current();
    if (!scene) return;
    for (size_t i = 0; i < scene->RootCount(); ++i) {
        auto* root = scene->GetRoot(i);
        if (!root) continue;
        for (auto* button : root->GetComponentsInChildren<VideoTutorialRewardButton>(true)) button->Setup();
    }
}

// The shared pointer is taken by value so the task itself keeps the manager alive while it waits.
Task<void> ReloadPlayer(std::shared_ptr<NakamaManager> nakama) {
    try {
        auto reading = nakama->GetSelfNakamaUserData();
        (void)co_await std::move(reading);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("Popup_VideoTutorial reload failed: ") + e.what());
    }
}

}  // namespace

void Popup_VideoTutorial::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"claimButton", claimButton.Get() != nullptr}});
#endif
    // Either service may be missing; ClaimReward tests both before using them.
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    biManager = ServiceLocator::TryFind<BIManager>();
}

void Popup_VideoTutorial::Setup() {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    if (auto* button = claimButton.Get()) {
        // Clearing first leaves one listener however often Setup runs, so a press is handled once.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = WeakRef(this)] {
            if (self) self->OnClaimButton();
        });
    }
}

void Popup_VideoTutorial::OnClaimButton() {
    PlayDialogSound("BUTTON");
    // Copied before Close, because the video's callback may come when the dialog is gone; the
    // copies keep the flag and the services alive until then.
    auto claimed = isCalimRewardCalled;
    auto nakama = nakamaManager;
    auto bi = biManager;
    auto self = WeakRef(this);
    Close();
    auto* coordinator = ClientCoordinator::Instance();
    auto* video = coordinator ? coordinator->OpenPanel<TutorialVideoScreen>(true) : nullptr;
    if (!video) return;
    video->Setup([claimed, nakama, bi, self] { FireAndForget(ClaimReward(claimed, nakama, bi, self)); });
}

Task<void> Popup_VideoTutorial::ClaimReward(std::shared_ptr<bool> claimed, std::shared_ptr<NakamaManager> nakama,
                                            std::shared_ptr<BIManager> bi, WeakRef<Popup_VideoTutorial> dialog) {
    // A missing manager returns before the flag is spent. The flag is then set ahead of the wait,
    // so a second callback arriving while the server answers turns back here; a failed claim does
    // not reset it.
    if (!claimed || *claimed || !nakama) co_return;
    *claimed = true;
    StatusTriple result;
    try {
        auto claiming = nakama->ClaimVideoTutorialReward();
        result = co_await std::move(claiming);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("ClaimVideoTutorialReward failed: ") + e.what());
        co_return;
    }
    GlobalLogger::Log(StatusLine(result));
    if (!result.success) {
        if (dialog) dialog->Close();
        co_return;
    }
    // The amounts come from the reward data the manager holds, not from the claim's answer, which
    // carries only a status; without that data the list is empty.
    const std::vector<VirtualCurrency> rewards =
        nakama->videoTutorialRewardData ? nakama->videoTutorialRewardData->Rewards : std::vector<VirtualCurrency>{};
    // The claim has changed the eligibility, so the buttons must ask again to switch from the
    // offer to plain replay.
    SetupTutorialButtons();
    if (bi) {
        const int32_t level = nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0;
        bi->GameAnalyticsDesign("VideoTutorial", "Claim", std::to_string(level));
        for (const auto& reward : rewards) bi->GameAnalyticsResource(true, reward.Type, reward.Amount, "VideoTutorial", true, "");
    }
    // Shared by both paths below, so the reload happens with or without a reveal. Closing a dialog
    // that OnClaimButton has already closed does nothing, thanks to the guard in Close.
    auto afterClose = [nakama, dialog] {
        FireAndForget(ReloadPlayer(nakama));
        if (dialog) dialog->Close();
    };
    auto* coordinator = ClientCoordinator::Instance();
    auto* reveal = coordinator ? coordinator->OpenPopup<Popup_Reward>(true) : nullptr;
    if (reveal) {
        reveal->Setup(rewards, afterClose, false);
    } else {
        afterClose();
    }
}

void Popup_VideoTutorial::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
