/*
 * Lays a home-screen button out again whenever it is enabled and whenever its countdown ends.
 * Setup settles the locked and offline cases at once and otherwise starts Join, which refreshes
 * the player's state through the manager and hands over to UpdateUI to choose the look, the tap
 * action, the timer and the reminder. The last two steps are coroutines that hold the button
 * weakly, because it can be destroyed while they wait. What must outlast the button, such as which
 * popups were already shown, is kept on the manager.
 */
#include "tournament/CashRewardButton.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/platform/NotificationManager.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/RedDot.h"
#include "framework/ui/UiAnimators.h"
#include "server/NakamaManager.h"
#include "tournament/CashRewardClock.h"
#include "tournament/CashRewardViews.h"
#include "tournament/Panel_CashReward.h"
#include "tournament/Popup_CashRewardIntroduction.h"
#include "tournament/Popup_CashRewardUpcoming.h"
#include "tournament/Popup_CashRewardWinner.h"

namespace {

// A missing coordinator counts as offline.
bool IsOnline() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->clientState == PemtarClientState::Online;
}

}  // namespace

void CashRewardButton::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

void CashRewardButton::OnEnabled() {
    Setup();
    CheckPhoneNumberRequest();
}

// Leaves the button with exactly one tap action. Layouts repeat on the same button, so without the
// removal one tap would also run the actions of earlier layouts.
template <typename F>
void CashRewardButton::OnlyListener(F&& listener) {
    if (auto* b = button.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::forward<F>(listener));
    }
}

// Changes the look only. An inactive button keeps its listener, so a tap can still explain why the
// tournament is closed.
void CashRewardButton::SetActiveLook(bool active) {
    if (auto* a = animator.Get()) a->SetBool("Active", active);
}

void CashRewardButton::ShowMessage(const char* message, bool overDialogs) {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* note = coordinator ? coordinator->OpenPopup<Popup_SmoothMessage>(overDialogs) : nullptr) note->Setup(message);
}

void CashRewardButton::Setup() {
    // Looks again in case the manager was not registered yet when the button was created.
    if (!nakamaManager) nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    const auto* user = nakamaManager ? nakamaManager->selfNakamaUserData.get() : nullptr;
    // A player whose data is not there yet is treated as locked too. Past this check both the
    // manager and the user are known to exist, which Join relies on.
    if (!user || user->Level < kLevel) {
        // Locked by this fixed level, whatever the progression table says; nothing is asked of
        // the server.
        OnlyListener([self = WeakRef(this)] {
            if (self) self->ShowMessage(kLevelMessage, true);
        });
        ++layouts;
        return;
    }
    if (!IsOnline()) {
        // Offline nothing is sent: the answer could only be the unavailable tournament.
        ShowUnavailable();
        return;
    }
    // The task gets a weak reference instead of `this`, since the join can outlast the button.
    FireAndForget(StartTask([self = WeakRef(this)] { return Join(self); }));
}

void CashRewardButton::ShowUnavailable() {
    ++layouts;
    SetActiveLook(false);
    OnlyListener([self = WeakRef(this)] {
        if (self) self->ShowMessage(kUnavailableMessage, true);
    });
}

// Expects a live button with a manager, as Setup guarantees. The manager is copied into a local
// shared pointer so it stays reachable after the wait even if the button is gone.
Task<void> CashRewardButton::Join(WeakRef<CashRewardButton> self) {
    auto nakama = self->nakamaManager;
    try {
        auto joining = nakama->JoinCashRewardTournament();
        co_await std::move(joining);
    } catch (const std::exception& error) {
        // The button keeps its last layout.
        GlobalLogger::LogError(std::string("CashRewardButton : the join failed: ") + error.what());
        co_return;
    }
    // From here on the button may no longer exist, so this test must come before the first use of
    // a member.
    if (!self) co_return;
    // The connection is tested a second time because it can drop during the join. Missing data and
    // an inactive tournament both end in the unavailable layout.
    if (IsOnline() && nakama->PalyerCashRewardData && nakama->PalyerCashRewardData->IsActive) {
        auto updating = UpdateUI(self);
        co_await std::move(updating);
        co_return;
    }
    self->ShowUnavailable();
}

// Reads the manager's player data without a null test, so it may run only after Join has found
// that data present. The button works on its own copy from then on.
Task<void> CashRewardButton::UpdateUI(WeakRef<CashRewardButton> self) {
    auto nakama = self->nakamaManager;
    self->PalyerCashRewardData = *nakama->PalyerCashRewardData;
    const int64_t start = self->PalyerCashRewardData.TournamentStartDate;
    const int64_t end = self->PalyerCashRewardData.TournamentEndDate;
    const int64_t nowMs = CashRewardUnixNow() * 1000;
    // Both sides are in milliseconds and the tolerance is five minutes either way. A large gap may
    // only mean that the stored server time is old, so a new one is requested before the phone's
    // clock is blamed. With a stored time 400000 ms behind, the server is asked; if the gap is
    // then 2000 ms, the layout goes on as usual.
    if (std::llabs(nakama->ServerTime.first - nowMs) > kClockToleranceMs) {
        try {
            auto reading = nakama->GetServerTime();
            (void)co_await std::move(reading);
        } catch (const std::exception& error) {
            // A failed reading is logged and not treated as an answer of its own: the test below
            // decides with whatever server time the manager holds.
            GlobalLogger::LogError(std::string("CashRewardButton : the server time could not be read: ") + error.what());
        }
        if (!self) co_return;
        if (std::llabs(nakama->ServerTime.first - nowMs) > kClockToleranceMs) {
            CashRewardViews::SetText(self->timerText, "");
            self->ShowTimerBadge(false);
            // Without this stop, a count from an earlier layout would go on writing into the label
            // just emptied and would later run Setup.
            self->countdown.Stop();
            self->SetActiveLook(false);
            self->OnlyListener([self] {
                if (self) self->ShowMessage(kClockMessage, false);
            });
            ++self->layouts;
            co_return;
        }
    }
    // The clock is read again, now in seconds, because the request above may have taken time. The
    // start belongs to the running span and the end does not: with start 1000 and end 2000, t =
    // 999 is upcoming with 1 second left, t = 1000 is running with 1000 left, and t = 2000 is
    // finished.
    const int64_t t = CashRewardUnixNow();
    ++self->layouts;
    if (t < start) {
        self->currentState = 0;
        self->SetActiveLook(true);
        self->OnlyListener([self, start] {
            if (!self) return;
            PlayDialogSound("BUTTON");
            auto* coordinator = ClientCoordinator::Instance();
            if (auto* notice = coordinator ? coordinator->OpenPopup<Popup_CashRewardUpcoming>(false) : nullptr) {
                // The time left is worked out at the tap, not at the layout, so the popup does not
                // begin with an outdated span.
                notice->Setup(start - CashRewardUnixNow());
            }
        });
        CashRewardViews::Show(self->notificationIcon, false);
        self->StartTimer(start - t);
        self->Remind(kStartTitle, kStartText, start);
    } else if (t < end) {
        self->currentState = 1;
        self->SetActiveLook(true);
        self->OnlyListener([self] {
            if (!self) return;
            PlayDialogSound("BUTTON");
            if (auto* coordinator = ClientCoordinator::Instance()) {
                if (auto* screen = coordinator->OpenPanel<Panel_CashReward>(false)) {
                    FireAndForget(screen->StartTask([screen] { return screen->Setup(); }));
                }
            }
            // Opening the panel runs other code, so the button is tested once more before its dot
            // is hidden.
            if (self) CashRewardViews::Show(self->notificationIcon, false);
        });
        self->StartTimer(end - t);
        if (!nakama->IsPopupCashRewardIntroductionShown) {
            // Set before the popup opens and kept on the manager, so neither a later layout nor a
            // rebuilt button opens it again.
            nakama->IsPopupCashRewardIntroductionShown = true;
            auto* coordinator = ClientCoordinator::Instance();
            if (auto* notice = coordinator ? coordinator->OpenPopup<Popup_CashRewardIntroduction>(true) : nullptr) {
                notice->Setup(false);
            }
        }
        // One completed quest is enough to light the dot.
        bool waiting = false;
        for (const auto& quest : self->PalyerCashRewardData.Quests) waiting = waiting || quest.IsCompleted;
        // The dot is hidden by a tap on the button and shown again by a layout that finds a quest
        // waiting.
        if (waiting) CashRewardViews::Show(self->notificationIcon, true);
        // One day before the end: an end of 1000000 gives 913600. When less than a day is left
        // that moment has passed, and Remind drops it.
        self->Remind(kEndTitle, kEndText, end - kDaySeconds);
    } else {
        self->currentState = 2;
        // A count still running would overwrite the finished text set below.
        self->countdown.Stop();
        self->SetActiveLook(false);
        self->OnlyListener([] {
            PlayDialogSound("BUTTON");
            auto* coordinator = ClientCoordinator::Instance();
            if (auto* notice = coordinator ? coordinator->OpenPopup<Popup_CashRewardIntroduction>(true) : nullptr) {
                notice->Setup(true);
            }
        });
        CashRewardViews::Show(self->notificationIcon, false);
        CashRewardViews::SetText(self->timerText, GameExtensions::ToFixFarsi(kFinishedText));
        self->ShowTimerBadge(true);
    }
}

void CashRewardButton::Remind(const char* title, const char* text, int64_t unixSeconds) {
    // A moment already gone on the phone's clock is not scheduled.
    if (unixSeconds <= CashRewardUnixNow()) return;
    auto reminders = ServiceLocator::TryFind<NotificationManager>();
    if (!reminders) return;
    reminders->RegisterNotification(title, text, std::chrono::system_clock::time_point{std::chrono::seconds{unixSeconds}},
                                    kReminderKey);
}

// Finds the badge as the direct parent of the timer text, the nesting Build creates. Putting
// another object between the two would make this switch that object instead.
void CashRewardButton::ShowTimerBadge(bool shown) {
    auto* text = timerText.Get();
    if (auto* badge = text ? text->GetGameObject().Parent() : nullptr) badge->SetActive(shown);
}

// Both callers pass at least 1 second, because they compare the clock with the boundary first. A
// span of zero would end without a second's delay and send the button straight back into Setup.
// When the count ends, Setup joins again, and this is how an upcoming button becomes a running one
// and then a finished one.
void CashRewardButton::StartTimer(int64_t seconds) {
    ShowTimerBadge(true);
    auto self = WeakRef(this);
    countdown.Start(*this, seconds, timerText, [self] {
        if (self) self->Setup();
    });
}

// Runs apart from Setup and asks the server nothing: it looks for the player's id among the
// requests the manager already holds, whatever the level or connection. The mark is set before the
// dialog opens, so the next enabling does not open a second one.
void CashRewardButton::CheckPhoneNumberRequest() {
    auto nakama = nakamaManager ? nakamaManager : ServiceLocator::TryFind<NakamaManager>();
    if (!nakama || nakama->IsPopupCashRewardWinnerShown) return;
    if (!nakama->PhoneNumberRequests.count(nakama->NakamaUserId)) return;
    nakama->IsPopupCashRewardWinnerShown = true;
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_CashRewardWinner>(true) : nullptr) dialog->Setup();
}

CashRewardButton& CashRewardButton::Build(Ui parent, std::string name, float side) {
    auto& kit = GameButton::BuildIcon(parent, std::move(name), "CRC", side);
    Ui ui(kit.GetGameObject());
    // Built hidden and shown once whole, so its first enabling sees every part.
    ui.Object().SetActive(false);
    auto& widget = ui.Add<CashRewardButton>();
    auto& animator = ui.Add<Animator>();
    animator.controller = UiAnimators::Controller("CashRewardButton");
    widget.animator = WeakRef(&animator);
    widget.button = kit.button;
    Ui dim = ui.Child("Dim").Stretch();
    auto& shade = dim.Fill("navyDeep", "pill");
    shade.color.a = 0.45f;
    // Lets taps through to the button underneath the shade.
    shade.raycastTarget = false;
    // Narrow enough to stay on screen beside the screen's edge; the countdown's eleven characters fit.
    Ui badge = ui.Child("Badge").Anchor(Ui::kBottom).Size(176, 56).Offset(0, -32);
    badge.Fill("navyDeep", "pill");
    auto& timer = badge.Child("TimerText").Stretch().Label("", "ButtonSmall", TextAnchor::MiddleCenter);
    timer.wrap = false;
    timer.fontSize = 30;
    widget.timerText = WeakRef(&timer);
    badge.Object().SetActive(false);  // shown with a countdown or the end
    auto& dot = RedDot::Build(ui);
    dot.SetCount(-1);
    dot.GetGameObject().SetActive(false);
    widget.notificationIcon = WeakRef(&dot.GetGameObject());
    ui.Object().SetActive(true);
    return widget;
}
