#pragma once
// One entry of a server store list, its price, and the list parser. Each list keeps the order of
// the server's reply.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "economy/EconomyCategoryType.h"
#include "framework/extensions/OrderedDictionary.h"
#include "server/CurrencyData.h"
#include "server/Reward.h"

struct Cost {
    std::vector<CurrencyData> Currencies;  // in the reply's order; empty when absent
    std::string Sku;    // the store product id of a pack; empty when absent
    std::string Price;  // as the server sent it (a number as its text); empty when absent

    // {"Currencies": [...], "Sku": ..., "Price": ...}, for log lines.
    [[nodiscard]] std::string ToString() const;
};

struct StoreItem;
// A store list: item name to entry, in the order of the server's reply.
using StoreList = OrderedDictionary<std::string, std::shared_ptr<StoreItem>>;

struct StoreItem {
    bool Active = true;
    std::string ItemName;  // the store product id for shop packs, the cosmetic's name otherwise
    std::string Category;
    ::Cost Cost;
    ::Reward Reward;

    virtual ~StoreItem() = default;

    // "ItemName: {0}, Category: {1}, Cost: {2}, Reward: {3}", for log lines.
    [[nodiscard]] std::string ToString() const;
    // {"Active", "ItemName", "Category", "Cost": {...}, "Reward": {...}}, for log lines.
    [[nodiscard]] std::string ToJson() const;

    // The entries of a list reply ({"category": word, "store_items": [{name: entry}, ...]}) of
    // the kind of `category`; none when the reply's "category" is another list's word. Only the
    // first property of each element counts. A reply of another shape, an unknown currency key,
    // an amount that is no integer or a repeated name throws ServerJsonError.
    [[nodiscard]] static std::optional<StoreList> ProcessEconomyJson(EconomyCategoryType category,
                                                                     const nlohmann::ordered_json& reply);
    // The currency of a key of "currencies", in any letter case: "coin"/"coins" Coin,
    // "gem"/"gems" Gem, "price" RealMoney. Any other key throws ServerJsonError.
    [[nodiscard]] static ::CurrencyType GetCurrencyType(const std::string& key);
};

// The kinds, by list.
struct ShopStoreItem final : StoreItem {};       // a coin or gem pack sold for real money
struct InventoryStoreItem final : StoreItem {};  // a cosmetic sold for coins or gems
struct OfferStoreItem final : StoreItem {};
