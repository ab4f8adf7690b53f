/*
 * Runs the wheel screen as a cycle: set-up picks the offer, a spin is requested while the board
 * turns, and the result or a failure leads back to set-up. The request and the turning wheel do
 * not wait for each other; they meet in selectedLuckyWheelRewardData, which the request fills and
 * the check at the end of a loop looks for. Coroutines hold the panel by weak reference and test
 * it again after a wait, since it may be gone by then. Two counters, countdownRun and segmentsRun,
 * retire older background work: a task keeps the number it started with and stops once the counter
 * has moved on.
 */
#include "luckywheel/Panel_LuckyWheel.h"

#include <chrono>
#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "economy/AdManager.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/platform/NotificationManager.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/widgets/LoadingAnimation.h"
#include "luckywheel/LuckyWheelItemPresenter.h"
#include "luckywheel/LuckyWheelJson.h"
#include "luckywheel/RewardCountdown.h"
#include "luckywheel/WheelBoard.h"
#include "server/NakamaManager.h"
#include "social/FriendStatus.h"

namespace {

constexpr const char* kEvent = "LuckyWheel";
constexpr double kMainScreenWaitSeconds = 30;

// A reference that is unset or whose object is gone is passed over, so callers need not test the
// parts of the layout.
void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// The shop tab of the main screen that closing the wheel brings back, once it is up.
Task<void> LandOnShop(WeakRef<ClientCoordinator> coordinator) {
    // A coordinator that has gone also ends the wait; otherwise it would last the full 30 seconds
    // for nothing. The test after the wait tells the two endings apart.
    auto waiting = WaitUntil([coordinator] { return !coordinator || coordinator->MainScreenIsUp(); }, kMainScreenWaitSeconds);
    co_await std::move(waiting);
    if (!coordinator) co_return;
    if (!coordinator->LandMainScreenOn(MainScreenTab::Shop)) {
        GlobalLogger::LogWarning("Panel_LuckyWheel: the main screen did not come back; the shop tab is not shown");
    }
}

}  // namespace

void Panel_LuckyWheel::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    biManager = ServiceLocator::TryFind<BIManager>();
}

// Falls back to 0 while there is no facade or no account data, so analytics events can still be
// sent.
int32_t Panel_LuckyWheel::Level() const {
    return nakamaManager && nakamaManager->selfNakamaUserData ? nakamaManager->selfNakamaUserData->Level : 0;
}

std::string Panel_LuckyWheel::Category() const {
    return isOnboarding ? onBoarding : std::string(LuckyWheelTypeName(luckyWheelType));
}

// An ordinary function, not a coroutine: the overlay is up and the close action stored before the
// caller gets the task to await. The work itself is in a static coroutine that holds the panel
// weakly.
Task<void> Panel_LuckyWheel::Setup(std::function<void()> closeAction) {
    if (auto* overlay = loading.Get()) overlay->SetShown(true);
    onCloseAction = std::move(closeAction);
    return SetupAsync(WeakRef(this));
}

// Takes the same path as the first set-up but leaves onCloseAction alone, so the opener's action
// survives any number of rounds.
void Panel_LuckyWheel::SetupAgain() {
    FireAndForget(StartTask([self = WeakRef(this)] { return SetupAsync(self); }));
}

// Static, with the panel passed in as a weak reference, because the panel can be destroyed at any
// of the waits. The facade is held by a shared pointer for the whole run, so it stays usable even
// when the panel does not.
Task<void> Panel_LuckyWheel::SetupAsync(WeakRef<Panel_LuckyWheel> self) {
    if (!self) co_return;
    if (auto* overlay = self->loading.Get()) overlay->SetShown(true);
    auto nakama = self->nakamaManager ? self->nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) {
        self->UnavailableLook(kUnavailableMessage);
        co_return;
    }
    self->nakamaManager = nakama;
    // Presence is a side matter: a failure is logged and the set-up goes on.
    try {
        auto presence = nakama->UpdateSelfStatus(FriendStatus::Menu);
        co_await std::move(presence);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("Panel_LuckyWheel: the presence update failed: ") + e.what());
    }
    if (!self) co_return;
    if (auto* spin = self->spinButton.Get()) {
        // Set-up runs again on the same panel after a spin or a finished countdown. Without
        // clearing first, the listeners would pile up and one tap would start several spins.
        spin->onClick.RemoveAllListeners();
        spin->onClick.AddListener([self] {
            if (self) self->SpinLuckyWheel();
        });
    }
    // A copy of the pointer, so the checks below and the onboarding test after the waits look at
    // the same configuration even if a new one is fetched in between.
    const auto wheels = nakama->luckyWheels;
    GlobalLogger::Log("Panel_LuckyWheel => Setup : " + (wheels ? LuckyWheelJson::ToJson(*wheels).dump() : std::string("null")));
    // Without the common wheel or its cool-down the offer cannot be worked out: say so rather
    // than count down for ever or below zero.
    if (!wheels || !wheels->Common || !wheels->Common->DurationSeconds) {
        GlobalLogger::LogError("Panel_LuckyWheel: the configuration has no common wheel or no cool-down");
        self->UnavailableLook(kUnavailableMessage);
        co_return;
    }
    bool eligible = false;
    std::vector<std::string> received;
    // Both questions have to be answered before the look changes. If either fails, the wheel is
    // shown as unavailable rather than with a guessed offer.
    try {
        auto asking = nakama->IsFreeLuckyWheelEligible();
        eligible = co_await std::move(asking);
        if (!self) co_return;
        self->luckyWheelType = eligible ? LuckyWheelType::Free : LuckyWheelType::Paid;
        GlobalLogger::Log(std::string("Panel_LuckyWheel => IsFreeLuckyWheelEligible : ") + (eligible ? "True" : "False"));
        auto reading = nakama->GetFreeLuckyWheelOnboarding();
        received = co_await std::move(reading);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("Panel_LuckyWheel: the free spin could not be checked: ") + e.what());
        if (self) self->UnavailableLook(kUnavailableMessage);
        co_return;
    }
    if (!self) co_return;
    // Onboarding lasts while the number of rewards received differs from the number predefined:
    // with 3 predefined, 1 received gives true and 3 received gives false. Only the sizes are
    // compared, not the contents.
    self->isOnboarding = wheels->Common->PredefinedOnboardingLuckyWheelReward.size() != received.size();
    GlobalLogger::Log(std::string("Panel_LuckyWheel => IsFreeLuckyWheelEligible : ") + (eligible ? "True" : "False"));
    if (self->biManager) self->biManager->GameAnalyticsDesign(kEvent, "Open", self->Category(), std::to_string(self->Level()));
    // Has to come before segmentsRun is read below: the call raises that counter, which stops an
    // older filling of the wheel, and the new filling must carry the raised number.
    self->RemoveShownSegments();
    Show(self->unavailableGroup, false);
    // Undoes what UnavailableLook may have hidden in an earlier round.
    if (auto* spin = self->spinButton.Get()) spin->GetGameObject().SetActive(true);
    if (self->luckyWheelType == LuckyWheelType::Paid) {
        self->PaidLook();
    } else {
        self->FreeLook();
    }
    const uint64_t run = self->segmentsRun;
    // Not awaited, so the overlay goes away while the segments are still appearing one by one.
    FireAndForget(self->StartTask([self, run] { return InitItems(self, run); }));
    if (auto* board = self->wheelBoard.Get()) {
        // Assigned rather than added, so a repeated set-up still leaves a single check per loop.
        board->loopFinished = [self] {
            if (self) self->ResultCheck();
        };
    }
    if (auto* overlay = self->loading.Get()) overlay->SetShown(false);
}

void Panel_LuckyWheel::UnavailableLook(const std::string& message) {
    // Retires a running countdown, which would otherwise start a set-up by itself when it ends.
    ++countdownRun;
    Show(freeSpinLabel, false);
    Show(paidCostGroup, false);
    Show(timerGroup, false);
    if (auto* spin = spinButton.Get()) spin->GetGameObject().SetActive(false);
    if (auto* text = unavailableText.Get()) text->text = message;
    Show(unavailableGroup, true);
    Show(closeButton, true);
    if (auto* overlay = loading.Get()) overlay->SetShown(false);
}

void Panel_LuckyWheel::FreeLook() {
    Show(freeSpinLabel, true);
    Show(paidCostGroup, false);
    Show(timerGroup, false);
    // The timer is hidden, so a countdown left from an earlier paid look must not go on behind it.
    ++countdownRun;
    SetSpinEnabled(true);
}

void Panel_LuckyWheel::PaidLook() {
    Show(freeSpinLabel, false);
    const auto remaining = nakamaManager ? nakamaManager->GetFreeRemainingTime() : std::nullopt;
    // An unknown remaining time counts as 0, and the countdown is started with that.
    const int64_t seconds = remaining ? remaining->count() : 0;
    GlobalLogger::Log("nakamaManager.GetFreeRemainingTime : " + std::to_string(seconds));
    // One step does two jobs: it retires the previous countdown and gives the new one its number.
    const uint64_t run = ++countdownRun;
    Show(timerGroup, true);
    FireAndForget(StartTask([self = WeakRef(this), seconds, run] { return Countdown(self, seconds, run); }));
    const auto& cost = nakamaManager->luckyWheels->Common->Cost;
    if (auto* text = costText.Get()) {
        // A configuration without a cost shows 0 here; a tap on the button then only logs a
        // warning, in SpinLuckyWheel.
        text->text = kCostPrefix + GameExtensions::ToFixFarsi(std::to_string(cost ? cost->Amount : 0)) + kCostSuffix;
    }
    Show(paidCostGroup, true);
    SetSpinEnabled(true);
}

// The test handed to the countdown fails when the panel is gone or a newer look has raised
// countdownRun. A countdown that runs to its end does not make the spin free by itself: it starts
// a new set-up, which asks the facade again.
Task<void> Panel_LuckyWheel::Countdown(WeakRef<Panel_LuckyWheel> self, int64_t seconds, uint64_t run) {
    auto counting = RewardCountdown::Run(self->timerText, seconds, [self, run] { return self && self->countdownRun == run; });
    if (!co_await std::move(counting)) co_return;
    self->RemoveShownSegments();
    self->SetupAgain();
}

// Fills the wheel segment by segment and records which anchor holds which name; ResultCheck needs
// that record to know where to land.
Task<void> Panel_LuckyWheel::InitItems(WeakRef<Panel_LuckyWheel> self, uint64_t run) {
    auto nakama = self->nakamaManager;
    if (!nakama || !nakama->luckyWheels || !nakama->luckyWheels->Common) co_return;
    const auto wheels = nakama->luckyWheels;  // held: a new fetch may replace the facade's
    const auto& segments = wheels->Common->LuckyWheelRewardDats;
    GlobalLogger::Log("InitItems : " + LuckyWheelJson::ToJson(segments).dump());
    auto* catalogue = AssetCatalogue::Current();
    int32_t n = 0;
    for (const auto& [name, data] : segments) {
        // Tested on every turn because the delay at the end of the loop gives time for the panel
        // to go or for RemoveShownSegments to start a new run. Going on would put old segments
        // among the new ones.
        if (!self || self->segmentsRun != run) co_return;
        // With eight anchors, a ninth segment is logged and the filling stops there; the eight
        // already placed stay.
        if (static_cast<size_t>(n) >= self->anchors.size()) {
            GlobalLogger::LogError("Panel_LuckyWheel: more segments than anchors; \"" + name + "\" and the rest are not shown");
            co_return;
        }
        auto* anchor = self->anchors[static_cast<size_t>(n)].Get();
        auto* made = anchor && catalogue ? catalogue->Instantiate(self->itemTemplate, anchor) : nullptr;
        if (made) {
            // Grows from nothing to full size in 0.1 s, the same time the loop then waits, so one
            // segment is done as the next begins; eight take about 0.8 s.
            made->SetLocalScale({0, 0, 1});
            Tween::Scale(*made, 1, kSegmentSeconds);
            if (auto* presenter = made->GetComponent<LuckyWheelItemPresenter>()) presenter->Setup(data);
            self->lcukyWheelPackageAnchorsDictionary[name] = n;
            self->objectsDictionary[name] = WeakRef(made);
        }
        // Advances even when nothing could be made, so the later segments keep their own places on
        // the wheel.
        ++n;
        co_await Delay(kSegmentSeconds);
    }
}

// Raising the counter stops a filling still under way, so nothing is added after the clearing. The
// anchor record goes together with the objects; until the next filling, no prize name can be found
// on the wheel.
void Panel_LuckyWheel::RemoveShownSegments() {
    ++segmentsRun;
    lcukyWheelPackageAnchorsDictionary.clear();
    for (auto& [name, object] : objectsDictionary) {
        if (auto* o = object.Get()) o->Destroy();
    }
    objectsDictionary.clear();
}

void Panel_LuckyWheel::SetSpinEnabled(bool enabled) {
    if (auto* spin = spinButton.Get()) spin->SetInteractable(enabled);
}

// Follows the offer chosen at the last set-up. A free spin starts from the ad's callback, a paid
// one at once if the coins suffice.
void Panel_LuckyWheel::SpinLuckyWheel() {
    if (luckyWheelType == LuckyWheelType::Free) {
        auto ads = ServiceLocator::TryFind<AdManager>();
        if (!ads) {
            GlobalLogger::LogWarning("Panel_LuckyWheel: no ad service, the free spin cannot start");
            return;
        }
        // The ad can outlast the screen, hence the weak reference in the callback.
        ads->ShowAd(AdType::LuckyWheel, [self = WeakRef(this)] {
            if (self) self->StartSpin();
        });
        return;
    }
    if (!nakamaManager || !nakamaManager->luckyWheels || !nakamaManager->luckyWheels->Common) return;
    const auto& cost = nakamaManager->luckyWheels->Common->Cost;
    // The balance test below knows only coins, so a missing cost or another currency stops here.
    if (!cost || cost->Type != CurrencyType::Coin) {
        GlobalLogger::LogWarning("Panel_LuckyWheel: the paid spin is not priced in coins; nothing happens");
        return;
    }
    // No coins are taken on this side; SpinRequest reloads the account once the server has
    // answered.
    if (nakamaManager->HasEnoughCoins(cost->Amount)) {
        StartSpin();
        return;
    }
    if (biManager) biManager->GameAnalyticsDesign(kEvent, "Spin_Failed_NoCoin", Category(), std::to_string(Level()));
    // The wheel goes first: its closing brings the main screen back, and only that screen can
    // switch to its shop tab.
    auto* coordinator = ClientCoordinator::Instance();
    Close();
    if (coordinator) {
        // Runs as the coordinator's task and not as the panel's, because the panel has just been
        // closed.
        FireAndForget(coordinator->StartTask([weak = WeakRef(coordinator)] { return LandOnShop(weak); }));
    }
}

// Sends the request and sets the wheel turning in the same step. The button goes off first, so a
// second tap cannot send a second request.
void Panel_LuckyWheel::StartSpin() {
    SetSpinEnabled(false);
    Show(closeButton, true);
    PlayDialogSound("SPIN-BUTTON");
    // The offer is copied now: a set-up that runs before the reply could change luckyWheelType,
    // and the events and the reminder must match the spin that was asked for.
    FireAndForget(StartTask([self = WeakRef(this), offer = luckyWheelType] { return SpinRequest(self, offer); }));
    if (auto* board = wheelBoard.Get()) board->Spin();
    if (auto* effect = particle.Get()) {
        effect->GetGameObject().SetActive(true);
        effect->Play();
    }
    // FadeEffect leaves the colour's alpha at 0; this brings it back to 1, 1.8 s into the spin,
    // unless the screen is closing.
    Tween::DelayedCall(this, kEffectSeconds, [self = WeakRef(this)] {
        if (!self || self->IsCloseCalled) return;
        if (auto* effect = self->particle.Get()) {
            effect->GetGameObject().SetActive(true);
            effect->startColor.a = 1;
        }
    });
}

// Gets the prize and hands it over through selectedLuckyWheelRewardData. It never stops the wheel
// itself; that is up to ResultCheck.
Task<void> Panel_LuckyWheel::SpinRequest(WeakRef<Panel_LuckyWheel> self, LuckyWheelType offer) {
    // Copied before the first wait, so both services can still be used after the panel has gone.
    auto nakama = self->nakamaManager;
    auto bi = self->biManager;
    if (!nakama) co_return;
    StatusTriple result;
    try {
        auto spinning = nakama->LuckyWheelSpin();
        result = co_await std::move(spinning);
    } catch (const std::exception& e) {
        // No prize: the loops run out and say the connection is weak.
        GlobalLogger::LogError(std::string("LuckyWheelSpin failed: ") + e.what());
        co_return;
    }
    if (!self) co_return;
    const std::string level = std::to_string(self->Level());
    if (!result.success) {
        if (bi) bi->GameAnalyticsDesign(kEvent, "Spin_Failed", self->Category(), level);
        try {
            auto reloading = nakama->GetSelfNakamaUserData();
            (void)co_await std::move(reloading);
        } catch (const std::exception& e) {
            GlobalLogger::LogWarning(std::string("Panel_LuckyWheel: the account reload failed: ") + e.what());
        }
        if (!self) co_return;
        self->SetSpinEnabled(true);
        Show(self->closeButton, true);
        co_return;
    }
    LuckyWheelRewardData prize;
    try {
        // The prize comes as text inside the reply's message. If it does not read, no prize is
        // stored and the loops carry on as they do without an answer.
        prize = LuckyWheelJson::ReadRewardDataText(result.message);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("LuckyWheelSpin: the prize does not read: ") + e.what());
        co_return;
    }
    // From here on the next loop check can find the prize. The waits further down serve analytics,
    // the reminder and the account, and do not hold up the landing.
    self->selectedLuckyWheelRewardData = prize;
    if (bi) {
        // The first argument is true for the rewards won and false for the price paid further
        // down.
        for (const auto& reward : prize.Rewards) bi->GameAnalyticsResource(true, reward.Type, reward.Amount, kEvent, true, level);
    }
    const auto wheels = nakama->luckyWheels;
    if (offer == LuckyWheelType::Paid) {
        if (bi) {
            bi->GameAnalyticsDesign(kEvent, "Spin", "Paid", prize.Name);
            if (wheels && wheels->Common && wheels->Common->Cost) {
                bi->GameAnalyticsResource(false, wheels->Common->Cost->Type, wheels->Common->Cost->Amount, kEvent, true, level);
            }
        }
    } else if (self->isOnboarding) {
        // Stays 0 if the list cannot be read, and the event is sent all the same.
        size_t given = 0;
        try {
            auto reading = nakama->GetFreeLuckyWheelOnboarding();
            given = (co_await std::move(reading)).size();
        } catch (const std::exception& e) {
            GlobalLogger::LogWarning(std::string("Panel_LuckyWheel: the onboarding list did not read: ") + e.what());
        }
        // The panel may have gone during the wait above, so the category falls back to the same
        // text as the member's default.
        if (bi) bi->GameAnalyticsDesign(kEvent, "Spin", self ? self->onBoarding : std::string("OnBoarding"), prize.Name, std::to_string(given));
    } else if (bi) {
        bi->GameAnalyticsDesign(kEvent, "Spin", "Free", prize.Name);
    }
    if (!self) co_return;
    // Comes before the account reload, so a slow or failed reload does not cost the player the
    // reminder.
    self->ScheduleReminder(offer);
    try {
        auto reloading = nakama->GetSelfNakamaUserData();
        (void)co_await std::move(reloading);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("Panel_LuckyWheel: the account reload failed: ") + e.what());
    }
}

// A paid spin does not move the free one, so its reminder is due at the known claim time plus the
// duration: a claim at 1000 and a duration of 3600 give 4600. Without a duration or a reminder
// service nothing is registered.
void Panel_LuckyWheel::ScheduleReminder(LuckyWheelType offer) {
    auto nakama = nakamaManager;
    auto reminders = ServiceLocator::TryFind<NotificationManager>();
    if (!nakama || !reminders) return;
    const auto duration = nakama->LuckyWheelDurationSeconds();
    if (!duration) return;
    if (offer == LuckyWheelType::Paid) {
        if (nakama->freeLuckyWheelLastClaimedTime.IsMinValue()) return;
        const auto due = nakama->freeLuckyWheelLastClaimedTime.instant + std::chrono::seconds(*duration);
        reminders->RegisterLuckyWheelNotification(NotificationManager::TimePoint(due));
        return;
    }
    // The free spin was just claimed: the reminder follows the claim the server recorded, read
    // afresh, not the one this screen's set-up saw.
    FireAndForget(StartTask([nakama, reminders, duration = *duration] { return RemindOfFreshClaim(nakama, reminders, duration); }));
}

// Works on the services alone and reads nothing from the panel.
Task<void> Panel_LuckyWheel::RemindOfFreshClaim(std::shared_ptr<NakamaManager> nakama,
                                                std::shared_ptr<NotificationManager> reminders, int64_t duration) {
    int64_t claimed = 0;
    try {
        auto reading = nakama->GetFreeLuckyWheelLastClaimedTime();
        claimed = co_await std::move(reading);
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("Panel_LuckyWheel: the free claim did not read: ") + e.what());
        co_return;
    }
    // Zero means that no claim is recorded; adding the duration to it would give a time just after
    // the start of 1970.
    if (claimed == 0) co_return;
    reminders->RegisterLuckyWheelNotification(
        NotificationManager::TimePoint(std::chrono::seconds(claimed) + std::chrono::seconds(duration)));
}

// Called by the board at the end of a loop. The counter is told whether a prize has arrived and
// decides between turning on, giving up and landing. The code after the switch reads the prize
// without testing it, so a landing verdict must come only when there is one.
void Panel_LuckyWheel::ResultCheck() {
    GlobalLogger::Log("Check Result counter : " + std::to_string(loops.Counter()));
    switch (loops.LoopFinished(selectedLuckyWheelRewardData.has_value())) {
        case LuckyWheelLoopCounter::Verdict::Ignored:
        case LuckyWheelLoopCounter::Verdict::Turn: return;
        case LuckyWheelLoopCounter::Verdict::GiveUp: ShowWeakInternet(); return;
        case LuckyWheelLoopCounter::Verdict::Land: break;
    }
    GlobalLogger::Log(nlohmann::json(lcukyWheelPackageAnchorsDictionary).dump());
    const auto anchor = lcukyWheelPackageAnchorsDictionary.find(selectedLuckyWheelRewardData->Name);
    FadeEffect();
    if (anchor == lcukyWheelPackageAnchorsDictionary.end()) {
        // Nothing on the wheel to land on: the prize is the server's all the same.
        GlobalLogger::LogError("Panel_LuckyWheel: the prize \"" + selectedLuckyWheelRewardData->Name +
                               "\" is not on the wheel; shown without a landing");
        if (auto* board = wheelBoard.Get()) board->FinishDone();
        ShowSpinResult();
        loops.Reset();
        return;
    }
    // The stored value is the anchor's index, which the board takes as the place to stop.
    if (auto* board = wheelBoard.Get()) board->PlayFinish(anchor->second);
    // The prize is shown 3.2 s later, to leave time for the landing, and the loop counter is reset
    // only then, ready for the next spin.
    Tween::DelayedCall(this, kLandingSeconds, [self = WeakRef(this)] {
        if (!self || !self->selectedLuckyWheelRewardData) return;
        GlobalLogger::Log("CheckResult selectedLuckyWheelRewardData " + self->selectedLuckyWheelRewardData->Name);
        self->ShowSpinResult();
        self->loops.Reset();
    });
}

void Panel_LuckyWheel::ShowWeakInternet() {
    GlobalLogger::Log("OnSpinButton spin time is not valid try again in ");
    if (auto* coordinator = ClientCoordinator::Instance()) {
        if (auto* message = coordinator->OpenPopup<Popup_Message>(true)) {
            message->Setup(GameExtensions::ToFixFarsi(kErrorTitle), kWeakInternetMessage);
        }
    }
    FadeEffect();
    SetSpinEnabled(true);
    Show(closeButton, true);
    RemoveShownSegments();
    if (auto* board = wheelBoard.Get()) board->FinishDone();
    // A fresh set-up rather than just another try: the server may have carried out the spin
    // although its answer never came, and then the offer can have changed from free to paid.
    SetupAgain();
}

void Panel_LuckyWheel::FadeEffect() {
    if (!particle) return;
    // Keeps the effect and not the panel, so the fade needs only the particles to be alive.
    Tween::Float(this, 1, 0, kEffectFadeSeconds, [effect = particle](float alpha) {
        if (auto* e = effect.Get()) e->startColor.a = alpha;
    });
}

void Panel_LuckyWheel::ShowSpinResult() {
    if (!selectedLuckyWheelRewardData) return;
    GlobalLogger::Log("SpinLuckyWheelResponse => ShowSpinResult " + selectedLuckyWheelRewardData->Name);
    auto* coordinator = ClientCoordinator::Instance();
    auto* reward = coordinator ? coordinator->OpenPopup<Popup_Reward>(false) : nullptr;
    if (reward) {
        // Runs when the reward popup calls back. The wheel is turned upright before the new
        // set-up, because segments are placed on anchors that turn with it.
        reward->Setup(selectedLuckyWheelRewardData->Rewards, [self = WeakRef(this)] {
            if (!self) return;
            if (auto* rotating = self->wheel.Get()) rotating->SetLocalEulerAngles({});
            // The landing's state would hold the wheel at its angle: back to the still state.
            if (auto* board = self->wheelBoard.Get()) board->Pause();
            self->SetSpinEnabled(true);
            Show(self->closeButton, true);
            self->RemoveShownSegments();
            self->SetupAgain();
            self->selectedLuckyWheelRewardData.reset();
        }, true);
    }
    SetSpinEnabled(true);
}

// The sound plays on every call, but the rest runs once: a second call stops at the flag. Raising
// countdownRun keeps the countdown from starting a set-up on a closing screen.
void Panel_LuckyWheel::Close() {
    PlayDialogSound("BUTTON");
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    ++countdownRun;
    // Moved out of the member before it runs, so nothing is left there to run again if the action
    // leads back to this panel. The base class closes last, after the action.
    if (auto action = std::move(onCloseAction)) {
        onCloseAction = nullptr;
        action();
    }
    Panel::Close();
}

void Panel_LuckyWheel::OnEscapeButton() { Close(); }
