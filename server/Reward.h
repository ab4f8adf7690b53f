#pragma once
// What a store item grants: currency lines and cosmetic item names.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sdk/nakama/NakamaResult.h"
#include "server/CurrencyData.h"

struct Reward {
    std::vector<CurrencyData> Currencies;
    std::optional<std::vector<std::string>> InventoryItems = std::vector<std::string>();  // none when the reply had no list

    // From a store item's "reward" object, or from nothing (null): "currencies" is an object
    // whose keys are currency keys ("coin", "gems", "price", any case) and values amounts, in
    // document order; "inventory_items" a list of item names (none when missing). A currency
    // key outside the rule, a "currencies" that is no object or an amount that is no integer
    // fails the whole build with a logged error.
    [[nodiscard]] static NakamaResult<Reward> Build(const nlohmann::ordered_json* reward);
};

// The currency-key rule of the economy's JSON: the key lower-cased, "coin"/"coins" Coin,
// "gem"/"gems" Gem, "price" RealMoney; none for any other key.
[[nodiscard]] std::optional<CurrencyType> CurrencyTypeFromKey(std::string key);
