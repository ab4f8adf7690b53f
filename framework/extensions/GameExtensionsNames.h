#pragma once
// GameExtensions: Persian names of enumerations (a value outside the listed ones gives the
// empty text), province names and the arena key of the analytics events.
#include <cstdint>
#include <string>

#include "economy/EconomyCategoryType.h"
#include "economy/InventoryItemType.h"
#include "economy/InventoryRarityType.h"
#include "groups/GroupMemberStatus.h"
#include "match/ArenaItem.h"
#include "progression/ClaimableRewardType.h"

namespace GameExtensions {

[[nodiscard]] std::string ToStringExt(EconomyCategoryType category);
[[nodiscard]] std::string ToString(ClaimableRewardType type);
[[nodiscard]] std::string ToStringFarsi(InventoryRarityType rarity);
[[nodiscard]] std::string ToStringFarsi(InventoryItemType type);
[[nodiscard]] std::string ToStringFarsi(GroupMemberStatus status);
// 1 to 31: the province's Persian name; any other value "انتخاب نشده".
[[nodiscard]] std::string GroupLocationToFarsiName(int32_t location);
// "<arena type>_<boxes>_<boxes>_<players>", the arena key of the analytics events.
[[nodiscard]] std::string ToEventCategoryName(const ArenaItem& arena);

}  // namespace GameExtensions
