#pragma once
// A cosmetic's rarity. The server's integer is taken as it comes, so other values occur.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class InventoryRarityType : int32_t { Standard = 0, Rare = 1, Epic = 2, Legendary = 3 };

[[nodiscard]] inline std::string MemberName(InventoryRarityType value) {
    using T = InventoryRarityType;
    static constexpr std::array<std::pair<T, std::string_view>, 4> names{{
        {T::Standard, "Standard"}, {T::Rare, "Rare"}, {T::Epic, "Epic"}, {T::Legendary, "Legendary"},
    }};
    return detail::MemberNameFrom(value, names);
}
