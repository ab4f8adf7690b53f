/*
 * Numbers the stores and turns a value into its spelling through a table that has to grow by hand
 * along with the enum.
 */
#pragma once
// The store a build is made for.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class Market : int32_t { Bazaar = 0, Myket = 1, Hillapay = 2, Website = 3 };

[[nodiscard]] inline std::string MemberName(Market value) {
    using M = Market;
    static constexpr std::array<std::pair<M, std::string_view>, 4> names{{
        {M::Bazaar, "Bazaar"}, {M::Myket, "Myket"}, {M::Hillapay, "Hillapay"}, {M::Website, "Website"},
    }};
    return detail::MemberNameFrom(value, names);
}
