/*
 * Names the currency and pack icons and turns each value into the text that AssetLoader uses as
 * its sprite key.
 */
#pragma once
// Sprite keys of currency and pack icons; the key is the member name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class ShopCurrencyTypeEnum : int32_t {
    Coin = 0, Coin_01 = 1, Coin_02 = 2, Coin_03 = 3, Coin_04 = 4, Coin_05 = 5, Coin_06 = 6,
    Gem = 7, Gem_01 = 8, Gem_02 = 9, Gem_03 = 10, Gem_04 = 11, Gem_05 = 12, Gem_06 = 13,
    XP = 14,
};

[[nodiscard]] inline std::string MemberName(ShopCurrencyTypeEnum value) {
    using S = ShopCurrencyTypeEnum;
    // A new member needs a row here and a larger array size. Renaming a text changes the key that
    // is looked up, so the catalogue entry must change with it.
    static constexpr std::array<std::pair<S, std::string_view>, 15> names{{
        {S::Coin, "Coin"}, {S::Coin_01, "Coin_01"}, {S::Coin_02, "Coin_02"}, {S::Coin_03, "Coin_03"},
        {S::Coin_04, "Coin_04"}, {S::Coin_05, "Coin_05"}, {S::Coin_06, "Coin_06"}, {S::Gem, "Gem"},
        {S::Gem_01, "Gem_01"}, {S::Gem_02, "Gem_02"}, {S::Gem_03, "Gem_03"}, {S::Gem_04, "Gem_04"},
        {S::Gem_05, "Gem_05"}, {S::Gem_06, "Gem_06"}, {S::XP, "XP"},
    }};
    return detail::MemberNameFrom(value, names);
}
