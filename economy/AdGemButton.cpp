/*
 * Asks NakamaManager whether a free ad may be watched and shows the answer as one of two texts.
 * Setup starts Check; a negative answer starts Countdown, which calls Setup again when it runs
 * out, so the cycle goes on until the answer is positive, a check fails or the client is offline.
 * A claimed reward enters the same cycle through Setup. Both tasks hold the button weakly and test
 * it after a wait, since it can be destroyed meanwhile.
 */
#include "economy/AdGemButton.h"

#include <chrono>
#include <exception>
#include <string>

#include "economy/AdCountdown.h"
#include "economy/Popup_AdGem.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/GameButton.h"
#include "server/NakamaManager.h"

namespace {
bool IsOnline() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->clientState == PemtarClientState::Online;
}
}  // namespace

void AdGemButton::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

void AdGemButton::OnEnabled() {
    if (auto* animator = rewardAnimator.Get()) animator->SetEnabled(false);
}

void AdGemButton::OnStart() { Setup(); }

void AdGemButton::OnDestroyed() { isDestoryCalled = true; }

void AdGemButton::Setup() {
    if (!IsOnline() || isDestoryCalled) return;
    FireAndForget(StartTask([self = WeakRef(this)] { return Check(self); }));
}

Task<void> AdGemButton::Check(WeakRef<AdGemButton> self) {
    auto nakama = self->nakamaManager ? self->nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) co_return;
    std::pair<bool, std::chrono::duration<double>> answer;
    try {
        auto asking = nakama->IsFreeADEligible();
        answer = co_await std::move(asking);
    } catch (const std::exception& e) {
        // A failed check ends here, leaving the texts and any running countdown as they were.
        GlobalLogger::LogError(std::string("AdGemButton eligibility failed: ") + e.what());
        co_return;
    }
    if (!self || self->isDestoryCalled) co_return;
    self->isEligible = answer.first;
    if (auto* timer = self->timerText.Get()) timer->GetGameObject().SetActive(!answer.first);
    if (auto* ready = self->readyText.Get()) ready->GetGameObject().SetActive(answer.first);
    // Raised for a positive answer too, so a countdown from an earlier check ends. If run 1 is
    // counting when a second answer arrives, the number becomes 2 and run 1 stops after its
    // current delay, leaving one countdown writing the text.
    const uint64_t run = ++self->countdownRun;
    if (!answer.first) {
        FireAndForget(self->StartTask([self, remaining = answer.second.count(), run] { return Countdown(self, remaining, run); }));
    }
}

Task<void> AdGemButton::Countdown(WeakRef<AdGemButton> self, double remaining, uint64_t run) {
    // Counts down by one per delay: 2.5 shows 2, 1 and 0 seconds, then reaches -0.5 and leaves the
    // loop for a new check.
    while (remaining > 0) {
        if (auto* timer = self->timerText.Get()) timer->text = AdCountdown::Text(std::chrono::duration<double>(remaining));
        co_await DelayRealtime(1);
        if (!self || self->countdownRun != run) co_return;
        remaining -= 1;
    }
    self->Setup();
}

void AdGemButton::OpenAdPopup() {
    if (!IsOnline()) return;
    auto* coordinator = ClientCoordinator::Instance();
    auto* dialog = coordinator ? coordinator->OpenPopup<Popup_AdGem>(false) : nullptr;
    if (!dialog) return;
    dialog->SetupGem([self = WeakRef(this)] {
        if (self) self->Setup();
    });
}

AdGemButton& AdGemButton::Build(Ui parent, std::string name) {
    auto& kit = GameButton::BuildIcon(parent, std::move(name), "UI/Icon_Video", 132);
    Ui ui(kit.GetGameObject());
    auto& widget = ui.Add<AdGemButton>();
    ui.Child("Gem").Anchor(Ui::kTopRight).Size(62, 62).Offset(6, 6).Picture("Currency/Gem");
    Ui badge = ui.Child("Badge").Anchor(Ui::kBottom).Size(184, 60).Offset(0, -34);
    badge.Fill("navyDeep", "pill");
    auto& ready = badge.Child("ReadyText").Stretch().Label("رایگان", "ButtonSmall", TextAnchor::MiddleCenter);
    auto& timer = badge.Child("TimerText").Stretch().Label("", "ButtonSmall", TextAnchor::MiddleCenter);
    ready.wrap = false;
    timer.wrap = false;
    // Both texts stay hidden until the first answer, so the badge claims nothing before a check
    // has succeeded.
    ready.GetGameObject().SetActive(false);
    timer.GetGameObject().SetActive(false);
    widget.readyText = WeakRef(&ready);
    widget.timerText = WeakRef(&timer);
    kit.button->onClick.AddPersistentListener([self = WeakRef(&widget)] {
        if (self) self->OpenAdPopup();
    });
    return widget;
}
