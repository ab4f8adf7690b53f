#pragma once
// GameExtensions: currencies, store packs and their names, and the reward share of a draw.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/StoreItem.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"
#include "server/CurrencyData.h"
#include "server/VirtualCurrency.h"

namespace GameExtensions {

[[nodiscard]] bool IsInventory(const VirtualCurrency& currency);
// The first entry when its amount is above 0; later entries are never looked at.
[[nodiscard]] std::optional<CurrencyData> GetValidCurrencyData(const std::vector<CurrencyData>& list);
// The shop pack whose first reward currency of this type covers the amount by the least.
[[nodiscard]] std::shared_ptr<StoreItem> GetStoreItemToPurchaseThisAmount(int32_t amount, CurrencyType type);
[[nodiscard]] std::string ToStringFarsiItemName(const StoreItem& item);
[[nodiscard]] ShopCurrencyTypeEnum ToShopCurrencyTypeEnum(const StoreItem& item);
// Each seat's share of a drawn match's coins and gems; XP unchanged; other kinds left out.
[[nodiscard]] std::vector<VirtualCurrency> GetRewardsDraws(const std::vector<VirtualCurrency>& rewards,
                                                          int32_t players);

}  // namespace GameExtensions
