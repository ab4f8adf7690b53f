/*
 * Claims the welcome-back gift and shows it while the dialog stays open beneath the claim.
 * OnCreated looks up the services, Setup wires the button, and OnClaimButton starts ClaimReward at
 * most once. A refusal closes the dialog at once; a success closes it from the callback given to
 * the reveal.
 */
#include "rewards/Popup_WelcomeBack.h"

#include <exception>

#include "engine/ui/Button.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "rewards/DailyLoginRewardClaims.h"
#include "server/NakamaManager.h"

void Popup_WelcomeBack::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"claimButton", claimButton.Get() != nullptr}});
#endif
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    biManager = ServiceLocator::TryFind<BIManager>();
}

void Popup_WelcomeBack::Setup() {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    if (auto* button = claimButton.Get()) {
        // Old listeners go first, so a repeated Setup does not make one press call OnClaimButton
        // twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self = WeakRef(this)] {
            if (self) self->OnClaimButton();
        });
    }
}

void Popup_WelcomeBack::OnClaimButton() {
    PlayDialogSound("BUTTON");
    if (isCalimRewardCalled) return;
    // Set before the task starts, so a second press during the wait only plays the button sound.
    isCalimRewardCalled = true;
    FireAndForget(StartTask([self = WeakRef(this)] { return ClaimReward(self); }));
}

Task<void> Popup_WelcomeBack::ClaimReward(WeakRef<Popup_WelcomeBack> self) {
    // The local copy keeps the manager alive through the wait even if the dialog, which also holds
    // it, goes away.
    auto nakama = self->nakamaManager;
    if (!nakama) co_return;
    auto claiming = nakama->ClaimDailyLoginReward("welcome_back");
    StatusTriple result;
    try {
        result = co_await std::move(claiming);
    } catch (const std::exception& e) {
        // The claim stays spent for this dialog; its close control is the way out.
        GlobalLogger::LogError(std::string("Popup_WelcomeBack claim failed: ") + e.what());
        co_return;
    }
    GlobalLogger::Log(DailyLoginRewardClaims::StatusLine("Popup_WelcomeBack", result));
    if (!result.success) {
        if (self) self->Close();
        co_return;
    }
    // The held record is corrected by hand, as nothing here fetches it again.
    if (nakama->dailyLoginRewardRecords) nakama->dailyLoginRewardRecords->EligibleWelcomeBackReward = false;
    auto rewards = nakama->dailyLoginRewardData ? nakama->dailyLoginRewardData->WelcomeBackRewards
                                                : std::vector<VirtualCurrency>{};
    // Must come before the next call, which moves the list away. A dialog that is gone passes a
    // null analytics manager.
    DailyLoginRewardClaims::SendAnalytics(self ? self->biManager.get() : nullptr, nakama.get(), "WelcomeBack", rewards);
    DailyLoginRewardClaims::OpenReward(std::move(rewards), [self] {
        if (self) self->Close();
    });
}

void Popup_WelcomeBack::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
