#pragma once
// A player's presence; sent to the server as the member's name.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class FriendStatus : int32_t { Menu = 0, Matchmaking = 1, OfflineMatch = 2, OnlineMatch = 3, Offline = 4 };

[[nodiscard]] inline std::string MemberName(FriendStatus value) {
    using F = FriendStatus;
    static constexpr std::array<std::pair<F, std::string_view>, 5> names{{
        {F::Menu, "Menu"}, {F::Matchmaking, "Matchmaking"}, {F::OfflineMatch, "OfflineMatch"},
        {F::OnlineMatch, "OnlineMatch"}, {F::Offline, "Offline"},
    }};
    return detail::MemberNameFrom(value, names);
}

// The facade's table of the players it follows: user id to presence.
using FriendStatusTable = std::map<std::string, FriendStatus>;
