/*
 * Runs the dialog that offers a rewarded ad for gems or daily coins and, for gems, claims the
 * reward afterwards. SetupGem or SetupDailyCoin comes first: it sets the mode, binds the button
 * through Open and passes an eligibility answer to SetupAd, which shows the invitation or a
 * countdown. A finished countdown asks again through RecheckAD. A press tests eligibility once
 * more, closes the dialog and only then requests the ad. Waiting coroutines hold the dialog
 * weakly, and the claim works from captured copies because the dialog is closed by then.
 */
#include "economy/Popup_AdGem.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "economy/AdCountdown.h"
#include "economy/AdManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/extensions/GameExtensionsTime.h"
#include "framework/platform/NotificationManager.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/LoadingAnimation.h"
#include "server/NakamaManager.h"

namespace {

void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

std::string RemainingText(Popup_AdGem::Remaining remaining) { return std::to_string(remaining.count()); }

std::string TripleText(const StatusTriple& result) {
    return std::string("(") + (result.success ? "True" : "False") + ", " + std::to_string(result.code) + ", " +
           result.message + ")";
}

// Level 0 stands for a profile that has not loaded.
int32_t PlayerLevel(const NakamaManager& nakama) {
    return nakama.selfNakamaUserData ? nakama.selfNakamaUserData->Level : 0;
}

// Refreshes the wallet and profile after a claim; a failure is logged, the credit stands.
Task<void> RefreshPlayer(std::shared_ptr<NakamaManager> nakama) {
    try {
        auto reading = nakama->GetSelfNakamaUserData();
        (void)co_await std::move(reading);
        GlobalLogger::Log("OnClaimReward called Popup_Reward close GetSelfNakamaUserData");
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("OnClaimReward GetSelfNakamaUserData failed: ") + e.what());
    }
}

}  // namespace

void Popup_AdGem::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"gemImage", gemImage.Get() != nullptr},
                                     {"coinImage", coinImage.Get() != nullptr},
                                     {"textWatchAdText", textWatchAdText.Get() != nullptr},
                                     {"textLetsGo", textLetsGo.Get() != nullptr},
                                     {"textOK", textOK.Get() != nullptr},
                                     {"textCantWatchAd", textCantWatchAd.Get() != nullptr},
                                     {"timerBG", timerBG.Get() != nullptr},
                                     {"timerText", timerText.Get() != nullptr},
                                     {"actionButton", actionButton.Get() != nullptr}});
#endif
    // May be null. CheckGem then leaves the view alone, PlayGem treats the player as not eligible,
    // and the daily coin test counts the next time as 0.
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
}

void Popup_AdGem::Open(AdType mode) {
    if (auto* button = actionButton.Get()) {
        // Clears earlier listeners so that opening again does not make one press run PlayAdButton
        // twice.
        button->onClick.RemoveAllListeners();
        // The listener holds the dialog weakly and does nothing once it has gone.
        button->onClick.AddListener([self = WeakRef(this)] {
            if (self) self->PlayAdButton();
        });
    }
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    SetUI(mode);
}

void Popup_AdGem::SetupGem(std::function<void()> recheck) {
    adType = AdType::Gem;
    recheckADGem = std::move(recheck);
    Open(AdType::Gem);
    // The answer comes later, so the dialog is already open by then. Until it arrives the view
    // stays as it was built, and a press is still covered because PlayGem asks for itself.
    FireAndForget(StartTask([self = WeakRef(this)] { return CheckGem(self, true); }));
}

void Popup_AdGem::SetupDailyCoin(std::function<void()> claim) {
    adType = AdType::DailyCoin;
    claimnDialyCoin = std::move(claim);
    Open(AdType::DailyCoin);
    // This test needs no server call, so the view is settled before the method returns.
    const auto [eligible, remaining] = DailyCoinEligibility(nakamaManager.get());
    SetupAd(eligible, remaining);
    GlobalLogger::Log("Popup_AdGem SetupDailyCoin : eligible " + std::string(eligible ? "True" : "False") +
                      " and remainingTime " + RemainingText(remaining));
}

// Asks the facade and shows its answer. If there is no facade or the question fails, the view
// keeps its present state.
Task<void> Popup_AdGem::CheckGem(WeakRef<Popup_AdGem> self, bool fromSetup) {
    // A copy of the shared pointer keeps the facade alive across the await, even if the dialog is
    // destroyed meanwhile.
    auto nakama = self->nakamaManager;
    if (!nakama) co_return;
    std::pair<bool, Remaining> answer;
    try {
        auto asking = nakama->IsFreeADEligible();
        answer = co_await std::move(asking);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("Popup_AdGem eligibility failed: ") + e.what());
        co_return;
    }
    // The dialog may have been destroyed during the wait, so this test must come before any
    // further use of self.
    if (!self) co_return;
    self->SetupAd(answer.first, answer.second);
    if (fromSetup) {
        GlobalLogger::Log("Popup_AdGem SetupGem : " + std::string(answer.first ? "True" : "False") + " and " +
                          (answer.first ? "True" : "False") + ", " + RemainingText(answer.second));
    }
}

// With a next time of 1000 s and a clock at 940 the result is false with 60 s left; at 1060 it is
// true with -60 s. No facade or a stored 0 puts the next time at 1970, which counts as eligible.
std::pair<bool, Popup_AdGem::Remaining> Popup_AdGem::DailyCoinEligibility(const NakamaManager* nakama) {
    const int64_t next = nakama ? nakama->DailyRewardNextTimeUnix : 0;
    const auto now = GameExtensions::PhoneNow();
    const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(next));
    const Remaining remaining = at - now;
    return {at < now, remaining};
}

// Sets only what depends on the mode: title, invitation and picture. Whether the ad may be watched
// now is left to SetupAd, and a mode other than these two changes nothing.
void Popup_AdGem::SetUI(AdType mode) {
    const char* title = nullptr;
    const char* invitation = nullptr;
    if (mode == AdType::Gem) {
        title = kGemTitle;
        invitation = kGemInvitation;
    } else if (mode == AdType::DailyCoin) {
        title = kCoinTitle;
        invitation = kCoinInvitation;
    } else {
        return;
    }
    SetTitle(GameExtensions::ToFixFarsi(title, false, true));
    if (auto* text = textWatchAdText.Get()) text->text = invitation;
    Show(gemImage, mode == AdType::Gem);
    Show(coinImage, mode == AdType::DailyCoin);
}

// Switches between two exclusive views: invitation and watch label, or the not-yet line, OK label
// and timer.
void Popup_AdGem::SetupAd(bool eligible, Remaining remaining) {
    if (auto* text = textWatchAdText.Get()) text->GetGameObject().SetActive(eligible);
    Show(textLetsGo, eligible);
    Show(textCantWatchAd, !eligible);
    Show(textOK, !eligible);
    Show(timerBG, !eligible);
    // Retires any countdown still running, even when the player is now eligible. A countdown
    // started as run 1 wakes, finds 2 here and ends, so two never write the timer text together.
    // The number must change before StartCountdown captures it.
    ++countdownRun;
    if (!eligible) StartCountdown(remaining);
}

void Popup_AdGem::StartCountdown(Remaining remaining) {
    FireAndForget(StartTask([self = WeakRef(this), remaining, run = countdownRun] { return Countdown(self, remaining, run); }));
}

// Shows the time left and takes off one second per delay. From 2.5 s it shows 2.5, 1.5 and 0.5,
// then leaves the loop at -0.5 after three delays.
Task<void> Popup_AdGem::Countdown(WeakRef<Popup_AdGem> self, Remaining remaining, uint64_t run) {
    while (remaining.count() > 0) {
        if (auto* text = self->timerText.Get()) text->text = AdCountdown::Text(remaining);
        co_await DelayRealtime(1);
        // Checked straight after the delay, since both the next pass and the recheck below use
        // self.
        if (!self || self->countdownRun != run) co_return;
        remaining -= Remaining(1);
    }
    // Reaching zero does not make the player eligible by itself. The question is asked afresh, and
    // if the answer is still no, SetupAd starts a new countdown.
    self->RecheckAD();
}

// Gem mode asks the facade and updates the view later; daily coin mode recalculates from the
// stored time and updates it at once.
void Popup_AdGem::RecheckAD() {
    if (adType == AdType::Gem) {
        FireAndForget(StartTask([self = WeakRef(this)] { return CheckGem(self, false); }));
    } else if (adType == AdType::DailyCoin) {
        const auto [eligible, remaining] = DailyCoinEligibility(nakamaManager.get());
        SetupAd(eligible, remaining);
    }
}

// Serves both labels. With OK showing, the same path finds the player not eligible and merely
// closes the dialog.
void Popup_AdGem::PlayAdButton() {
    if (isCalled) return;
    // Set before anything else so that a second press during PlayGem's wait is ignored.
    isCalled = true;
    if (auto* loading = loadingAnimation.Get()) loading->EnableLoadingAnimation();
    PlayDialogSound("BUTTON");
    if (adType == AdType::Gem) {
        FireAndForget(StartTask([self = WeakRef(this)] { return PlayGem(self); }));
        return;
    }
    const bool eligible = DailyCoinEligibility(nakamaManager.get()).first;
    // Copied before Close, so the ad's callback depends on nothing in the dialog.
    auto claim = claimnDialyCoin;
    Close();
    if (!eligible) return;
    if (auto ads = ServiceLocator::TryFind<AdManager>()) {
        ads->ShowAd(AdType::DailyCoin, [claim] {
            if (claim) claim();
        });
    }
}

// Asks for eligibility again at the press, as the view may be out of date. No facade or a failed
// question leaves eligible false, so the dialog closes and no ad is shown.
Task<void> Popup_AdGem::PlayGem(WeakRef<Popup_AdGem> self) {
    auto nakama = self->nakamaManager;
    bool eligible = false;
    if (nakama) {
        try {
            auto asking = nakama->IsFreeADEligible();
            eligible = (co_await std::move(asking)).first;
        } catch (const std::exception& e) {
            GlobalLogger::LogError(std::string("Popup_AdGem eligibility failed: ") + e.what());
        }
    }
    if (!self) co_return;
    // Taken out before Close; after that line the coroutine uses only its own locals.
    auto recheck = self->recheckADGem;
    self->Close();
    if (!eligible) co_return;
    if (auto ads = ServiceLocator::TryFind<AdManager>()) {
        // The claim starts from the callback given to AdManager, carrying the facade and the
        // opener's recheck rather than the dialog.
        ads->ShowAd(AdType::Gem, [nakama, recheck] { FireAndForget(OnClaimRewardGem(nakama, recheck)); });
    }
}

Task<void> Popup_AdGem::OnClaimRewardGem(std::shared_ptr<NakamaManager> nakama, std::function<void()> recheck) {
    GlobalLogger::Log("OnClaimReward called");
    if (!nakama) co_return;
    StatusTriple result;
    try {
        auto claiming = nakama->ClaimADReward();
        result = co_await std::move(claiming);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("OnClaimReward ClaimADReward failed: ") + e.what());
        co_return;
    }
    GlobalLogger::Log("OnClaimReward called ClaimADReward : " + TripleText(result));
    // A refused claim ends here: no reward events, no reminder, no reveal and no recheck.
    if (!result.success) co_return;

    // The server has credited the reward: from here on nothing is reported as an error.
    try {
        auto reading = nakama->GetCustomAccountData();
        co_await std::move(reading);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("OnClaimReward GetCustomAccountData failed: ") + e.what());
    }
    const int32_t level = PlayerLevel(*nakama);
    // Copied out of the configuration, so the reveal does not depend on it staying unchanged.
    // Without a configuration there is no reward to show.
    const auto reward = nakama->adConfigData ? nakama->adConfigData->reward : std::nullopt;
    const int32_t duration = nakama->adConfigData ? nakama->adConfigData->duration : 0;
    if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        bi->GameAnalyticsDesign("Ad", "ad", std::to_string(level));
        if (reward) bi->GameAnalyticsResource(true, reward->Type, reward->Amount, "AD", true, "");
    }
    if (auto reminders = ServiceLocator::TryFind<NotificationManager>()) {
        // The next ad is counted from now: a duration of 3600 sets the reminder one hour ahead.
        reminders->RegisterADRewardNotification(std::chrono::system_clock::now() + std::chrono::seconds(duration));
    }
    // Shared ending for every path after a successful claim. Each path either calls it or hands it
    // to the reward popup, so the opener's recheck and the refresh are not lost when there is
    // nothing to reveal. It captures copies because it can run after this coroutine has finished.
    auto afterClose = [nakama, recheck] {
        GlobalLogger::Log("OnClaimReward called Popup_Reward close");
        if (recheck) recheck();
        FireAndForget(RefreshPlayer(nakama));
    };
    auto* coordinator = ClientCoordinator::Instance();
    // Without a coordinator no popup can be opened, so the ending runs at once.
    if (!coordinator) {
        afterClose();
        co_return;
    }
    if (reward) {
        if (auto* reveal = coordinator->OpenPopup<Popup_Reward>(false)) {
            // The ending goes to the popup instead of being called here, so this path must not run
            // it as well.
            reveal->Setup(std::vector<VirtualCurrency>{*reward}, afterClose, false);
            co_return;
        }
        // The reward popup could not be opened; the ending still has to run.
        afterClose();
        co_return;
    }
    // No reward to reveal: the player's data is read again at once and a plain note says so.
    afterClose();
    if (auto* message = coordinator->OpenPopup<Popup_Message>(false)) {
        message->Setup(kGemTitle, "جایزه‌ی تبلیغ به حسابت اضافه شد.");
    }
}

void Popup_AdGem::Close() {
    if (IsCloseCalled) return;
    if (auto* loading = loadingAnimation.Get()) loading->DisableLoadingAnimation();
    // Set before Popup::Close, so a nested or repeated call returns at the guard without a second
    // sound.
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}
