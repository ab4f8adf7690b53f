#pragma once
// The cosmetic kinds. None is never sent by the server; screens use it when no kind applies.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class InventoryItemType : int32_t {
    None = -1,
    Avatar = 0,
    Frame = 1,
    Banner = 2,
    Logo = 3,
    Badge = 4,
    Line = 5,
    Board = 6,
    Sticker = 7,
    Chat = 8,
};

[[nodiscard]] inline std::string MemberName(InventoryItemType value) {
    using T = InventoryItemType;
    static constexpr std::array<std::pair<T, std::string_view>, 10> names{{
        {T::None, "None"}, {T::Avatar, "Avatar"}, {T::Frame, "Frame"}, {T::Banner, "Banner"},
        {T::Logo, "Logo"}, {T::Badge, "Badge"}, {T::Line, "Line"}, {T::Board, "Board"},
        {T::Sticker, "Sticker"}, {T::Chat, "Chat"},
    }};
    return detail::MemberNameFrom(value, names);
}
