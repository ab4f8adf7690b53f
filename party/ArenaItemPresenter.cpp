/*
 * Turns one arena's data into the texts, pictures and button listeners of a card. Setup stores the
 * arena first, since both the layout choice and the later press read it from there. ShowRewards
 * then fills one reward place per call, using GetSpriteForCoinsOrGems for the picture, and InitFee
 * words the price. A locked card stays pressable: what a press leads to is left to the callback
 * given to Setup.
 */
#include "party/ArenaItemPresenter.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/tutorials/TutorialScreens.h"
#include "party/ShowParts.h"

namespace {

// Both ends of each range are included: 500 coins give Coin_02, 501 give Coin_03, 2000 give
// Coin_04 and 4001 give Coin_06. Zero and negative amounts fall through to the last icon too.
ShopCurrencyTypeEnum Tier(int32_t amount, bool gems) {
    using S = ShopCurrencyTypeEnum;
    if (amount >= 1 && amount <= 500) return gems ? S::Gem_02 : S::Coin_02;
    if (amount >= 501 && amount <= 1000) return gems ? S::Gem_03 : S::Coin_03;
    if (amount >= 1001 && amount <= 2000) return gems ? S::Gem_04 : S::Coin_04;
    if (amount >= 2001 && amount <= 4000) return gems ? S::Gem_05 : S::Coin_05;
    return gems ? S::Gem_06 : S::Coin_06;  // more than 4000, or nothing at all
}

}  // namespace

std::optional<ShopCurrencyTypeEnum> ArenaItemPresenter::GetSpriteForCoinsOrGems(const VirtualCurrency& reward) {
    if (reward.Type == CurrencyType::Coin) return Tier(reward.Amount, false);
    if (reward.Type == CurrencyType::Gem) return Tier(reward.Amount, true);
    // ShowRewards takes this empty result as the sign to hide the picture.
    return std::nullopt;
}

// The number is joined in before shaping, so the line goes through ToFixFarsi as one piece.
std::string ArenaItemPresenter::InitFee(const CurrencyData& fee) {
    const std::string amount = std::to_string(fee.Amount);
    if (fee.CurrencyType == CurrencyType::Gem) return GameExtensions::ToFixFarsi("هزینه حریف یابی : " + amount + " الماس");
    if (fee.CurrencyType == CurrencyType::Coin) return GameExtensions::ToFixFarsi("هزینه حریف یابی : " + amount + " سکه");
    return "";
}

bool ArenaItemPresenter::UsesDoubleLayout() const {
    // False until Setup has stored an arena. Four seats alone aren't enough: an arena of another
    // type with four players gets the single layout.
    return arenaItem && arenaItem->playerCount == 4 && arenaItem->arenaType == ArenaTypeEnum::Normal;
}

void ArenaItemPresenter::ShowRewards(const std::vector<VirtualCurrency>& rewards, const WeakRef<Text>& xpText,
                                     const WeakRef<Text>& rewardText, const WeakRef<Image>& rewardImage) {
    std::optional<VirtualCurrency> reward;
    std::optional<VirtualCurrency> xp;
    // Order in the list doesn't matter, but the last entry of a kind wins: Coin 100, XP 20, Gem 5
    // shows 5 with a gem icon and 20 XP.
    for (const auto& entry : rewards) {
        if (entry.Type == CurrencyType::Coin || entry.Type == CurrencyType::Gem) reward = entry;
        else if (entry.Type == CurrencyType::XP) xp = entry;
    }
    // A missing part is only logged; its text is blanked below, so a card that is filled again
    // can't keep an old amount.
    if (!reward || !xp) GlobalLogger::Log("Xp or reward is null");
    if (auto* text = xpText.Get()) text->text = xp ? GameExtensions::ToFixFarsi(std::to_string(xp->Amount)) : "";
    if (auto* text = rewardText.Get()) text->text = reward ? GameExtensions::ToFixFarsi(std::to_string(reward->Amount)) : "";
    if (auto* image = rewardImage.Get()) {
        auto icon = reward ? GetSpriteForCoinsOrGems(*reward) : std::nullopt;
        auto assets = ServiceLocator::TryFind<AssetLoader>();
        image->sprite = icon && assets ? assets->GetShopIconSprite(*icon) : nullptr;
        image->GetGameObject().SetActive(icon.has_value());
    }
}

void ArenaItemPresenter::Setup(ArenaItem arena, std::function<void(const ArenaItem&)> onClick, bool isUnlocked) {
    arenaItem = std::move(arena);
    const bool twoPlaces = UsesDoubleLayout();
    // Both layouts are switched on every call, which lets a card change from one to the other when
    // it is set up again.
    Show(doubleLayout, twoPlaces);
    Show(singleLayout, !twoPlaces);
    if (twoPlaces) {
        ShowRewards(arenaItem->virtualCurrencyWinnerFirst, doubleRewardOneText, doubleRewardTwoText, doubleRewardTwoImage);
        ShowRewards(arenaItem->virtualCurrencyWinnerSecond, doubleRewardThreeText, doubleRewardFourText,
                    doubleRewardFourImage);
    } else {
        ShowRewards(arenaItem->virtualCurrencyWinnerFirst, singleRewardOneText, singleRewardTwoText, singleRewardTwoImage);
    }
    if (auto* text = feeText.Get()) text->text = InitFee(arenaItem->feeCurrencyData);
    if (auto* button = tutorialButton.Get()) {
        // Setup may run again on the same card; without clearing, each run would add a listener
        // and one press would act several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([] {
            PlayDialogSound("BUTTON");
            auto* coordinator = ClientCoordinator::Instance();
            // Either the coordinator or the opened dialog can be null, in which case the press
            // only plays its sound.
            if (auto* tutorial = coordinator ? coordinator->OpenPopup<ArenaTutorialDialog>(false) : nullptr) {
                tutorial->Setup(nullptr);
            }
        });
    }
    if (auto* button = itemButton.Get()) {
        button->onClick.RemoveAllListeners();
        // The listener is stored in the button, so it holds the card weakly and does nothing once
        // the card is gone. It reads the arena at the time of the press, so it passes on whatever
        // the latest Setup stored.
        auto self = WeakRef(this);
        button->onClick.AddListener([self, onClick] {
            if (!self || !self->arenaItem) return;
            PlayDialogSound("BUTTON");
            if (onClick) onClick(*self->arenaItem);
        });
    }
    for (const auto& effect : uiEffects) Show(effect, !isUnlocked);
}
