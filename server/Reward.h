#pragma once
// What a store entry or a server reward grants: currencies and cosmetic names.
#include <optional>
#include <string>
#include <vector>

#include "server/CurrencyData.h"

struct Reward {
    std::vector<CurrencyData> Currencies;
    std::optional<std::vector<std::string>> InventoryItems;  // none when the reply had no list
};
