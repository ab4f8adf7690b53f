#pragma once
// Declared names of enumeration members, for keys and texts built from them. A value that is no
// member of its enumeration gives its decimal digits, so a key built from it names nothing.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace detail {

template <typename E, std::size_t N>
std::string MemberNameFrom(E value, const std::array<std::pair<E, std::string_view>, N>& names) {
    for (const auto& [member, name] : names) {
        if (member == value) return std::string(name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace detail
