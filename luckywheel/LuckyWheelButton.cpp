/*
 * Asks the server whether the free spin is due and shows the answer as a ready label or a running
 * countdown. Setup starts Check, which sets the badge, texts and animator and, when a wait is
 * known, starts Countdown; a finished countdown goes back to Setup. The tasks are static and hold
 * the button by weak reference, because it can be released while they wait. countdownRun ties a
 * countdown to the check that started it.
 */
#include "luckywheel/LuckyWheelButton.h"

#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/UiAnimators.h"
#include "luckywheel/LuckyWheelOpener.h"
#include "luckywheel/RewardCountdown.h"
#include "server/NakamaManager.h"

void LuckyWheelButton::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

void LuckyWheelButton::OnEnabled() {
    // Sets the flag again from the last answer; before the first completed check that is false.
    if (auto* animator = rewardAnimator.Get()) animator->SetBool("Active", isEligible);
}

void LuckyWheelButton::OnStart() { Setup(); }

void LuckyWheelButton::OnDestroyed() { isDestoryCalled = true; }

void LuckyWheelButton::Setup() {
    // Countdowns and close actions can call this late, so a destroyed button is turned away as
    // well as an offline one.
    if (!LuckyWheelOpener::IsOnline() || isDestoryCalled) return;
    FireAndForget(StartTask([self = WeakRef(this)] { return Check(self); }));
}

Task<void> LuckyWheelButton::Check(WeakRef<LuckyWheelButton> self) {
    // Looks the service up again when OnCreated found none. The local shared pointer also keeps it
    // alive across the wait below, whatever happens to the button.
    auto nakama = self->nakamaManager ? self->nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) co_return;
    bool eligible = false;
    try {
        auto asking = nakama->IsFreeLuckyWheelEligible();
        eligible = co_await std::move(asking);
    } catch (const std::exception& e) {
        // A failed request leaves isEligible, the look and a countdown already running as they
        // were.
        GlobalLogger::LogError(std::string("LuckyWheelButton eligibility failed: ") + e.what());
        co_return;
    }
    // The button may have gone during the wait, so it is tested before its first use after it.
    if (!self || self->isDestoryCalled) co_return;
    self->isEligible = eligible;
    if (auto* holder = self->badge.Get()) holder->SetActive(true);
    if (auto* timer = self->timerText.Get()) timer->GetGameObject().SetActive(!eligible);
    if (auto* ready = self->readyText.Get()) ready->GetGameObject().SetActive(eligible);
    if (auto* animator = self->rewardAnimator.Get()) animator->SetBool("Active", eligible);
    // Makes the predicate of an earlier countdown false: after a second check, run 1 compares 2 ==
    // 1. It comes before the eligible return so that a ready button drops its old countdown too.
    const uint64_t run = ++self->countdownRun;
    if (eligible) co_return;
    const auto remaining = nakama->GetFreeRemainingTime();
    if (!remaining) {
        // No cool-down is known: nothing to count down to, and nothing that would end.
        if (auto* timer = self->timerText.Get()) timer->text = "--:--:--";
        co_return;
    }
    FireAndForget(self->StartTask([self, seconds = remaining->count(), run] { return Countdown(self, seconds, run); }));
}

Task<void> LuckyWheelButton::Countdown(WeakRef<LuckyWheelButton> self, int64_t remaining, uint64_t run) {
    auto counting = RewardCountdown::Run(self->timerText, remaining, [self, run] { return self && self->countdownRun == run; });
    // The end of the count only leads to a new check; the ready look still waits for the server's
    // answer.
    if (co_await std::move(counting)) self->Setup();
}

void LuckyWheelButton::OpenPanelLuckyWheel() {
    // Closing every screen releases this button with the main screen: the close action finds
    // it gone, and the main screen that comes back has a button of its own.
    LuckyWheelOpener::Open([self = WeakRef(this)] {
        if (self) self->Setup();
    });
}

LuckyWheelButton& LuckyWheelButton::Build(Ui parent, std::string name) {
    auto& kit = GameButton::BuildIcon(parent, std::move(name), "LuckyWheel/Icon", 132);
    Ui ui(kit.GetGameObject());
    auto& widget = ui.Add<LuckyWheelButton>();
    auto& animator = ui.Add<Animator>();
    animator.controller = UiAnimators::Controller("RewardHomeButton");
    widget.rewardAnimator = WeakRef(&animator);
    Ui badge = ui.Child("Badge").Anchor(Ui::kBottom).Size(184, 60).Offset(0, -34);
    badge.Fill("navyDeep", "pill");
    auto& ready = badge.Child("ReadyText").Stretch().Label("بچرخون", "ButtonSmall", TextAnchor::MiddleCenter);
    auto& timer = badge.Child("TimerText").Stretch().Label("", "ButtonSmall", TextAnchor::MiddleCenter);
    ready.wrap = false;
    timer.wrap = false;
    // Both texts and the badge stay hidden until a check succeeds, so an offline button shows no
    // badge.
    ready.GetGameObject().SetActive(false);
    timer.GetGameObject().SetActive(false);
    badge.Object().SetActive(false);
    widget.badge = WeakRef(&badge.Object());
    widget.readyText = WeakRef(&ready);
    widget.timerText = WeakRef(&timer);
    kit.button->onClick.AddPersistentListener([self = WeakRef(&widget)] {
        if (self) self->OpenPanelLuckyWheel();
    });
    return widget;
}
