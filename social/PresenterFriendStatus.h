/*
 * Gives the three friendship states fixed numbers and turns a state into its name by table lookup.
 */
#pragma once
// Friendship with one player as the friendship widget shows it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class PresenterFriendStatus : int32_t { NotFriend = 0, Pending = 1, MutualFriend = 2 };

[[nodiscard]] inline std::string MemberName(PresenterFriendStatus value) {
    using P = PresenterFriendStatus;
    // A new state needs its own pair here and a larger array size than 3.
    static constexpr std::array<std::pair<P, std::string_view>, 3> names{{
        {P::NotFriend, "NotFriend"}, {P::Pending, "Pending"}, {P::MutualFriend, "MutualFriend"},
    }};
    return detail::MemberNameFrom(value, names);
}
