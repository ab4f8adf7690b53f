#pragma once
// One cosmetic of the server's catalogue. The catalogue parser fills it; the fields here are
// those the loaders read so far.
#include <optional>
#include <string>

#include "economy/CosmeticPurchaseState.h"
#include "economy/InventoryItemType.h"
#include "economy/InventoryRarityType.h"
#include "server/CurrencyType.h"

struct InventoryItem {
    bool Active = false;
    std::string ItemName;  // also the key of the cosmetic's data asset
    std::string ItemSet;
    InventoryRarityType RarityType = InventoryRarityType::Standard;
    InventoryItemType ItemType = InventoryItemType::None;
    ::CurrencyType CurrencyType = ::CurrencyType::Avatar;
    bool IsFree = false;
    std::optional<CosmeticPurchaseState> PurchaseState;  // absent: purchasable

    virtual ~InventoryItem() = default;
};
