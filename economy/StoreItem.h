#pragma once
// One entry of a server store list and its price.
#include <memory>
#include <string>
#include <vector>

#include "framework/OrderedDictionary.h"
#include "server/CurrencyData.h"
#include "server/Reward.h"

struct Cost {
    std::vector<CurrencyData> Currencies;
    std::string Sku;    // the store product id of a pack
    std::string Price;  // as the server sent it
};

struct StoreItem {
    bool Active = true;
    std::string ItemName;  // the store product id for shop packs
    std::string Category;
    ::Cost Cost;
    ::Reward Reward;

    virtual ~StoreItem() = default;
};

// A store list: item name to entry, in the order of the server's reply.
using StoreList = OrderedDictionary<std::string, std::shared_ptr<StoreItem>>;
