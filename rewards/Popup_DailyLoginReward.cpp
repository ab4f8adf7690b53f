/*
 * Fills, animates and claims from the daily login dialog. Setup keeps the records, paints both
 * tracks and lets ShowControls pick the one control to show; a press then goes through ClaimReward
 * to ClaimAsync, which awaits the server, clears the claimed flag and repaints. The records object
 * is shared with the caller, so a cleared flag is seen by its other holders too. The table is
 * looked up through the manager at each repaint, which is how one that arrives late gets shown.
 * Both coroutines hold the dialog weakly and check it again after their await.
 */
#include "rewards/Popup_DailyLoginReward.h"

#include <chrono>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/NotificationManager.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "rewards/DailyLoginRewardClaims.h"
#include "rewards/DailyLoginRewardPresenter.h"
#include "rewards/DaysActiveRewardPresenter.h"
#include "server/NakamaManager.h"

namespace {

constexpr double kPopSeconds = 0.5;
constexpr double kBarSeconds = 0.7;
constexpr double kListStep = 0.2;

// Each object grows in after the one before, from `start`; the time the last one is done.
double PopIn(const std::vector<WeakRef<GameObject>>& objects, double start) {
    // An empty list, or one whose objects are all gone, returns `start` unchanged, so the caller
    // can take the maximum over several lists without a special case.
    double end = start;
    for (size_t i = 0; i < objects.size(); ++i) {
        auto* object = objects[i].Get();
        if (!object) continue;
        // The delay follows the index, so a missing object leaves its gap and the others keep
        // their times. Seven cards from 1.0 s: the last waits 1.0 + 6 * 0.2 = 2.2 s and is done at
        // 2.7 s.
        const double delay = start + kListStep * static_cast<double>(i);
        Tween::Scale(*object, 1.0f, kPopSeconds).SetEase(Ease::OutBack).SetDelay(delay);
        end = delay + kPopSeconds;
    }
    return end;
}

void SetScale(const WeakRef<GameObject>& object, float scale) {
    if (auto* o = object.Get()) o->SetLocalScale({scale, scale, scale});
}

}  // namespace

void Popup_DailyLoginReward::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"closeButton", closeButton.Get() != nullptr},
                                     {"claimButton", claimButton.Get() != nullptr},
                                     {"daysActiveSlider", daysActiveSlider.Get() != nullptr},
                                     {"dailyLoginRewardPresenters", dailyLoginRewardPresenters.size() == kCardCount},
                                     {"daysActiveRewardPresenters", daysActiveRewardPresenters.size() == kChestCount},
                                     {"progressBar", progressBar.Get() != nullptr},
                                     {"checkMark", checkMark.Get() != nullptr},
                                     {"progressBarFill", progressBarFill.Get() != nullptr}});
#endif
    biManager = ServiceLocator::TryFind<BIManager>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
}

const DailyLoginRewardData& Popup_DailyLoginReward::Table() const {
    // The static empty table gives the returned reference something lasting to point at. An empty
    // result does not tell "none held" from "holds nothing", so callers that care test the
    // manager's pointer themselves.
    static const DailyLoginRewardData kNone;
    return nakamaManager && nakamaManager->dailyLoginRewardData ? *nakamaManager->dailyLoginRewardData : kNone;
}

void Popup_DailyLoginReward::Setup(std::shared_ptr<DailyLoginRewardRecords> records, bool forceToClaim) {
    // Everything the entrance will grow is shrunk to nothing now, because PlayEntrance only runs
    // half a second later and the full-size objects would show until then.
    SetScale(checkMark, 0);
    for (const auto* list : {&itemsList, &chestsList, &daysActiveRewardsList}) {
        for (const auto& object : *list) SetScale(object, 0);
    }
    Tween::DelayedCall(this, kEntranceDelaySeconds, [self = WeakRef(this)] {
        if (self) self->PlayEntrance();
    });
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    // Must come before SetupDaysActiveRewards: that method only switches effects on, so the off
    // state is set here.
    for (auto& effect : particles) {
        if (auto* p = effect.Get()) p->GetGameObject().SetActive(false);
    }
    dailyLoginRewardRecords = std::move(records);
    forced = forceToClaim;
    SetupDailyLoginRewards();
    SetupDaysActiveRewards();
    if (biManager) biManager->GameAnalyticsDesign("Daily login", "Show");
    ShowControls();
    // Opened before the login's fetch brought the table (or after it failed): ask once more.
    if (nakamaManager && !nakamaManager->dailyLoginRewardData && !tableAsked) {
        // Set before the task starts and not cleared on failure, so a second Setup on this dialog
        // does not ask again.
        tableAsked = true;
        FireAndForget(StartTask([self = WeakRef(this)] { return FetchTable(self); }));
    }
}

Task<void> Popup_DailyLoginReward::FetchTable(WeakRef<Popup_DailyLoginReward> self) {
    // The dialog is used unchecked up to the await, so the task must start while it is alive, as
    // it does from Setup.
    auto nakama = self->nakamaManager;
    auto fetching = nakama->GetDailyLoginRewardConfig();
    // The request is already made; this coroutine drops its own hold on the manager so as not to
    // keep it alive while it waits.
    nakama.reset();
    try {
        co_await std::move(fetching);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("Popup_DailyLoginReward: no daily login reward table: ") + e.what());
    }
    if (!self) co_return;
    // Reached after a failure as well. The table is then still missing, so the repaint works from
    // the empty one and ShowControls keeps the close control.
    self->SetupDailyLoginRewards();
    self->SetupDaysActiveRewards();
    self->ShowControls();
}

void Popup_DailyLoginReward::ShowControls() {
    const bool held = dailyLoginRewardRecords && nakamaManager && nakamaManager->dailyLoginRewardData;
    // Exactly one of the two controls is on. A forced dialog opened without a table starts with
    // the close control and swaps to the claim control once FetchTable has brought one, unless a
    // claim call has failed by then.
    const bool claimShown = forced && held && !failed;
    if (auto* claim = claimButton.Get()) claim->SetActive(claimShown);
    if (auto* close = closeButton.Get()) close->SetActive(!claimShown);
}

void Popup_DailyLoginReward::PlayEntrance() {
    if (auto* check = checkMark.Get()) {
        check->SetActive(true);
        Tween::Scale(*check, 1.0f, kBarSeconds).SetEase(Ease::OutBack);
    }
    if (auto* bar = progressBar.Get()) Tween::ScaleAxis(*bar, Axis::X, 1, kBarSeconds);
    // The fill waits for the slowest group. With four labels, four chests and seven cards they end
    // at 1.15, 1.3 and 2.7 s, so the fill appears 2.7 s into the entrance, 3.2 s after Setup.
    double end = kBarSeconds;
    end = std::max(end, PopIn(daysActiveRewardsList, 0.05));
    end = std::max(end, PopIn(chestsList, 0.2));
    end = std::max(end, PopIn(itemsList, 1.0));
    Tween::DelayedCall(this, end, [fill = progressBarFill] {
        if (auto* f = fill.Get()) f->SetActive(true);
    });
}

void Popup_DailyLoginReward::SetupDailyLoginRewards() {
    const auto& table = Table();
    const bool held = nakamaManager && nakamaManager->dailyLoginRewardData;
    // Days count from 1, so a track of 0 matches no card and leaves all of them neither active nor
    // claimed.
    const int32_t track = dailyLoginRewardRecords ? dailyLoginRewardRecords->LoginStreakRewardTrack : 0;
    const bool eligible = held && dailyLoginRewardRecords && dailyLoginRewardRecords->EligibleLoginStreak;
    for (size_t k = 0; k < dailyLoginRewardPresenters.size(); ++k) {
        auto* card = dailyLoginRewardPresenters[k].Get();
        if (!card) continue;
        const int32_t day = static_cast<int32_t>(k) + 1;
        // With a table, track 3 and the day still eligible, cards 1 and 2 are claimed, 3 is active
        // and 4 to 7 are plain. Once the claim clears the flag, the same track makes card 3
        // claimed.
        const bool isActive = day == track && eligible;
        const bool isClaimed = !isActive && day <= track;
        card->Setup(day, table.StreakRewardsOf(day), isActive, isClaimed);
    }
}

void Popup_DailyLoginReward::SetupDaysActiveRewards() {
    const int32_t track = dailyLoginRewardRecords ? dailyLoginRewardRecords->DaysActiveRewardTrack : 0;
    const bool held = nakamaManager && nakamaManager->dailyLoginRewardData;
    const bool eligible = held && dailyLoginRewardRecords && dailyLoginRewardRecords->EligibleDaysActive;
    if (auto* slider = daysActiveSlider.Get()) {
        // Starts from the value now shown, so a repaint with an unchanged track does not run the
        // bar again from zero.
        Tween::Float(slider, slider->Value(), static_cast<float>(track), kSliderSeconds,
                     [ref = WeakRef(slider)](float value) {
                         if (ref) ref->SetValue(value);
                     })
            .SetEase(Ease::OutQuad);
    }
    bool sparkle = false;
    const auto& milestones = Table().DailyLoginMilestoneRewards;
    // Chests the table has no milestone for stay hidden.
    for (size_t k = milestones.size(); k < daysActiveRewardPresenters.size(); ++k) {
        if (auto* chest = daysActiveRewardPresenters[k].Get()) chest->GetGameObject().SetActive(false);
    }
    // A table with more milestones than chests shows the first ones.
    for (size_t k = 0; k < milestones.size() && k < daysActiveRewardPresenters.size(); ++k) {
        auto* chest = daysActiveRewardPresenters[k].Get();
        if (!chest) continue;
        const int32_t milestone = milestones[k].first;
        // Needed because an earlier pass without a table hid every chest; a table fetched later
        // brings them back here.
        chest->GetGameObject().SetActive(true);
        if (auto* label = chest->_textObj.Get()) {
            if (auto* text = label->GetComponent<Text>()) text->text = GameExtensions::ToFixFarsi(std::to_string(milestone)) + " روز";
        }
        // Only landing exactly on a milestone makes it claimable. With milestones 7 and 14, for
        // example, track 10 shows 7 as claimed and 14 as still ahead, while an eligible track 14
        // opens the second chest.
        if (milestone == track && eligible) {
            chest->Setup(true, false);
            sparkle = true;
        } else {
            chest->Setup(false, milestone <= track);
        }
    }
    if (!sparkle) return;
    // One claimable milestone starts all the effects in the list, not just that chest's own.
    for (auto& effect : particles) {
        if (auto* p = effect.Get()) {
            p->GetGameObject().SetActive(true);
            p->Play();
        }
    }
}

void Popup_DailyLoginReward::ClaimReward() {
    if (claiming) return;  // one claim at a time: a second press waits for the first's answer
    if (!dailyLoginRewardRecords) {
        Close();
        return;
    }
    // The streak goes first, and ClaimAsync relies on it: after a streak claim it keeps the dialog
    // open only if the milestone flag is still set, for the next press to take.
    if (dailyLoginRewardRecords->EligibleLoginStreak) {
        FireAndForget(StartTask([self = WeakRef(this)] { return ClaimAsync(self, Claim::LoginStreak); }));
    } else if (dailyLoginRewardRecords->EligibleDaysActive) {
        FireAndForget(StartTask([self = WeakRef(this)] { return ClaimAsync(self, Claim::DaysActive); }));
    } else {
        Close();
    }
}

Task<void> Popup_DailyLoginReward::ClaimAsync(WeakRef<Popup_DailyLoginReward> self, Claim kind) {
    // Strong copies, since both are used after the await, when the dialog's own members may no
    // longer be there to read.
    auto nakama = self->nakamaManager;
    auto records = self->dailyLoginRewardRecords;
    if (!nakama || !records) co_return;
    const bool streak = kind == Claim::LoginStreak;
    // Raised before the call goes out and lowered as soon as it returns or throws, so ClaimReward
    // lets no second claim start in between.
    self->claiming = true;
    auto claiming = nakama->ClaimDailyLoginReward(streak ? "login_streak" : "days_active");
    StatusTriple result;
    bool called = false;
    try {
        result = co_await std::move(claiming);
        called = true;
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("ClaimDailyLoginReward failed: ") + e.what());
    }
    if (!self) co_return;
    self->claiming = false;
    // A thrown call and a refused claim part ways here: the first keeps the dialog open with its
    // close control, the second goes on below and closes it.
    if (!called) {
        // Nothing was granted that the player can see: leave them the way out.
        self->failed = true;
        self->ShowControls();
        co_return;
    }
    GlobalLogger::Log(DailyLoginRewardClaims::StatusLine(streak ? "ClaimDailyLoginReward" : "ClaimDaysActiveReward",
                                                         result));
    // Looked up after the await, so it is the table held now. The rewards are copied out of it
    // below, as they are handed on to the reveal.
    const auto& table = self->Table();
    if (streak) {
        if (result.success) {
            auto rewards = table.StreakRewardsOf(records->LoginStreakRewardTrack);
            // Cleared before the repaint below, which reads this flag to turn the day's card from
            // active to claimed.
            records->EligibleLoginStreak = false;
            nakama->dailyLoginRewardRecords = records;
            if (auto reminders = ServiceLocator::TryFind<NotificationManager>()) {
                reminders->RegisterDailyLoginRewardNotification(std::chrono::system_clock::now() + std::chrono::hours(24));
            }
            DailyLoginRewardClaims::SendAnalytics(self->biManager.get(), nakama.get(),
                                                  "LoginStreak_" + std::to_string(records->LoginStreakRewardTrack), rewards);
            self->SetupDailyLoginRewards();
            // With a milestone still to claim the dialog stays open behind the reveal; otherwise
            // it closes before the reveal opens.
            if (!records->EligibleDaysActive) self->Close();
            DailyLoginRewardClaims::OpenReward(std::move(rewards), {});
        } else {
            self->Close();
        }
        self->SetupDailyLoginRewards();
        co_return;
    }
    if (result.success) {
        auto rewards = table.MilestoneRewardsOf(records->DaysActiveRewardTrack);
        records->EligibleDaysActive = false;
        nakama->dailyLoginRewardRecords = records;
        DailyLoginRewardClaims::SendAnalytics(self->biManager.get(), nakama.get(),
                                              "DaysActive_" + std::to_string(records->DaysActiveRewardTrack), rewards);
        // Here closing is left to the callback, where the streak path passes an empty one. The
        // dialog is held weakly because it may be gone by the time the callback runs.
        DailyLoginRewardClaims::OpenReward(std::move(rewards), [self] {
            if (!self) return;
            self->SetupDaysActiveRewards();
            self->Close();
        });
    } else {
        self->Close();
    }
    self->SetupDaysActiveRewards();
}

void Popup_DailyLoginReward::Close() {
    // Several paths can end here, such as a press on the close control followed by the reveal's
    // callback; the flag lets the base class close only once.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    Popup::Close();
}
