#pragma once
// One arena card of the main screen's arena section: its first-place reward (and second place
// for the four-seat free-for-all arena), its entry fee, its tutorial button and its press.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"
#include "match/ArenaItem.h"

class Button;
class GameObject;
class Image;
class Text;

class ArenaItemPresenter : public Component {
public:
    // Editor-set.
    WeakRef<GameObject> doubleLayout;
    WeakRef<GameObject> singleLayout;
    WeakRef<Text> doubleRewardOneText;
    WeakRef<Text> doubleRewardTwoText;
    WeakRef<Image> doubleRewardTwoImage;
    WeakRef<Text> doubleRewardThreeText;
    WeakRef<Text> doubleRewardFourText;
    WeakRef<Image> doubleRewardFourImage;
    WeakRef<Text> singleRewardOneText;
    WeakRef<Text> singleRewardTwoText;
    WeakRef<Image> singleRewardTwoImage;
    WeakRef<Text> feeText;
    WeakRef<Button> tutorialButton;
    WeakRef<Button> itemButton;
    // The pictures that give a locked card its look: shown only while the card is locked.
    std::vector<WeakRef<GameObject>> uiEffects;

    std::optional<ArenaItem> arenaItem;

    void Setup(ArenaItem arena, std::function<void(const ArenaItem&)> onClick, bool isUnlocked);

    // The shop icon of a coin or gem reward by its amount; none for other kinds.
    [[nodiscard]] static std::optional<ShopCurrencyTypeEnum> GetSpriteForCoinsOrGems(const VirtualCurrency& reward);
    // "هزینه حریف یابی : {0} الماس" or "... سکه", shaped; empty for other kinds.
    [[nodiscard]] static std::string InitFee(const CurrencyData& fee);
    [[nodiscard]] bool UsesDoubleLayout() const;

private:
    void ShowRewards(const std::vector<VirtualCurrency>& rewards, const WeakRef<Text>& xpText,
                     const WeakRef<Text>& rewardText, const WeakRef<Image>& rewardImage);
};
