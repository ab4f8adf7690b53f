/*
 * Gives each group picture a fixed number and turns a value back into its member name through a
 * constant table. Pictures fill 0 to 22 without gaps, so a plain int can be range-checked against
 * MAX_PLUS_ONE and cast.
 */
#pragma once
// The picture of a group; MAX_PLUS_ONE is the number of pictures (no picture chosen).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class GroupAvatarEnum : int32_t {
    Apple = 0, Bear = 1, Car = 2, ChampionCup = 3, Clock = 4, Dart = 5, Esteghlal = 6, Eye = 7,
    Fish = 8, Flower = 9, Gem = 10, Heart = 11, Hourglass = 12, Iran = 13, KingCrown = 14,
    Ladybug = 15, Mushroom = 16, Perspolis = 17, Ship = 18, Snow = 19, Sun = 20, Telephone = 21,
    Tractor = 22, MAX_PLUS_ONE = 23,
};

[[nodiscard]] inline std::string MemberName(GroupAvatarEnum value) {
    using G = GroupAvatarEnum;
    // 24 entries are the 23 pictures plus MAX_PLUS_ONE. A new picture needs its own entry and a
    // larger size; a size above the entry count would pad the table with Apple under an empty
    // name.
    static constexpr std::array<std::pair<G, std::string_view>, 24> names{{
        {G::Apple, "Apple"}, {G::Bear, "Bear"}, {G::Car, "Car"}, {G::ChampionCup, "ChampionCup"},
        {G::Clock, "Clock"}, {G::Dart, "Dart"}, {G::Esteghlal, "Esteghlal"}, {G::Eye, "Eye"},
        {G::Fish, "Fish"}, {G::Flower, "Flower"}, {G::Gem, "Gem"}, {G::Heart, "Heart"},
        {G::Hourglass, "Hourglass"}, {G::Iran, "Iran"}, {G::KingCrown, "KingCrown"},
        {G::Ladybug, "Ladybug"}, {G::Mushroom, "Mushroom"}, {G::Perspolis, "Perspolis"},
        {G::Ship, "Ship"}, {G::Snow, "Snow"}, {G::Sun, "Sun"}, {G::Telephone, "Telephone"},
        {G::Tractor, "Tractor"}, {G::MAX_PLUS_ONE, "MAX_PLUS_ONE"},
    }};
    return detail::MemberNameFrom(value, names);
}
