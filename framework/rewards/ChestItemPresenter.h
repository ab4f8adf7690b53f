#pragma once
// One card of the reward reveal: it rises out of the chest, turns to show its reward and, for
// coins and gems, counts the player's balance up to the new total. The card's clip calls
// SetReward when its face turns to the player and UpdateAnimation once it has settled.
#include <array>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Animator.h"
#include "server/VirtualCurrency.h"

class AssetLoader;
class CosmeticLoader;
class IGameServer;
class Image;
class Text;

class ChestItemPresenter : public Component, public IAnimationEventReceiver {
public:
    static constexpr const char* kTemplateKey = "RewardChestCard";
    // The balance climbs in this many steps, one a frame.
    static constexpr int kCountSteps = 10;

    // Editor-set.
    WeakRef<Image> cardFace;  // the card's background, by the reward's kind
    WeakRef<Text> packageNameText;
    WeakRef<Text> amount;
    WeakRef<GameObject> itemBlock;
    WeakRef<Image> iconImage;
    WeakRef<GameObject> frameAvatar;
    WeakRef<Image> frameAvatarImage;
    WeakRef<GameObject> badgeRow;
    std::array<WeakRef<Image>, 4> badgesListImage;
    WeakRef<GameObject> lineRow;
    std::array<WeakRef<Image>, 4> lineListImage;
    WeakRef<GameObject> scrollBar;
    WeakRef<Text> amountText;
    WeakRef<Text> countLabel;
    WeakRef<Image> iconLabel;
    WeakRef<Animator> cardAnimator;
    std::array<WeakRef<GameObject>, 3> particlesSystem;  // coins; gems and XP; cosmetics

    VirtualCurrency virtualCurrency;
    bool updatedWallet = false;
    bool finished = false;

    void Setup(const VirtualCurrency& reward, bool walletUpdated);
    void CardAnimation();
    void CardSkipAnimation();
    void SetReward();
    void UpdateAnimation();

    // The balance now written on the card (what amountText shows, as a number).
    [[nodiscard]] std::optional<long long> ShownBalance() const { return shownBalance; }

    bool OnAnimationEvent(const AnimationEvent& event) override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    // The wallet's coins or gems, less this reward's amount when the wallet already holds it.
    void FindServices();
    [[nodiscard]] long long BalanceBefore() const;
    void ShowBalance(long long value);
    void ShowCurrency(bool gem);
    Task<void> FillCosmetic(WeakRef<ChestItemPresenter> self);
    Task<void> CountBalance(WeakRef<ChestItemPresenter> self);
    void EndCount();

    std::shared_ptr<IGameServer> gameServer;
    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    std::optional<long long> shownBalance;
    bool faceSet = false;
    bool countStarted = false;
    bool skipped = false;
};
