#pragma once
// One cosmetic of the server's catalogue, one class per kind. Built only by the catalogue
// parser (economy/InventoryCatalogue.h) and never changed afterwards.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/CosmeticPurchaseState.h"
#include "economy/InventoryItemType.h"
#include "economy/InventoryRarityType.h"
#include "server/CurrencyType.h"

struct InventoryItem {
    bool Active = false;
    std::string ItemName;  // also the key of the cosmetic's data asset
    std::optional<std::string> Category;
    std::string ItemSet;
    InventoryRarityType RarityType = InventoryRarityType::Standard;
    InventoryItemType ItemType = InventoryItemType::None;
    ::CurrencyType CurrencyType = ::CurrencyType::Avatar;
    std::optional<std::map<std::string, std::string>> StringProperties;
    std::optional<std::map<std::string, int32_t>> NumericProperties;
    std::optional<nlohmann::ordered_json> ConfigJson;
    std::optional<CosmeticPurchaseState> PurchaseState;  // absent: purchasable
    // Only a "free" of exactly 1 in the numeric properties.
    bool IsFree = false;

    virtual ~InventoryItem() = default;

    // Bought with coins or gems when not owned: no purchase state, or a purchasable one.
    [[nodiscard]] bool IsPurchasable() const {
        return !PurchaseState || PurchaseState->PurchaseState == CosmeticPurchaseStateEnumType::Purchasable;
    }
    // The item as JSON, for log lines.
    [[nodiscard]] std::string ToString() const;
};

struct AvatarInventoryItem final : InventoryItem {};
struct FrameInventoryItem final : InventoryItem {};
struct BannerInventoryItem final : InventoryItem {};
struct LogoInventoryItem final : InventoryItem {};
struct BadgeInventoryItem final : InventoryItem {};
struct LineInventoryItem final : InventoryItem {};
struct BoardInventoryItem final : InventoryItem {};
struct StickerInventoryItem final : InventoryItem {};
struct ChatInventoryItem final : InventoryItem {};
