#pragma once
// What a store item grants: currency lines and cosmetic item names.
#include <optional>
#include <string>
#include <vector>

#include "server/CurrencyData.h"

struct Reward {
    std::vector<CurrencyData> Currencies;
    std::optional<std::vector<std::string>> InventoryItems = std::vector<std::string>();  // none when the reply had no list
};
