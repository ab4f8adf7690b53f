/*
 * Puts a gift button on a screen, opens the rewards dialog from it and decides when it glows.
 * Start and each later enabling lead to the same check: the online state sets whether the face
 * shows, then Refresh rebinds the tap and starts Glow, which awaits the gem answer and sets the
 * animator's flag. Build assembles the widget in code and fills the references these methods read.
 */
#include "luckywheel/FreeDailyRewardButton.h"

#include <exception>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/UiAnimators.h"
#include "luckywheel/LuckyWheelOpener.h"
#include "luckywheel/Popup_FreeDailyReward.h"
#include "server/NakamaManager.h"

void FreeDailyRewardButton::OnStart() {
    started = true;
    OnEnabled();
}

void FreeDailyRewardButton::OnEnabled() {
    // The first time waits for the start: the template's fields are set by then.
    if (!started) return;
    const bool online = LuckyWheelOpener::IsOnline();
    if (auto* shown = face.Get()) shown->SetActive(online);
    if (online) Refresh();
}

void FreeDailyRewardButton::Refresh() {
    if (auto* tap = button.Get()) {
        // Refresh can run many times on one button, so the earlier listener goes first; otherwise
        // a single tap would open the dialog once per refresh.
        tap->onClick.RemoveAllListeners();
        tap->onClick.AddListener([] {
            auto* coordinator = ClientCoordinator::Instance();
            if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_FreeDailyReward>(false) : nullptr) dialog->Setup();
        });
    }
    if (!LuckyWheelOpener::IsOnline()) return;
    FireAndForget(StartTask([self = WeakRef(this)] { return Glow(self); }));
}

Task<void> FreeDailyRewardButton::Glow(WeakRef<FreeDailyRewardButton> self) {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) co_return;
    const int64_t nextDailyCoins = nakama->DailyRewardNextTimeUnix;
    const int64_t now = DateTime::UtcNow().ToUnixSeconds();
    bool gems = false;
    try {
        auto asking = nakama->IsFreeADEligible();
        gems = (co_await std::move(asking)).first;
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("FreeDailyRewardButton: the free-gem check failed: ") + e.what());
        co_return;
    }
    // The button may have been destroyed during the await, so nothing of it is touched before this
    // test.
    if (!self) co_return;
    // The coins count as due only once their time has passed: with a next time of 1000 they are
    // not due at 1000 but are at 1001.
    if (auto* glow = self->animator.Get()) glow->SetBool("Active", gems || nextDailyCoins < now);
}

FreeDailyRewardButton& FreeDailyRewardButton::Build(Ui parent, std::string name) {
    Ui holder = parent.Child(name).Size(132, 132);
    auto& widget = holder.Add<FreeDailyRewardButton>();
    auto& kit = GameButton::BuildIcon(holder, "Button", "UI/Icon_Gift", 132);
    Ui ui(kit.GetGameObject());
    auto& animator = ui.Add<Animator>();
    animator.controller = UiAnimators::Controller("RewardHomeButton");
    widget.animator = WeakRef(&animator);
    widget.button = kit.button;
    // The face is the icon child, not the holder that carries this component, so hiding it while
    // offline leaves the component itself active.
    widget.face = WeakRef(&kit.GetGameObject());
    Ui badge = ui.Child("Badge").Anchor(Ui::kBottom).Size(184, 60).Offset(0, -34);
    badge.Fill("navyDeep", "pill");
    auto& label = badge.Child("Label").Stretch().Label("رایگان‌ها", "ButtonSmall", TextAnchor::MiddleCenter);
    label.wrap = false;
    return widget;
}
