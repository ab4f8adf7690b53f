/*
 * Shows the player's current tournament chest, with either its key progress or its claim button,
 * together with a row of the configured chests, and closes when the quests refresh. Setup draws
 * everything from a state and may run again on the open dialog. A claim goes to the server: when
 * it is accepted the prize flies up and Setup runs for the next chest, and when it is refused the
 * same chest is drawn again. One flag blocks a second claim while one is running; another stops
 * redraws once the dialog is closing.
 */
#include "tournament/Popup_CashRewardChest.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "server/NakamaManager.h"
#include "tournament/CashRewardChestPresenter.h"
#include "tournament/CashRewardClock.h"
#include "tournament/CashRewardNotes.h"
#include "tournament/CashRewardText.h"
#include "tournament/CashRewardViews.h"
#include "tournament/Panel_CashReward.h"

namespace {

using CashRewardViews::Overlay;
using CashRewardViews::Show;

// Gives null both past the end of the list and for an object that is gone, so the lists behind the
// chest row may differ in length.
template <typename T>
T* At(std::vector<WeakRef<T>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

void ShowAt(std::vector<WeakRef<GameObject>>& list, size_t i, bool shown) {
    if (auto* o = At(list, i)) o->SetActive(shown);
}

// What chest `chest` pays at this stage slot; 0 when the configuration has no entry for it.
int32_t PrizeAt(const CRChestData& chest, int32_t stageSlot) {
    // With three entries, stages 1 to 3 use slots 0 to 2; stage 4 gives slot 3 and stage 0 gives
    // slot -1, and both pay 0.
    return stageSlot >= 0 && static_cast<size_t>(stageSlot) < chest.Crc.size() ? chest.Crc[static_cast<size_t>(stageSlot)] : 0;
}

}  // namespace

// Either service may be missing and is then null: ClaimChest turns that into a failed claim, and
// SendClaimAnalytics sends nothing.
void Popup_CashRewardChest::OnCreated() {
    Popup::OnCreated();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    BiManager = ServiceLocator::TryFind<BIManager>();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"progressSlider", progressSlider.Get() != nullptr},
                                     {"progressText", progressText.Get() != nullptr},
                                     {"progressChest", progressChest.Get() != nullptr},
                                     {"completedChest", completedChest.Get() != nullptr},
                                     {"progressChestSection", progressChestSection.Get() != nullptr},
                                     {"completedChestSection", completedChestSection.Get() != nullptr},
                                     {"completedChestCRC", completedChestCRC.Get() != nullptr},
                                     {"completedChestCRCCount", completedChestCRCCount.Get() != nullptr},
                                     {"claimButton", claimButton.Get() != nullptr},
                                     {"availableChests", !availableChests.empty()},
                                     {"timerText", timerText.Get() != nullptr}});
#endif
}

// The chests and the callback are taken by value because later calls pass this dialog's own
// chestData and onClaim back in: they are copied before the fields are overwritten. The canvas and
// the opening animation belong to the first call alone.
void Popup_CashRewardChest::Setup(int32_t index, const PlayerCashRewardData& state, std::vector<CRChestData> chests,
                                  WeakRef<LoadingAnimation> screenLoading, std::function<void()> claimed) {
    chestNumber = index;
    onClaim = std::move(claimed);
    panel_cashRewardLoading = std::move(screenLoading);
    chestData = std::move(chests);
    if (!opened) {
        InitCanvas("Popup");
        PlayPopupAnimation();
        opened = true;
    }
    if (index < 0 || static_cast<size_t>(index) >= chestData.size()) {
        // Nothing to draw or to claim: the caller clamps the index to the configuration.
        GlobalLogger::LogError("Popup_CashRewardChest : no chest " + std::to_string(index) + " in the configuration");
        Show(progressChestSection, false);
        Show(completedChestSection, false);
        return;
    }
    const CRChestData& chest = chestData[static_cast<size_t>(index)];
    const int32_t stageSlot = state.Stage - 1;
    // Kept in a field because the analytics and the prize flight read it after the claim, when the
    // server's state may already be on the next chest.
    currentChestCRC = PrizeAt(chest, stageSlot);
    for (const auto* presenter : {&progressChest, &completedChest}) {
        if (auto* p = presenter->Get()) p->SetupActive(index, currentChestCRC);
    }

    // std::clamp needs an upper limit that is not below the lower one, so a negative Key becomes
    // 0. Surplus keys are cut: a Key of 10 with 12 keys counts as 10 of 10 and is ready. A Key of
    // 0 is ready at once.
    const int32_t needed = std::max(chest.Key, 0);
    const int32_t keys = std::clamp(state.Keys, 0, needed);
    CashRewardViews::SetText(progressText, CashRewardText::Fraction(needed, keys));
    CashRewardViews::ShowKeys(progressSlider, progressAnimationID, needed, keys);

    const bool ready = keys == needed;
    Show(completedChestSection, ready);
    Show(progressChestSection, !ready);
    if (auto* button = claimButton.Get()) {
        // Setup can run several times on the same button; without the removal each run would add
        // one more listener to the tap.
        button->onClick.RemoveAllListeners();
        if (ready) {
            button->onClick.AddListener([self = WeakRef(this)] {
                if (self) self->OnClaimButton();
            });
        }
        // A redraw while a claim is still running leaves the button off.
        button->SetInteractable(ready && !claiming);
    }
    DrawRow(stageSlot);
    // If the refresh time is today at 10:00 and it is now 22:00, the next refresh is tomorrow at
    // 10:00 and the countdown starts at 12 hours, 43200 seconds.
    StartTimer(Panel_CashReward::NextQuestRefresh(state.QuestRefreshTime) - CashRewardUnixNow());
}

// With chest 2 current out of five, chests 0 and 1 show just a check mark, 2 its prize and
// particles, and 3 and 4 the inactive look with a lock.
void Popup_CashRewardChest::DrawRow(int32_t stageSlot) {
    for (size_t i = 0; i < chestData.size(); ++i) {
        const auto at = static_cast<int32_t>(i);
        const int32_t prize = PrizeAt(chestData[i], stageSlot);
        auto* presenter = At(availableChests, i);
        if (presenter) presenter->GetGameObject().SetActive(at >= chestNumber);
        if (at > chestNumber) {
            if (presenter) presenter->SetupDeActive(at, prize);
        } else if (at == chestNumber) {
            if (presenter) presenter->SetupActive(at, prize);
        }
        ShowAt(chestNumberParticles, i, at == chestNumber);
        ShowAt(chestLocks, i, at > chestNumber);
        ShowAt(chestCheckmark, i, at < chestNumber);
    }
    // Places of the row the configuration does not fill.
    for (size_t i = chestData.size(); i < availableChests.size(); ++i) {
        if (auto* presenter = At(availableChests, i)) presenter->GetGameObject().SetActive(false);
        ShowAt(chestNumberParticles, i, false);
        ShowAt(chestLocks, i, false);
        ShowAt(chestCheckmark, i, false);
    }
}

void Popup_CashRewardChest::StartTimer(int64_t seconds) {
    auto self = WeakRef(this);
    countdown.Start(*this, seconds, timerText, [self] {
        if (self) self->Close();
    });
}

// The flag, and not just the disabled button, turns away a second tap. It stays set until the
// server has answered or the call has failed.
void Popup_CashRewardChest::OnClaimButton() {
    if (claiming || IsCloseCalled) return;
    claiming = true;
    PlayDialogSound("BUTTON");
    if (auto* button = claimButton.Get()) button->SetInteractable(false);
    FireAndForget(StartTask([self = WeakRef(this)] { return ClaimChest(self); }));
}

// Works from a weak reference, as the dialog can be destroyed while the reply is awaited. What is
// needed after the wait is copied first, and `self` is tested before it is used again.
Task<void> Popup_CashRewardChest::ClaimChest(WeakRef<Popup_CashRewardChest> self) {
    auto nakama = self->nakamaManager;
    const int32_t claimed = self->chestNumber;
    const WeakRef<LoadingAnimation> own = self->loadingAnimation;
    const WeakRef<LoadingAnimation> screen = self->panel_cashRewardLoading;
    Overlay(own, true);
    Overlay(screen, true);
    PlayerCashRewardReply reply;
    try {
        // Thrown to reach the same handler as a failed call; the empty reply set there counts as a
        // refusal with code 404.
        if (!nakama) throw std::runtime_error("no game-server facade");
        auto claiming = nakama->ClaimCRTournamentChest(claimed);
        reply = co_await std::move(claiming);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_CashRewardChest : the claim of chest ") + std::to_string(claimed) +
                               " failed: " + error.what());
        reply = {};
    }
    // Comes before the test of `self`: the screen's overlay would otherwise stay on when the
    // dialog is gone.
    Overlay(own, false);
    Overlay(screen, false);
    if (!self) co_return;
    self->claiming = false;
    // Runs after a refusal as well. `claiming` is cleared first, so that a redraw from the
    // callback can switch the button on. The callback may also end the dialog, hence the second
    // test.
    if (self->onClaim) self->onClaim();
    if (!self) co_return;
    const auto* held = nakama && nakama->PalyerCashRewardData ? &*nakama->PalyerCashRewardData : nullptr;
    // A success without a held state is handled as a refusal, since there would be nothing to draw
    // the next chest from.
    if (!reply.success || !held) {
        GlobalLogger::LogWarning("Popup_CashRewardChest : the server refused the claim of chest " + std::to_string(claimed) +
                                 " (" + std::to_string(reply.code) + ")");
        ShowCashRewardNote(kRefusedMessage);
        if (held && !self->IsCloseCalled) {
            self->Setup(claimed, *held, self->chestData, self->panel_cashRewardLoading, self->onClaim);
        }
        co_return;
    }
    // With five chests and ClaimedChests at 5, the next index is held at 4, the last one; an empty
    // list gives 0.
    const int32_t last = std::max(static_cast<int32_t>(self->chestData.size()) - 1, 0);
    const int32_t next = std::clamp(held->ClaimedChests, 0, last);
    self->SendClaimAnalytics(claimed);
    self->PlayPrizeFlight(next);
}

void Popup_CashRewardChest::SendClaimAnalytics(int32_t claimed) {
    if (!BiManager) return;
    const int32_t stage = nakamaManager && nakamaManager->PalyerCashRewardData ? nakamaManager->PalyerCashRewardData->Stage : 0;
    const std::string stagePart = "Stage" + std::to_string(stage);
    const std::string chestPart = "ChestNumber" + std::to_string(claimed);
    BiManager->GameAnalyticsDesign("CRT", "ChestUnlock", stagePart, chestPart);
    BiManager->GameAnalyticsDesign("CRT", "CRC", stagePart, chestPart, "Chest");
    BiManager->GameAnalyticsResource(true, CurrencyType::CRC, currentChestCRC, "CRT", true, "");
}

// Grows the prize, moves it up while it fades, puts it back and, after a delay, draws chest
// `next`. Without a picture just the delay remains, so the dialog still moves on.
void Popup_CashRewardChest::PlayPrizeFlight(int32_t next) {
    auto* prize = completedChestCRC.Get();
    auto* rect = prize ? prize->GetGameObject().GetComponent<RectTransform>() : nullptr;
    CashRewardViews::SetText(completedChestCRCCount, CashRewardText::Times(currentChestCRC));
    PlayDialogSound("CRT-QUEST-DONE");
    auto self = WeakRef(this);
    auto again = [self, next] {
        // Tested when the delay is over, since the dialog can have been closed by then. The state
        // is read anew, so the redraw uses the latest one.
        if (!self || self->IsCloseCalled || !self->nakamaManager || !self->nakamaManager->PalyerCashRewardData) return;
        // From here on the dialog's own overlay stands for the screen's.
        self->Setup(next, *self->nakamaManager->PalyerCashRewardData, self->chestData, self->loadingAnimation, self->onClaim);
    };
    if (!rect) {
        Tween::DelayedCall(this, kNextChestDelay, again);
        return;
    }
    prize->GetGameObject().SetActive(true);
    const Vector2 home = rect->AnchoredPosition();
    const Vector2 up{home.x, home.y + kPrizeRise};
    WeakRef<Image> picture(prize);
    WeakRef<Text> count = completedChestCRCCount;
    Tween::Scale(prize->GetGameObject(), kPrizeScale, kPrizeGrowSeconds).OnComplete([self, picture, count, home, up, again] {
        auto* image = picture.Get();
        auto* moving = image ? image->GetGameObject().GetComponent<RectTransform>() : nullptr;
        if (!self || !moving) return;
        const Color clear(0, 0, 0, 0);
        Tween::ColorTo(*image, clear, kPrizeFadeSeconds);
        if (auto* text = count.Get()) Tween::ColorTo(*text, clear, kPrizeFadeSeconds);
        Tween::AnchoredMove(*moving, up, kPrizeFadeSeconds).OnComplete([self, picture, count, home, again] {
            // Undoes the scale, colour and position, as the next claim reuses the same picture and
            // text. This needs no dialog, so it is done before `self` is tested.
            if (auto* landed = picture.Get()) {
                landed->GetGameObject().SetActive(false);
                landed->GetGameObject().SetLocalScale({1, 1, 1});
                landed->color = Color(1, 1, 1, 1);
                if (auto* back = landed->GetGameObject().GetComponent<RectTransform>()) back->SetAnchoredPosition(home);
            }
            if (auto* text = count.Get()) text->color = Color(1, 1, 1, 1);
            if (self) Tween::DelayedCall(self.Get(), kNextChestDelay, again);
        });
    });
}

// The countdown's end also leads here, so a repeated call returns at once. The countdown and the
// slider's tween are stopped first, so that neither goes on working on a closing dialog.
void Popup_CashRewardChest::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    countdown.Stop();
    progressAnimationID.Kill();
    PlayDialogSound("BUTTON");
    Popup::Close();
}
