/*
 * Fills one wheel segment: Setup writes the amount, asks IconFor which picture suits it and loads
 * that through the AssetLoader or, when none is registered, the current catalogue. Where no
 * picture is found, the image keeps the one it had.
 */
#include "luckywheel/LuckyWheelItemPresenter.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"

std::optional<ShopCurrencyTypeEnum> LuckyWheelItemPresenter::IconFor(CurrencyType type, int32_t amount) {
    if (type != CurrencyType::Coin && type != CurrencyType::Gem) return std::nullopt;
    // These bounds also keep step within 1 to 6; an amount of 0 would give step 0 and a value
    // before the first picture.
    if (amount <= 0 || amount > 10000) return std::nullopt;
    // 1-100 is the first picture, each further hundred the next, everything past 500 the sixth.
    const int step = amount > 500 ? 6 : (amount + 99) / 100;
    // Needs the six pictures of each currency to have consecutive enum values in rising size. 250
    // coins give step (250 + 99) / 100 = 3, so Coin_01 + 2.
    const int first = static_cast<int>(type == CurrencyType::Coin ? ShopCurrencyTypeEnum::Coin_01 : ShopCurrencyTypeEnum::Gem_01);
    return static_cast<ShopCurrencyTypeEnum>(first + step - 1);
}

void LuckyWheelItemPresenter::Setup(const LuckyWheelRewardData& data) {
    if (auto* marker = chest.Get()) marker->SetActive(data.Chest);
    // A chest ignores its rewards list, which may therefore be empty.
    if (data.Chest) {
        if (auto* image = rewardTypeImage.Get()) image->GetGameObject().SetActive(false);
        if (auto* amount = amountText.Get()) {
            amount->text = GameExtensions::ToFixFarsi("1");
            amount->GetGameObject().SetActive(true);
        }
        return;
    }
    if (data.Rewards.empty()) return;
    const VirtualCurrency& reward = data.Rewards.front();
    if (reward.Type != CurrencyType::Coin && reward.Type != CurrencyType::Gem) return;
    if (auto* amount = amountText.Get()) amount->text = GameExtensions::ToFixFarsi(std::to_string(reward.Amount));
    const auto icon = IconFor(reward.Type, reward.Amount);
    // The amount is already written here, so 20000 coins show their number beside the unchanged
    // picture.
    if (!icon || !rewardTypeImage) return;
    std::shared_ptr<const Sprite> sprite;
    if (auto loader = ServiceLocator::TryFind<AssetLoader>()) {
        sprite = loader->GetShopIconSprite(*icon);
    } else if (auto* catalogue = AssetCatalogue::Current()) {
        sprite = catalogue->LoadSprite(MemberName(*icon));
    }
    if (sprite) rewardTypeImage->sprite = std::move(sprite);
}
