#pragma once
// The shared reward reveal. A chest drops in and, tap by tap, hands out one card per reward;
// coin and gem cards count the balance up to the new total. After the last card every reward
// shows in a grid and the next tap closes the dialog, running the opener's close action.
// Nothing answers a tap in the first two seconds.
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Popup.h"
#include "server/VirtualCurrency.h"

class ChestItemPresenter;
class ChestItems;
class GridLayoutGroup;

class Popup_Reward : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Reward";
    static constexpr double kStartDelaySeconds = 2;

    enum class StateChest { None = 0, StartAnimation = 1, PlayAnimationCard = 2, StopAnimationCard = 3,
                            FinishedAnimationCard = 4, FinishAnimation = 5 };

    // Editor-set.
    std::string chestTemplate = "RewardChest";
    std::string cardTemplate = "RewardChestCard";
    std::string gridItemTemplate = "RewardGridItem";
    WeakRef<GameObject> content;
    WeakRef<GameObject> contentBottom;
    WeakRef<GridLayoutGroup> contentBottomGrid;
    WeakRef<GameObject> backGroundButton;

    std::vector<VirtualCurrency> virtualCurrencys;
    std::function<void()> onCloseAction;
    bool isWalletUpdated = false;
    WeakRef<ChestItems> chestItems;
    WeakRef<ChestItemPresenter> currentRewardItem;
    size_t rewardSpawnCount = 0;
    StateChest CurrentState = StateChest::None;

    // The only entry: the opener opens the dialog, then calls this.
    void Setup(std::vector<VirtualCurrency> rewards, std::function<void()> closeAction, bool walletUpdated);
    // One step; every tap on the background is one.
    void DoBasedState();
    void AnimationChests();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void DealNextCard();
    Task<void> ShowGrid(WeakRef<Popup_Reward> self);
    void ApplyGridLayout();
};
