#pragma once
// The kinds of amount: currencies, tokens, cosmetics by kind and real money. The member names
// are sent as text in analytics, so they stay as declared.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class CurrencyType : int32_t {
    Coin = 1,
    Gem = 2,
    XP = 3,
    CRC = 4,  // the cash-reward tournament's currency
    TokenHint = 10,
    TokenFold = 11,
    Avatar = 100,
    Frame = 101,
    Banner = 102,
    Logo = 103,
    Badge = 104,
    Line = 105,
    Board = 106,
    Sticker = 107,
    Chat = 108,
    RealMoney = 1000,
};

[[nodiscard]] inline std::string MemberName(CurrencyType value) {
    using C = CurrencyType;
    static constexpr std::array<std::pair<C, std::string_view>, 16> names{{
        {C::Coin, "Coin"}, {C::Gem, "Gem"}, {C::XP, "XP"}, {C::CRC, "CRC"},
        {C::TokenHint, "TokenHint"}, {C::TokenFold, "TokenFold"}, {C::Avatar, "Avatar"},
        {C::Frame, "Frame"}, {C::Banner, "Banner"}, {C::Logo, "Logo"}, {C::Badge, "Badge"},
        {C::Line, "Line"}, {C::Board, "Board"}, {C::Sticker, "Sticker"}, {C::Chat, "Chat"},
        {C::RealMoney, "RealMoney"},
    }};
    return detail::MemberNameFrom(value, names);
}
