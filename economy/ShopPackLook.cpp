/*
 * Turns a store pack into the values a shop card shows: name, icon, currency, amount and price. Of
 * builds the look, WhyNotACard explains in words why a pack is unfit, and both read the price
 * through WholePrice. The text methods then format the stored values for display.
 */
#include "economy/ShopPackLook.h"

#include <charconv>

#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/extensions/GameExtensionsText.h"

// Gives nothing unless the valid reward found is coins or gems. An unreadable price does not stop
// it: the look is returned with price unset.
std::optional<ShopPackLook> ShopPackLook::Of(const StoreItem& pack) {
    const auto first = GameExtensions::GetValidCurrencyData(pack.Reward.Currencies);
    if (!first || (first->CurrencyType != CurrencyType::Coin && first->CurrencyType != CurrencyType::Gem)) {
        return std::nullopt;
    }
    ShopPackLook look;
    look.name = GameExtensions::ToStringFarsiItemName(pack);
    look.icon = GameExtensions::ToShopCurrencyTypeEnum(pack);
    look.currency = first->CurrencyType;
    look.amount = first->Amount;
    look.price = WholePrice(pack.Cost.Price);
    return look;
}

// Reports the first obstacle it meets, and an empty string when there is none. The emptiness check
// must come first, because front() needs an element.
std::string ShopPackLook::WhyNotACard(const StoreItem& pack) {
    const auto& rewards = pack.Reward.Currencies;
    if (rewards.empty()) return "it has no reward";
    if (rewards.front().Amount <= 0) return "its first reward's amount is " + std::to_string(rewards.front().Amount);
    const auto type = rewards.front().CurrencyType;
    if (type != CurrencyType::Coin && type != CurrencyType::Gem) {
        return "its first reward is no coins or gems (" + std::to_string(static_cast<int32_t>(type)) + ")";
    }
    if (!WholePrice(pack.Cost.Price)) return "its price \"" + pack.Cost.Price + "\" is no whole number";
    return {};
}

// The whole text must be a number from 0 up. "12000" gives 12000; "12.5" stops at the point, so at
// is not end; "-5" parses but is negative; a number too large for int64_t sets error. The last
// three give nothing, as does empty text.
std::optional<int64_t> ShopPackLook::WholePrice(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < 0) return std::nullopt;
    return value;
}

std::string ShopPackLook::NameText() const { return GameExtensions::ToFixFarsi(name); }

std::string ShopPackLook::AmountText() const { return GameExtensions::ToFixFarsi(std::to_string(amount)); }

// A pack without a readable price gives an empty text, not a zero.
std::string ShopPackLook::PriceText() const {
    return price ? GameExtensions::ToFixFarsi(GameExtensions::GetDisplayPriceForShop(*price)) : std::string();
}
