/*
 * Fixes the numbers of the arena modes, which arena JSON carries as "arena_type", and pairs each
 * with its text.
 */
#pragma once
// The arena modes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class ArenaTypeEnum : int32_t { Normal = 0, Quick = 1, Team = 2 };

[[nodiscard]] inline std::string MemberName(ArenaTypeEnum value) {
    using A = ArenaTypeEnum;
    // A new mode needs a row here and a larger size.
    static constexpr std::array<std::pair<A, std::string_view>, 3> names{{
        {A::Normal, "Normal"}, {A::Quick, "Quick"}, {A::Team, "Team"},
    }};
    return detail::MemberNameFrom(value, names);
}
