#pragma once
// A player's place in a finished online match, as the server's ranking names it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class PlayerRank : int32_t { Rank1 = 0, Rank2 = 1, Looser = 2, Left = 3 };

[[nodiscard]] inline std::string MemberName(PlayerRank value) {
    using R = PlayerRank;
    static constexpr std::array<std::pair<R, std::string_view>, 4> names{{
        {R::Rank1, "Rank1"}, {R::Rank2, "Rank2"}, {R::Looser, "Looser"}, {R::Left, "Left"},
    }};
    return detail::MemberNameFrom(value, names);
}
