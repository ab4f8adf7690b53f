/*
 * Names the four star badges and turns each into its sprite key.
 */
#pragma once
// The level badge kinds; the sprite key is the member name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class StarTypeEnum : int32_t { Star_1 = 0, Star_2 = 1, Star_3 = 2, Star_4 = 3 };

[[nodiscard]] inline std::string MemberName(StarTypeEnum value) {
    using S = StarTypeEnum;
    // Each member needs its row, and the text must equal the catalogue key, as GetStarBadgeSprite
    // passes it on unchanged.
    static constexpr std::array<std::pair<S, std::string_view>, 4> names{{
        {S::Star_1, "Star_1"}, {S::Star_2, "Star_2"}, {S::Star_3, "Star_3"}, {S::Star_4, "Star_4"},
    }};
    return detail::MemberNameFrom(value, names);
}
