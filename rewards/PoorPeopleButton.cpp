/*
 * Drives the home button of the free daily coins. Setup picks a state from the connection, a
 * running claim, the two clocks and the next due time, then sets the text, glow and press action
 * to match. A press in the waiting or claimable state opens the ad dialog, whose action starts the
 * claim; the claim ends in a reward reveal, a reload of the player's data and a new Setup. Two
 * members tie the asynchronous steps together: setupRun makes older set-ups and countdowns stop,
 * and claiming keeps a second claim from starting.
 */
#include "rewards/PoorPeopleButton.h"

#include <exception>
#include <utility>
#include <vector>

#include "economy/AdCountdown.h"
#include "economy/Popup_AdGem.h"
#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsTime.h"
#include "framework/platform/NotificationManager.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "rewards/GlowingRewardButton.h"
#include "rewards/FreeRewardsJson.h"
#include "server/NakamaManager.h"

namespace {

// Without a coordinator the game counts as offline.
bool IsOnline() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->clientState == PemtarClientState::Online;
}

int64_t UnixMs(std::chrono::system_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// The server's clock of the last time read, in Unix milliseconds; a read that named no time
// stands as the phone's clock at that read.
int64_t ServerMs(const NakamaManager& nakama) {
    return nakama.ServerTime.first != 0 ? nakama.ServerTime.first : nakama.ServerTime.second.ToUnixSeconds() * 1000;
}

std::string TripleLine(const StatusTriple& result) {
    return "ClaimDailyReward status " + std::string(result.success ? "True" : "False") + ", code " +
           std::to_string(result.code) + ", msg" + result.message;
}

}  // namespace

void PoorPeopleButton::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields("PoorPeopleButton", {{"button", button.Get() != nullptr},
                                           {"animator", animator.Get() != nullptr},
                                           {"timerText", timerText.Get() != nullptr}});
#endif
    biManager = ServiceLocator::TryFind<BIManager>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
}

void PoorPeopleButton::OnEnabled() { Setup(); }

// Positive while the coins are still to come, negative once they are overdue. A next time of 1,000
// s read at 940 s gives 60 s; read at 1,010 s it gives -10 s.
std::chrono::system_clock::duration PoorPeopleButton::Remaining(int64_t nextUnix, std::chrono::system_clock::time_point now) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(nextUnix)) - now;
}

bool PoorPeopleButton::ClocksDisagree(int64_t phoneMs, int64_t serverMs) {
    // The smaller is taken from the larger, so the order of the clocks does not matter: 5,000
    // against 8,000 ms is 3,000 apart either way. A gap equal to the tolerance still counts as
    // agreement.
    const int64_t apart = phoneMs > serverMs ? phoneMs - serverMs : serverMs - phoneMs;
    return apart > kClockToleranceMs;
}

// Can be called at any time. Each call takes a new run number, and earlier runs that wake from a
// wait see that theirs is out of date and leave the button alone.
void PoorPeopleButton::Setup() {
    const uint64_t run = ++setupRun;
    // Looked up again because the manager may not have been registered yet when the button was
    // created.
    if (!nakamaManager) nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    FireAndForget(StartTask([self = WeakRef(this), run] { return SetupAsync(self, run); }));
}

Task<void> PoorPeopleButton::SetupAsync(WeakRef<PoorPeopleButton> self, uint64_t run) {
    if (!IsOnline()) {
        self->state = State::Offline;
        self->OnPress([] {
            PlayDialogSound("BUTTON");
            GlobalLogger::Log("freeRewardButton clicked Offline");
            auto* coordinator = ClientCoordinator::Instance();
            if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_ConnectionFailed>(false) : nullptr) dialog->Setup();
        });
        co_return;
    }
    // Enabling the button again during a claim lands here, so it can't become claimable before
    // that claim has ended.
    if (self->claiming) {
        self->ShowClaiming();
        co_return;
    }
    auto nakama = self->nakamaManager;
    if (!nakama) co_return;
    const int64_t next = nakama->DailyRewardNextTimeUnix;

    // The phone's clock decides when the coins are due, so it is checked against the server's
    // first: once against the time last read, and when that is off, against a fresh one.
    if (ClocksDisagree(UnixMs(GameExtensions::PhoneNow()), ServerMs(*nakama))) {
        try {
            auto asking = nakama->GetServerTime();
            (void)co_await std::move(asking);
        } catch (const std::exception& e) {
            // Without a fresh server time neither clock can be judged, so the button keeps what it
            // showed before.
            GlobalLogger::LogError(std::string("PoorPeopleButton server time failed: ") + e.what());
            co_return;
        }
        // During the wait the button may have been destroyed or a newer Setup may have taken over;
        // in both cases this run must not touch it.
        if (!self || self->setupRun != run) co_return;
        if (ClocksDisagree(UnixMs(GameExtensions::PhoneNow()), ServerMs(*nakama))) {
            self->state = State::WrongClock;
            self->SetText("");
            // The glow and timer are cleared as well, since an earlier run may have left them
            // showing a claimable or waiting button.
            self->SetGlow(false);
            self->OnPress([] {
                PlayDialogSound("BUTTON");
                auto* coordinator = ClientCoordinator::Instance();
                if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_SmoothMessage>(false) : nullptr) {
                    dialog->Setup(kWrongClockText);
                }
            });
            co_return;
        }
    }
    if (self->claiming) {
        self->ShowClaiming();
        co_return;
    }

    const auto remaining = Remaining(next, GameExtensions::PhoneNow());
    if (remaining > std::chrono::system_clock::duration::zero()) {
        self->state = State::Waiting;
        self->SetGlow(false);
        self->OnPress([self] {
            PlayDialogSound("BUTTON");
            if (self) self->OpenAdDialog();
        });
        // Started as the button's own task, unlike the claim. It gets this run's number, so the
        // next Setup ends it.
        FireAndForget(self->StartTask([self, span = std::chrono::duration<double>(remaining), run] {
            return Countdown(self, span, run);
        }));
    } else if (remaining < std::chrono::system_clock::duration::zero()) {
        self->ShowClaimable(false);
    } else {
        GlobalLogger::Log("PoorPeopleButton dailyRewardTime else");
    }
}

// Checks the button and run number after each wait, before touching anything. A span of 2.5 s
// shows 2.5, 1.5 and 0.5, then becomes claimable after the third step, so the change can come up
// to a second after the due time.
Task<void> PoorPeopleButton::Countdown(WeakRef<PoorPeopleButton> self, std::chrono::duration<double> span, uint64_t run) {
    // One step a second of real time; the span is counted down, not read from the clock again.
    while (span.count() > 0) {
        self->SetText(AdCountdown::Text(span));
        co_await DelayRealtime(1);
        if (!self || self->setupRun != run) co_return;
        span -= std::chrono::duration<double>(1);
    }
    self->ShowClaimable(true);
}

// Reached from Setup when the coins are already due and from Countdown when they fall due.
// countdownEnded changes only what a press logs.
void PoorPeopleButton::ShowClaimable(bool countdownEnded) {
    state = State::Claimable;
    SetGlow(true);
    SetText(kFreeCoinText);
    OnPress([self = WeakRef(this), countdownEnded] {
        PlayDialogSound("BUTTON");
        if (countdownEnded) GlobalLogger::Log("freeRewardButton clickedOnline");
        // The connection is checked again at the press, because it may have dropped since the
        // button was styled.
        if (self && IsOnline()) self->OpenAdDialog();
    });
}

// The press action is replaced by the sound alone, so no dialog can be opened from here while the
// claim runs.
void PoorPeopleButton::ShowClaiming() {
    state = State::Claiming;
    SetGlow(false);
    SetText("");
    OnPress([] { PlayDialogSound("BUTTON"); });
}

// Serves both the waiting and the claimable press; the dialog receives the claim as an action and
// decides when to run it.
void PoorPeopleButton::OpenAdDialog() {
    auto* coordinator = ClientCoordinator::Instance();
    auto* dialog = coordinator ? coordinator->OpenPopup<Popup_AdGem>(false) : nullptr;
    if (dialog) dialog->SetupDailyCoin(ClaimAction());
}

// Holds the button weakly, so the dialog may outlive it: the action then does nothing.
std::function<void()> PoorPeopleButton::ClaimAction() {
    return [self = WeakRef(this)] {
        if (self) self->ClaimDailyReward();
    };
}

void PoorPeopleButton::ClaimDailyReward() {
    // A dialog opened before the claim began can still run its action, so the guard has to be here
    // and not only on the button.
    if (claiming) {
        GlobalLogger::Log("PoorPeopleButton: a claim is under way already");
        return;
    }
    auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) return;
    claiming = true;
    // Retires the running countdown and any Setup still waiting for the server's time, which could
    // otherwise restyle the button over the claiming look.
    ++setupRun;
    ShowClaiming();
    // Not the button's task: the claim after a watched ad ends even when the button goes.
    FireAndForget(Claim(WeakRef(this), std::move(nakama), biManager));
}

// Owns the manager and analytics for its whole run but holds the button weakly, testing it before
// each use. Every way out must lead to EndClaim if the button still exists, or it would stay in
// the claiming state: the failures call it directly, success through ReloadAfterReward.
Task<void> PoorPeopleButton::Claim(WeakRef<PoorPeopleButton> self, std::shared_ptr<NakamaManager> nakama,
                                   std::shared_ptr<BIManager> bi) {
    StatusTriple result;
    try {
        auto claiming = nakama->ClaimDailyReward();
        result = co_await std::move(claiming);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("ClaimDailyReward failed: ") + e.what());
        if (self) self->EndClaim();
        co_return;
    }
    GlobalLogger::Log(TripleLine(result));
    if (!result.success) {
        if (self) self->EndClaim();
        co_return;
    }
    // The message is read before anything is shown or recorded, so an unreadable one ends the
    // claim without a reveal, a reminder or analytics.
    const auto parsed = ReadDailyCoinClaim(result.message);
    if (!parsed.ok()) {
        if (self) self->EndClaim();
        co_return;
    }
    const DailyCoinClaim& claim = parsed.value;
    if (auto reminders = ServiceLocator::TryFind<NotificationManager>()) {
        // The server sends a duration, not a time, so the reminder is set from the phone's present
        // time: 3,600 seconds means one hour from now.
        reminders->RegisterDailyRewardNotification(GameExtensions::PhoneNow() + std::chrono::seconds(claim.durationSeconds));
    }
    const std::vector<VirtualCurrency> rewards = claim.Rewards();
    if (bi) {
        for (const auto& reward : rewards) bi->GameAnalyticsResource(true, reward.Type, reward.Amount, "DailyReward", true, "");
    }
    // This is what finally ends a successful claim. It is handed to the reveal, or run at once
    // when no reveal can be opened, so the claim doesn't depend on the popup.
    auto afterClose = [self, nakama] { FireAndForget(ReloadAfterReward(self, nakama)); };
    auto* coordinator = ClientCoordinator::Instance();
    auto* reveal = coordinator ? coordinator->OpenPopup<Popup_Reward>(false) : nullptr;
    if (reveal) {
        reveal->Setup(rewards, afterClose, false);
    } else {
        afterClose();
    }
    // While the claim flag is still up, this Setup keeps the claiming look, or the offline one if
    // the connection has gone; the real next state comes with EndClaim.
    if (self) self->Setup();
}

// The two loads run one after the other, and a failure of the first skips the second. The
// exception is caught here so that EndClaim is reached either way.
Task<void> PoorPeopleButton::ReloadAfterReward(WeakRef<PoorPeopleButton> self, std::shared_ptr<NakamaManager> nakama) {
    try {
        auto profile = nakama->GetSelfNakamaUserData();
        (void)co_await std::move(profile);
        auto account = nakama->GetCustomAccountData();
        co_await std::move(account);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("PoorPeopleButton reload after the claim failed: ") + e.what());
    }
    if (self) self->EndClaim();
}

void PoorPeopleButton::EndClaim() {
    // Must be cleared before Setup, which would otherwise find the claim still running and show
    // the claiming state again.
    claiming = false;
    Setup();
}

void PoorPeopleButton::OnPress(std::function<void()> action) {
    auto* control = button.Get();
    if (!control) return;
    // Each state replaces the press action of the one before; without this, a press would also run
    // the actions of earlier states.
    control->onClick.RemoveAllListeners();
    control->onClick.AddListener(std::move(action));
}

void PoorPeopleButton::SetGlow(bool active) {
    if (auto* glow = animator.Get()) glow->SetBool("Active", active);
}

void PoorPeopleButton::SetText(std::string text) {
    // Empty text hides the whole badge. This has to be tested before the next line moves the text
    // away.
    if (auto* badge = timerBadge.Get()) badge->SetActive(!text.empty());
    if (auto* timer = timerText.Get()) timer->text = std::move(text);
}

PoorPeopleButton& PoorPeopleButton::Build(Ui parent, std::string name, float side) {
    Ui ui = parent.Child(std::move(name)).Size(side, side);
    // Built hidden and shown once whole, so its first enabling sees every part.
    ui.Object().SetActive(false);
    auto& widget = ui.Add<PoorPeopleButton>();
    auto parts = GlowingRewardButton::Build(ui, "Currency/Coin", side);
    widget.animator = WeakRef(&parts.animator);
    // The press action goes on the face's inner button; OnPress does nothing while this reference
    // is empty.
    widget.button = parts.face.button;
    Ui badge = ui.Child("Badge").Anchor(Ui::kBottom).Size(184, 60).Offset(0, -34);
    badge.Fill("navyDeep", "pill");
    auto& timer = badge.Child("TimerText").Stretch().Label("", "ButtonSmall", TextAnchor::MiddleCenter);
    timer.wrap = false;
    widget.timerText = WeakRef(&timer);
    widget.timerBadge = WeakRef(&badge.Object());
    // Hidden until SetText first brings a text, so no empty badge shows before Setup has chosen a
    // state.
    badge.Object().SetActive(false);
    ui.Object().SetActive(true);
    return widget;
}
