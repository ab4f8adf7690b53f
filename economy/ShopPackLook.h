#pragma once
// What a shop card and the pack offer show of a coin or gem pack: its Persian name and picture
// from its product id, the amount of its first reward and its price in toman, each as the label
// shows it.
#include <cstdint>
#include <optional>
#include <string>

#include "economy/StoreItem.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"

struct ShopPackLook {
    std::string name;  // "بسته سکه 1" ..; empty for a product the game does not know
    ShopCurrencyTypeEnum icon = ShopCurrencyTypeEnum::Coin;
    CurrencyType currency = CurrencyType::Coin;  // of the first reward: Coin or Gem
    int32_t amount = 0;
    std::optional<int64_t> price;  // toman; none when the price text is no whole number

    // The look of `pack`; none when its first reward is not an amount above 0 of coins or gems.
    [[nodiscard]] static std::optional<ShopPackLook> Of(const StoreItem& pack);
    // Why `pack` cannot be shown as a card (its reward or its price), or empty when it can.
    [[nodiscard]] static std::string WhyNotACard(const StoreItem& pack);
    // A price text of decimal digits only that fits, as a number.
    [[nodiscard]] static std::optional<int64_t> WholePrice(const std::string& text);

    [[nodiscard]] std::string NameText() const;
    [[nodiscard]] std::string AmountText() const;
    // "120,000 تومان" shaped; empty without a price.
    [[nodiscard]] std::string PriceText() const;
};
