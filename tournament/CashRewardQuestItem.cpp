/*
 * Draws a quest row and carries its claim from the button to the server and back. Setup joins the
 * player's quest with its definition and its info entry and stores what later steps reuse. A click
 * starts the claim task, which waits for the reply and then either redraws the row from the held
 * state or records analytics, takes over the next quest and plays the done effect. That effect
 * ends by calling Setup again, so the new quest is drawn while the row is slid away. The row can
 * be destroyed during any wait or callback, so the asynchronous steps hold it weakly and check it
 * again.
 */
#include "tournament/CashRewardQuestItem.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/widgets/LoadingAnimation.h"
#include "server/NakamaManager.h"
#include "tournament/CashRewardNotes.h"
#include "tournament/CashRewardText.h"
#include "tournament/CashRewardViews.h"

using CashRewardViews::SetText;
using CashRewardViews::Show;

void CashRewardQuestItem::OnCreated() {
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
    BiManager = ServiceLocator::TryFind<BIManager>();
}

void CashRewardQuestItem::Setup(const CashRewardPlayerQuestData& quest,
                                std::shared_ptr<const CashRewardQuestConfigScriptableObject> config, int32_t stageNumber,
                                WeakRef<LoadingAnimation> loading, std::function<void()> claimed, size_t place) {
    questData = quest;
    questConfig = std::move(config);
    stage = stageNumber;
    loadingAnimation = std::move(loading);
    onClaim = std::move(claimed);
    position = place;
    // Setup is also the redraw after a claim, so effects left on by the done animation are
    // switched off before the row is filled.
    SetClaimEffects(false);

    const CashRewardQuestInfo* info = questConfig ? questConfig->InfoOf(quest.QuestType) : nullptr;
    const CashRewardQuestData* definition = nullptr;
    // The definition is a pointer into the facade's map and is used only within this call, never
    // stored.
    if (nakamaManager) {
        auto found = nakamaManager->cashRewardQuests.find(quest.ID);
        if (found != nakamaManager->cashRewardQuests.end()) definition = &found->second;
    }
    if (!info || !definition) {
        GlobalLogger::LogWarning("CashRewardQuestItem : quest " + std::to_string(quest.ID) + " of type " +
                                 std::to_string(static_cast<int32_t>(quest.QuestType)) + " has no " +
                                 (definition ? "info entry" : "definition") + "; its row is hidden");
        GetGameObject().SetActive(false);
        return;
    }
    // Needed because an earlier Setup or claim may have hidden this same row.
    GetGameObject().SetActive(true);

    // A redraw that comes while a claim is still running must not enable the button again, hence
    // the second condition.
    if (auto* claim = button.Get()) claim->SetInteractable(quest.IsCompleted && !claiming);
    Show(completed, quest.IsCompleted);
    Show(uncompleted, !quest.IsCompleted);
    auto* back = background.Get();
    if (quest.IsCompleted) {
        if (back) back->sprite = doneBackground;
    } else {
        if (auto* bar = progressBar.Get()) {
            // Progress 3 of 4 fills 0.75 of the bar. The casts avoid integer division, and a goal
            // of 0 or less gives an empty bar instead of a division by zero.
            bar->fillAmount = quest.Goal > 0 ? static_cast<float>(quest.Progress) / static_cast<float>(quest.Goal) : 0;
        }
        SetText(progress, CashRewardText::Fraction(quest.Goal, quest.Progress));
        // The label matters only for an unfinished quest; a completed one already has the done
        // background. A label outside these five keeps the background the row had.
        switch (definition->Label) {
            case CashRewardQuestLabel::Easy:
            case CashRewardQuestLabel::Medium:
            case CashRewardQuestLabel::Hard:
                if (back) back->sprite = normalBackground;
                break;
            case CashRewardQuestLabel::Rare:
            case CashRewardQuestLabel::Epic:
                if (back) back->sprite = goldBackground;
                break;
        }
    }

    const std::string keys = CashRewardText::Times(definition->KeyAmount);
    SetText(keyCount, keys);
    SetText(keyClaimAnimationText, keys);
    // The computed amount is kept in a field because the claim's analytics report it later, after
    // the reply has come.
    crcAmount = CashRewardText::QuestCrc(definition->CRCAmount, stage, definition->CRCMultiplier);
    const std::string crc = CashRewardText::Times(crcAmount);
    SetText(crcCount, crc);
    SetText(crcClaimAnimationText, crc);
    auto crcPicture = assetLoader ? assetLoader->GetCRC() : nullptr;
    if (auto* icon = rewardIcon.Get()) icon->sprite = crcPicture;
    if (auto* icon = doneRewardAnimation.Get()) icon->sprite = crcPicture;

    const std::string& format = quest.IsStreak ? info->StreakInfo : info->Info;
    SetText(questDescription, GameExtensions::ToFixFarsi(CashRewardText::WithGoal(format, quest.Goal)));
    if (auto* icon = questIcon.Get()) icon->sprite = quest.IsStreak ? info->StreakIcon : info->Icon;

    const int32_t chests = nakamaManager && nakamaManager->PalyerCashRewardData ? nakamaManager->PalyerCashRewardData->ClaimedChests : 0;
    if (BiManager) {
        BiManager->GameAnalyticsDesign("CRT", "QuestShow", "Stage" + std::to_string(stage),
                                       "ChestNumber" + std::to_string(chests), "QID" + std::to_string(quest.ID));
    }
}

// The flag is set before the task starts, so a second click returns at once and one row has at
// most one claim in flight.
void CashRewardQuestItem::OnClaimClick() {
    if (claiming) return;
    claiming = true;
    if (auto* claim = button.Get()) claim->SetInteractable(false);
    FireAndForget(StartTask([self = WeakRef(this)] { return Claim(self); }));
}

// Static and given a weak reference, because the row may be gone when the reply arrives. What is
// needed after the wait regardless of the row, the quest id and the overlay, is copied out first.
Task<void> CashRewardQuestItem::Claim(WeakRef<CashRewardQuestItem> self) {
    auto nakama = self->nakamaManager;
    const int32_t questId = self->questData.ID;
    auto loading = self->loadingAnimation;
    if (auto* overlay = loading.Get()) overlay->EnableLoadingAnimation();
    PlayerCashRewardReply reply;
    // A failure of the call is logged and ends here with a default reply, so the steps below,
    // starting with the removal of the overlay, run in that case too.
    try {
        if (!nakama) throw std::runtime_error("no game-server facade");
        auto claiming = nakama->ClaimCRTournamentQuest(questId);
        reply = co_await std::move(claiming);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("CashRewardQuestItem : the claim of quest ") + std::to_string(questId) +
                               " failed: " + error.what());
        reply = {};
    }
    // Done before the row is checked: the overlay is not the row's own, and returning first would
    // leave it up when the row was destroyed during the wait.
    if (auto* overlay = loading.Get()) overlay->DisableLoadingAnimation();
    if (!self) co_return;
    // Cleared before any redraw, since Setup keeps the button disabled while this is set.
    self->claiming = false;
    if (!reply.success) {
        GlobalLogger::LogWarning("CashRewardQuestItem : the server refused the claim of quest " + std::to_string(questId) +
                                 " (" + std::to_string(reply.code) + ")");
        ShowCashRewardNote(kRefusedMessage);
        self->RedrawFromHeldState();
        if (self && self->onClaim) self->onClaim();
        co_return;
    }
    // Must come before the quest is replaced, as it reads the id and the CRC amount of the quest
    // just claimed.
    self->SendClaimAnalytics();
    // The row shows the quest the new state holds at its place, dealt in for the claimed one.
    const auto& quests = reply.data ? reply.data->Quests : std::vector<CashRewardPlayerQuestData>{};
    // Only the data changes here; the row still shows the claimed quest until the done animation
    // redraws it. At position 2 of three quests it takes the last one; with only two left, the row
    // is hidden below.
    if (self->position < quests.size()) self->questData = quests[self->position];
    // The callback belongs to the owner and may destroy this row, so the reference is tested again
    // after it.
    if (self->onClaim) self->onClaim();
    if (!self) co_return;
    if (self->position >= quests.size()) {
        self->GetGameObject().SetActive(false);
        co_return;
    }
    self->DoneAnimation();
}

void CashRewardQuestItem::SendClaimAnalytics() {
    if (!BiManager) return;
    const int32_t chests = nakamaManager && nakamaManager->PalyerCashRewardData ? nakamaManager->PalyerCashRewardData->ClaimedChests : 0;
    const std::string stagePart = "Stage" + std::to_string(stage);
    const std::string chestPart = "ChestNumber" + std::to_string(chests);
    const std::string questPart = "QID" + std::to_string(questData.ID);
    BiManager->GameAnalyticsDesign("CRT", "QuestDone", stagePart, chestPart, questPart);
    BiManager->GameAnalyticsDesign("CRT", "CRC", stagePart, chestPart, questPart);
    BiManager->GameAnalyticsResource(true, CurrencyType::CRC, crcAmount, "CRT", true, "");
}

// Uses the facade's current state instead of the row's own copy, so the stage and the progress are
// refreshed along with the quest.
void CashRewardQuestItem::RedrawFromHeldState() {
    const auto* held = nakamaManager && nakamaManager->PalyerCashRewardData ? &*nakamaManager->PalyerCashRewardData : nullptr;
    if (!held || position >= held->Quests.size()) {
        GetGameObject().SetActive(false);
        return;
    }
    // Setup takes the configuration, the overlay and the callback by value, so passing the row's
    // own fields back to it is sound even though it overwrites them.
    Setup(held->Quests[position], questConfig, held->Stage, loadingAnimation, onClaim, position);
}

void CashRewardQuestItem::SetClaimEffects(bool on) {
    if (auto* animator = crcClaimAnimationAnimator.Get()) animator->SetEnabled(on);
    if (auto* animator = keyClaimAnimationAnimator.Get()) animator->SetEnabled(on);
    Show(doneRewardAnimation, on);
    Show(keyClaimAnimation, on);
}

void CashRewardQuestItem::DoneAnimation() {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) return;
    // The resting place is read once, before anything moves, so the return ends exactly there.
    // From x = 40 the row slides to -960 and back to 40.
    const Vector2 home = rect->AnchoredPosition();
    const Vector2 away{home.x - kSlideDistance, home.y};
    SetClaimEffects(true);
    PlayDialogSound("CRT-QUEST-DONE");
    auto self = WeakRef(this);
    Tween::DelayedCall(this, kDoneEffectSeconds, [self, home, away] {
        if (!self) return;
        auto* sliding = self->GetGameObject().GetComponent<RectTransform>();
        if (!sliding) return;
        PlayDialogSound("CRT-QUEST-DONE1");
        Tween::AnchoredMove(*sliding, away, kSlideSeconds).SetEase(Ease::InOutQuad).OnComplete([self, home] {
            if (!self) return;
            auto* returning = self->GetGameObject().GetComponent<RectTransform>();
            if (!returning) return;
            Show(self->doneRewardAnimation, false);
            // The questData field already holds the next quest, put there by the claim; this call
            // makes it visible while the row is away from its place.
            self->Setup(self->questData, self->questConfig, self->stage, self->loadingAnimation, self->onClaim,
                        self->position);
            PlayDialogSound("CRT-QUEST-DONE2");
            Tween::AnchoredMove(*returning, home, kSlideSeconds).SetEase(Ease::InOutQuad).OnComplete([self] {
                if (!self) return;
                auto& row = self->GetGameObject();
                Sequence::Create(self.Get())
                    .Append(Tween::Scale(row, 0.9f, 0.08).SetEase(Ease::InOutQuad))
                    .Append(Tween::Scale(row, 1.1f, 0.08).SetEase(Ease::InOutQuad))
                    .Append(Tween::Scale(row, 1.0f, 0.08).SetEase(Ease::InOutQuad));
            });
        });
    });
}
