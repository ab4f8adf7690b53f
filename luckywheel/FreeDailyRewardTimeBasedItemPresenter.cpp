/*
 * Runs one reward card in three roles: daily coins, lucky wheel and free gems. Each role has its
 * own setup method, which stores the callback, fills the card and ends in a ready, waiting or
 * locked look. The coins decide at once from a stored time, while the wheel and the gems start
 * coroutines that hold the card weakly and settle the look when the answer arrives. The looks and
 * the countdown share countdownRun: advancing it retires the countdown that was running.
 */
#include "luckywheel/FreeDailyRewardTimeBasedItemPresenter.h"

#include <chrono>
#include <exception>
#include <utility>

#include "economy/AdCountdown.h"
#include "economy/Popup_AdGem.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/platform/NotificationManager.h"
#include "framework/ui/Ui.h"
#include "luckywheel/LuckyWheelButton.h"
#include "luckywheel/LuckyWheelOpener.h"
#include "luckywheel/RewardCountdown.h"
#include "server/NakamaManager.h"

namespace {

constexpr double kGrowSeconds = 0.3;
constexpr float kVisualY = -180;

// A reference that is unset or whose object is gone is skipped, so a template may leave parts out.
void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

// Grows a part to full size after `delay`, as the card's entrance does.
void Grow(const WeakRef<GameObject>& object, double delay, Ease ease = Ease::OutQuad) {
    auto* o = object.Get();
    if (!o) return;
    // The scale drops to zero at once, not when the tween begins, so the part stays unseen through
    // its delay.
    o->SetLocalScale({0, 0, 1});
    Tween::Scale(*o, 1, kGrowSeconds).SetDelay(delay).SetEase(ease);
}

// Gives null for an empty key or when there is no catalogue; callers assign the result as it is.
std::shared_ptr<const Sprite> SpriteOf(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue && !key.empty() ? catalogue->LoadSprite(key) : nullptr;
}

std::shared_ptr<NakamaManager> Nakama() { return ServiceLocator::TryFind<NakamaManager>(); }

}  // namespace

// Shared by the three roles. It rebuilds the picture on each call, so it can run again on a card
// that was already filled.
void FreeDailyRewardTimeBasedItemPresenter::Fill(const FreeDailyReward& entry) {
    if (auto* image = icon.Get()) image->sprite = SpriteOf(entry.icon);
    if (auto* text = title.Get()) text->text = GameExtensions::ToFixFarsi(entry.title);
    if (auto* text = dscreption.Get()) text->text = GameExtensions::ToFixFarsi(entry.descreption);
    if (auto* holder = content.Get()) {
        // Goes from the last child to the first, so the indexes still to visit stay valid even if
        // a destroyed child leaves the list at once. With no children the test fails before the
        // unsigned index is used.
        for (size_t i = holder->ChildCount(); i-- > 0;) {
            if (auto* old = holder->GetChild(i)) old->Destroy();
        }
        Ui(*holder).Child("Visual").Anchor(Ui::kCenter).Size(220, 220).Offset(0, kVisualY).Picture(entry.visual);
    }
    // Starts after 1.2 s and reaches full size at 1.5 s, together with the timer icon that
    // WaitingLook grows.
    Grow(timerBackground, 1.2);
}

// Replaces the tap rather than adding to it, so a card that changes state never runs two handlers.
// An empty function leaves the card with no tap.
void FreeDailyRewardTimeBasedItemPresenter::SetTap(std::function<void()> tap) {
    if (auto* b = button.Get()) {
        b->onClick.RemoveAllListeners();
        if (tap) b->onClick.AddListener(std::move(tap));
    }
}

// Sets the same parts as WaitingLook, each to the opposite state except the wheel message, which
// both hide. A part added to one look needs its counterpart in the other, or it will linger when
// the card switches.
void FreeDailyRewardTimeBasedItemPresenter::ReadyLook(double claimMarkerDelay) {
    look = Look::Ready;
    // Ends a countdown that may still be running from an earlier waiting look.
    ++countdownRun;
    if (auto* bg = BG.Get()) bg->sprite = activeBG;
    if (auto* a = animatorReceive.Get()) a->SetBool("ReceiveTimeBasedItem", true);
    Show(objectRewardClaimed, true);
    Show(endTimerObjectClaimed, true);
    if (auto* t = title.Get()) t->GetGameObject().SetActive(false);
    Show(iconTimer, false);
    if (auto* t = timertext.Get()) t->GetGameObject().SetActive(false);
    Show(pin, false);
    if (auto* m = messageLuckyWheelText.Get()) m->GetGameObject().SetActive(false);
    Grow(objectRewardClaimed, claimMarkerDelay, Ease::OutBack);
}

// Does not advance countdownRun itself: each caller either starts a new countdown next, which does
// so, or advances it directly.
void FreeDailyRewardTimeBasedItemPresenter::WaitingLook(bool wheelCard) {
    look = Look::Waiting;
    if (auto* bg = BG.Get()) bg->sprite = grayBG;
    if (auto* a = animatorReceive.Get()) a->SetBool("ReceiveTimeBasedItem", false);
    Show(objectRewardClaimed, false);
    Show(endTimerObjectClaimed, false);
    if (auto* t = title.Get()) t->GetGameObject().SetActive(true);
    Show(iconTimer, true);
    if (auto* t = timertext.Get()) t->GetGameObject().SetActive(true);
    Show(pin, true);
    if (auto* m = messageLuckyWheelText.Get()) m->GetGameObject().SetActive(false);
    // Without a title this stays an empty reference, which Grow ignores.
    const WeakRef<GameObject> titleObject = title ? WeakRef(&title->GetGameObject()) : WeakRef<GameObject>();
    // On the wheel card the pin grows first, from 0.1 to 0.4 s, and the title follows at 0.45 s;
    // on the other cards both start at 0.4 s.
    Grow(titleObject, wheelCard ? 0.45 : 0.4);
    Grow(pin, wheelCard ? 0.1 : 0.4);
    Grow(iconTimer, 1.2);
}

void FreeDailyRewardTimeBasedItemPresenter::LockedLook() {
    // Has to come first: it marks the card as waiting and shows the timer parts, which the lines
    // below then override.
    WaitingLook(true);
    look = Look::Locked;
    ++countdownRun;
    Show(iconTimer, false);
    if (auto* t = timertext.Get()) t->GetGameObject().SetActive(false);
}

// Starts a count and retires the one before it. If run 3 is active, this call makes the number 4,
// so the test held by run 3 fails and only the new count goes on.
void FreeDailyRewardTimeBasedItemPresenter::StartCountdown(int64_t seconds) {
    const uint64_t run = ++countdownRun;
    // Written here so the card does not show an old time until the countdown first updates it. A
    // negative value, such as -5, shows as zero.
    if (auto* t = timertext.Get()) t->text = AdCountdown::Text(std::chrono::seconds(std::max<int64_t>(seconds, 0)));
    FireAndForget(StartTask([self = WeakRef(this), seconds, run] { return Countdown(self, seconds, run); }));
}

// The count goes on only while the card exists and its run number is still the current one.
Task<void> FreeDailyRewardTimeBasedItemPresenter::Countdown(WeakRef<FreeDailyRewardTimeBasedItemPresenter> self,
                                                              int64_t seconds, uint64_t run) {
    // At zero the card keeps its look until the dialog is opened again.
    auto counting = RewardCountdown::Run(self->timertext, seconds, [self, run] { return self && self->countdownRun == run; });
    (void)co_await std::move(counting);
}

// ---- the daily coins

void FreeDailyRewardTimeBasedItemPresenter::Setup(const FreeDailyReward& entry, std::function<void()> onClaim) {
    // The claim time decides the card: with next at 1000 and now at 940 it waits and counts down
    // 60 seconds, while at 1001 it is ready and a tap runs onClaim.
    Fill(entry);
    if (auto* bg = BG.Get()) bg->sprite = activeBG;
    Show(objectRewardClaimed, true);
    Show(endTimerObjectClaimed, true);
    if (auto* t = title.Get()) t->GetGameObject().SetActive(false);
    Show(iconTimer, false);
    if (auto* t = timertext.Get()) t->GetGameObject().SetActive(false);
    action = std::move(onClaim);
    auto nakama = Nakama();
    // With no manager the time is 0, which lies before now, so the card takes the ready look.
    const int64_t next = nakama ? nakama->DailyRewardNextTimeUnix : 0;
    const int64_t now = DateTime::UtcNow().ToUnixSeconds();
    auto self = WeakRef(this);
    if (next < now) {
        ReadyLook(0.2);
        SetTap([self] {
            if (!self) return;
            PlayDialogSound("BUTTON");
            if (auto* b = self->button.Get()) b->SetInteractable(true);
            if (self->action) self->action();
        });
    } else if (next > now) {
        WaitingLook(false);
        // While the coins are not due, a tap opens the ad dialog set up for daily coins instead of
        // running the claim callback.
        SetTap([self] {
            if (!self) return;
            PlayDialogSound("BUTTON");
            if (auto* coordinator = ClientCoordinator::Instance()) {
                if (auto* ad = coordinator->OpenPopup<Popup_AdGem>(true)) ad->SetupDailyCoin({});
            }
            if (auto* b = self->button.Get()) b->SetInteractable(true);
        });
        StartCountdown(next - now);
    } else {
        SetTap({});
    }
}

// Holds the card in a neutral state, dots for the time and no tap, until a setup method is called
// again.
void FreeDailyRewardTimeBasedItemPresenter::ShowPending() {
    WaitingLook(false);
    look = Look::Pending;
    // Without this a running countdown could write over the dots.
    ++countdownRun;
    if (auto* t = timertext.Get()) t->text = "...";
    SetTap({});
}

// ---- the lucky wheel

void FreeDailyRewardTimeBasedItemPresenter::LuckyWheelSetup(const FreeDailyReward& entry, std::function<void()> onTap) {
    Fill(entry);
    action = std::move(onTap);
    if (auto* bg = BG.Get()) bg->sprite = grayBG;
    Show(iconTimer, false);
    if (auto* t = timertext.Get()) t->GetGameObject().SetActive(false);
    Show(pin, true);
    if (auto* b = button.Get()) b->SetInteractable(true);
    SetTap([self = WeakRef(this)] {
        if (!self) return;
        PlayDialogSound("BUTTON");
        GlobalLogger::Log("OpenLucky");
        self->OpenPanelLuckyWheel();
    });
    // A first look from the player's level alone, so the card is not blank while the answer is
    // awaited. It also stays if the player is offline or the check fails.
    if (LuckyWheelOpener::PlayerLevel() < LuckyWheelButton::kOpensAtLevel) {
        GlobalLogger::Log("Level < 4");
        LockedLook();
    } else {
        ReadyLook(0.1);
    }
    if (!LuckyWheelOpener::IsOnline()) return;
    FireAndForget(StartTask([self = WeakRef(this)] { return LuckyWheelCheck(self); }));
}

// Replaces the first look once eligibility is known. The level is tested before the answer, so a
// player below the opening level sees the lock even when a free spin is due.
Task<void> FreeDailyRewardTimeBasedItemPresenter::LuckyWheelCheck(WeakRef<FreeDailyRewardTimeBasedItemPresenter> self) {
    auto nakama = Nakama();
    if (!nakama) co_return;
    bool eligible = false;
    try {
        auto asking = nakama->IsFreeLuckyWheelEligible();
        eligible = co_await std::move(asking);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("the wheel card's check failed: ") + e.what());
        co_return;
    }
    // The dialog may have closed during the await, taking the card with it.
    if (!self) co_return;
    if (LuckyWheelOpener::PlayerLevel() < LuckyWheelButton::kOpensAtLevel) {
        self->LockedLook();
        // Must follow LockedLook, which hides this message by way of WaitingLook.
        if (auto* m = self->messageLuckyWheelText.Get()) {
            m->text = GameExtensions::ToFixFarsi(LuckyWheelButton::kLevelMessage);
            m->GetGameObject().SetActive(true);
            Grow(WeakRef(&m->GetGameObject()), 1.2);
        }
        Show(self->timerBackground, false);
        // LockedLook left the pin showing, but here the message takes over from it.
        Show(self->pin, false);
        co_return;
    }
    if (eligible) {
        self->ReadyLook(0.1);
        co_return;
    }
    self->WaitingLook(true);
    const auto remaining = nakama->GetFreeRemainingTime();
    if (!remaining) {
        // No cool-down is known: nothing to count down to.
        self->StartCountdown(0);
        co_return;
    }
    // A last claim time at its minimum value gives no moment to count from, so no reminder is set.
    // Otherwise it falls due one full wheel duration after the claim: claimed at 1000 with a
    // duration of 3600, it is due at 4600.
    if (auto reminders = ServiceLocator::TryFind<NotificationManager>(); reminders && !nakama->freeLuckyWheelLastClaimedTime.IsMinValue()) {
        const auto due = nakama->freeLuckyWheelLastClaimedTime.instant + std::chrono::seconds(*nakama->LuckyWheelDurationSeconds());
        reminders->RegisterLuckyWheelNotification(NotificationManager::TimePoint(due));
    }
    self->StartCountdown(remaining->count());
}

void FreeDailyRewardTimeBasedItemPresenter::OpenPanelLuckyWheel() {
    // Opening the wheel closes every dialog, this one with it.
    LuckyWheelOpener::Open({});
}

// ---- the free gems

void FreeDailyRewardTimeBasedItemPresenter::AdGemSetup(const FreeDailyReward& entry, std::function<void()> onTap) {
    // Only the icon and texts are set now; the picture and the tap wait for the first check to
    // finish.
    if (auto* image = icon.Get()) image->sprite = SpriteOf(entry.icon);
    if (auto* text = title.Get()) text->text = GameExtensions::ToFixFarsi(entry.title);
    if (auto* text = dscreption.Get()) text->text = GameExtensions::ToFixFarsi(entry.descreption);
    action = std::move(onTap);
    // The entry is copied because the coroutine can outlive the caller's reference. Whether a
    // callback was given is also fixed here and later picks the kind of tap.
    FireAndForget(StartTask([self = WeakRef(this), entry, withAction = static_cast<bool>(action)] {
        return AdGemFirstCheck(self, entry, withAction);
    }));
}

// Waits for one eligibility request to finish before filling the card, then hands over to
// AdGemCheck, which asks again and uses the answer. With no manager the card is filled straight
// away.
Task<void> FreeDailyRewardTimeBasedItemPresenter::AdGemFirstCheck(WeakRef<FreeDailyRewardTimeBasedItemPresenter> self,
                                                                  FreeDailyReward entry, bool withAction) {
    if (auto nakama = Nakama()) {
        try {
            auto asking = nakama->IsFreeADEligible();
            (void)co_await std::move(asking);
        } catch (const std::exception& e) {
            GlobalLogger::LogError(std::string("the free-gem card's check failed: ") + e.what());
            co_return;
        }
    }
    if (!self) co_return;
    self->Fill(entry);
    auto checking = AdGemCheck(self, withAction);
    co_await std::move(checking);
}

// Expects a live card, since it uses self before its first await; AdGemFirstCheck tests that just
// before the call. The tap is bound ahead of the online check, so it is in place whatever the
// answer.
Task<void> FreeDailyRewardTimeBasedItemPresenter::AdGemCheck(WeakRef<FreeDailyRewardTimeBasedItemPresenter> self, bool withAction) {
    if (withAction) {
        self->SetTap([self] {
            if (!self) return;
            PlayDialogSound("button");
            if (auto* b = self->button.Get()) b->SetInteractable(true);
            if (self->action) self->action();
        });
    } else {
        self->SetTap([self] {
            if (self) self->openadpopup();
        });
    }
    if (!LuckyWheelOpener::IsOnline()) co_return;
    auto nakama = Nakama();
    if (!nakama) co_return;
    std::pair<bool, std::chrono::duration<double>> answer;
    try {
        auto asking = nakama->IsFreeADEligible();
        answer = co_await std::move(asking);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("the free-gem card's check failed: ") + e.what());
        co_return;
    }
    if (!self) co_return;
    if (answer.first) {
        GlobalLogger::Log("Active");
        self->ReadyLook(0.1);
        co_return;
    }
    GlobalLogger::Log("noActive");
    self->WaitingLook(false);
    // The cast drops the fraction, so 59.9 seconds starts the count at 59.
    self->StartCountdown(static_cast<int64_t>(answer.second.count()));
}

// The gem card's tap when no callback was given. The connection is tested again here because it
// may have dropped since the card was set up.
void FreeDailyRewardTimeBasedItemPresenter::openadpopup() {
    if (!LuckyWheelOpener::IsOnline()) return;
    if (auto* coordinator = ClientCoordinator::Instance()) {
        if (auto* ad = coordinator->OpenPopup<Popup_AdGem>(false)) ad->SetupGem({});
    }
}
