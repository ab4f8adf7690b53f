/*
 * Runs the reveal as a small state machine that the start timer and the background taps both
 * advance through DoBasedState. Setup places the chest and leaves the state at None, so taps do
 * nothing until the timer deals the first card. With two rewards and no skipping, the timer deals
 * card one, a tap deals card two, a tap shows the grid and a tap closes; each card skipped early
 * costs one more tap. Cards, chest and coroutines are reached through weak references, as the
 * dialog can go at any moment.
 */
#include "framework/rewards/Popup_Reward.h"

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/audio/AudioManager.h"
#include "framework/rewards/ChestItemPresenter.h"
#include "framework/rewards/ChestItems.h"
#include "framework/core/GlobalLogger.h"
#include "framework/rewards/RewardItemPresenters.h"
#include "framework/ui/EditorFields.h"

namespace {

// Grid items start 0.05 seconds apart and take 0.2 seconds to grow, so about four grow at once.
// With five rewards the last starts near 0.2 seconds and settles near 0.4.
constexpr float kGridItemScale = 0.7f;
constexpr double kGridItemSeconds = 0.2;
constexpr double kGridItemGap = 0.05;

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

// Makes the template under `parent` and returns its component. A missing catalogue, parent, object
// or component is logged and gives null, so callers test the result and the reveal goes on without
// that piece.
template <typename T>
T* Place(const std::string& key, GameObject* parent) {
    auto* catalogue = AssetCatalogue::Current();
    auto* object = catalogue && parent ? catalogue->Instantiate(key, parent) : nullptr;
    auto* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) GlobalLogger::LogError("Popup_Reward: the template " + key + " did not give its component");
    return component;
}

}  // namespace

void Popup_Reward::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"content", content.Get() != nullptr},
                                     {"contentBottom", contentBottom.Get() != nullptr},
                                     {"backGroundButton", backGroundButton.Get() != nullptr}});
#endif
}

void Popup_Reward::Setup(std::vector<VirtualCurrency> rewards, std::function<void()> closeAction, bool walletUpdated) {
    // Stored first, because the chest's clip and bubble depend on the number of rewards.
    virtualCurrencys = std::move(rewards);
    onCloseAction = std::move(closeAction);
    isWalletUpdated = walletUpdated;
    PlaySound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();

    if (auto* chest = Place<ChestItems>(chestTemplate, content.Get())) {
        chestItems = WeakRef(chest);
        chest->AnimatoinSpawnChest(virtualCurrencys.size());
    }
    // Held weakly: a dialog released before its time starts nothing.
    if (auto* loop = MainLoop::Current()) {
        loop->Schedule(kStartDelaySeconds, TimeKind::Game, [self = WeakRef(this)] {
            // A dialog closed during the delay may still exist, so the close flag is tested as
            // well as the reference.
            if (!self || self->IsCloseCalled) return;
            self->CurrentState = StateChest::StartAnimation;
            self->DoBasedState();
        });
    }
    // The taps reach DoBasedState through the background's button (wired when the dialog is made).
}

void Popup_Reward::DoBasedState() {
    // One step may pass through several states, as a tap on a finished card deals the next.
    for (;;) {
        switch (CurrentState) {
            case StateChest::None: return;
            case StateChest::StartAnimation:
                CurrentState = StateChest::StopAnimationCard;
                continue;
            case StateChest::PlayAnimationCard: {
                auto* card = currentRewardItem.Get();
                // A first tap on a moving card only completes it, and the next tap deals. A card
                // that could not be placed is null here and counts as finished, so the reveal does
                // not stall.
                if (card && !card->finished) {
                    card->CardSkipAnimation();
                    CurrentState = StateChest::StopAnimationCard;
                    return;
                }
                CurrentState = StateChest::StopAnimationCard;
                continue;
            }
            case StateChest::StopAnimationCard:
                // An empty list passes this test on the timer's first step, 0 >= 0, and goes to
                // the grid state without dealing a card.
                if (rewardSpawnCount >= virtualCurrencys.size()) {
                    CurrentState = StateChest::FinishedAnimationCard;
                    continue;
                }
                DealNextCard();
                return;
            case StateChest::FinishedAnimationCard:
                FireAndForget(StartTask([this] { return ShowGrid(WeakRef(this)); }));
                if (auto* chest = chestItems.Get()) chest->HiddenCard();
                // The state moves on while the grid is still filling, so a tap can close the
                // dialog before the last item appears; ShowGrid then stops at its `self` check.
                CurrentState = StateChest::FinishAnimation;
                return;
            case StateChest::FinishAnimation:
                Close();
                return;
        }
        return;
    }
}

// Replaces the current card with the next one. The caller has checked that `rewardSpawnCount` is
// below the number of rewards, so it is a valid index here.
void Popup_Reward::DealNextCard() {
    if (auto* card = currentRewardItem.Get()) Destroy(&card->GetGameObject());
    currentRewardItem = {};
    AnimationChests();
    if (auto* card = Place<ChestItemPresenter>(cardTemplate, content.Get())) {
        card->Setup(virtualCurrencys[rewardSpawnCount], isWalletUpdated);
        card->CardAnimation();
        currentRewardItem = WeakRef(card);
    }
    // Advances even when the card could not be placed, so a broken template cannot hold the reveal
    // on one reward. With three rewards the first deal uses index 0, and the bubble then shows 2.
    ++rewardSpawnCount;
    if (auto* chest = chestItems.Get()) chest->CountRewardChest(virtualCurrencys, virtualCurrencys.size() - rewardSpawnCount);
    CurrentState = StateChest::PlayAnimationCard;
}

void Popup_Reward::AnimationChests() {
    if (auto* chest = chestItems.Get()) chest->AnimationChest();
}

Task<void> Popup_Reward::ShowGrid(WeakRef<Popup_Reward> self) {
    if (auto* card = currentRewardItem.Get()) Destroy(&card->GetGameObject());
    currentRewardItem = {};
    // The loop walks its own copy, so its references stay valid across the waits even if the
    // member list changes.
    const auto rewards = virtualCurrencys;
    for (const auto& reward : rewards) {
        if (auto* item = Place<RewardItemPresenters>(gridItemTemplate, contentBottom.Get())) {
            item->Setup(reward);
            auto& object = item->GetGameObject();
            object.SetLocalScale({0, 0, 1});
            Tween::Scale(object, kGridItemScale, kGridItemSeconds);
        }
        ApplyGridLayout();
        co_await Delay(kGridItemGap);
        if (!self) co_return;
    }
}

void Popup_Reward::ApplyGridLayout() {
    auto* grid = contentBottomGrid.Get();
    if (!grid) return;
    // The choice depends on the total number of rewards, not on how many items are placed so far,
    // so the cells keep one size while the grid fills. Five, six and eight change the cell size
    // and leave padding and spacing alone.
    switch (virtualCurrencys.size()) {
        case 2:
        case 3:
            grid->padding = {};
            grid->spacing = {0, 0};
            grid->cellSize = {250, 300};
            break;
        case 4:
            grid->padding = {};
            grid->spacing = {0, 0};
            grid->cellSize = {220, 300};
            break;
        case 5:
        case 6: grid->cellSize = {250.5f, 300}; break;
        case 8: grid->cellSize = {230, 300}; break;
        default: break;  // the template's own layout
    }
}

void Popup_Reward::Close() {
    if (IsCloseCalled) return;
    // Set before the close action runs, so an action that closes the dialog again returns at once
    // and the action runs a single time. It runs ahead of Popup::Close, while the dialog is still
    // open.
    IsCloseCalled = true;
    if (onCloseAction) onCloseAction();
    PlaySound("OUT");
    PlaySound("BUTTON");
    Popup::Close();
}
