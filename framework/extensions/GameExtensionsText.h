#pragma once
// GameExtensions: Persian texts and digits, short amounts, prices, level stars and XP texts.
//
// Every text here is in logical order. The text layer does the right-to-left layout, the
// letter joining and the bidi reordering when it draws; a number with separators ("12.3",
// "60/150", "1,234,567") is one left-to-right run inside a right-to-left line.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/assets/StarTypeEnum.h"

namespace GameExtensions {

// Prepares a text for a right-to-left label: with preserveNumbers false the digits 0-9 become
// Persian digits; with fixTextTags true the insides of <...> tags are left as they are, so a
// colour such as <color=#FF0000FF> keeps its digits. An empty text comes back unchanged. The
// order of the text is not changed: the text layer lays it out.
[[nodiscard]] std::string ToFixFarsi(std::string_view input, bool preserveNumbers = false, bool fixTextTags = true);

// The short form of a long decimal number: "12345" gives "12.3 هزار". "-" and texts of up
// to four characters come back unchanged.
[[nodiscard]] std::string GetNumericDisplayAmountFromRaw(std::string_view numString);

// A pack price in Persian digits with thousands grouped, then " تومان": 5 gives "۵ تومان".
[[nodiscard]] std::string GetDisplayPriceForShop(int64_t price);

// A price with thousands grouped, then " تومان"; 0 gives no digits.
[[nodiscard]] std::string GetDisplayPriceFromNumeric(int64_t price);

[[nodiscard]] StarTypeEnum ReturnLevelStarType(int32_t level);

// "earned/span" inside the level from the level table, "سطح نهایی" at the top level. A
// level the table lacks gives the empty text and a log line.
[[nodiscard]] std::string ReturnLevelXPString(int32_t level, int64_t xp);
[[nodiscard]] std::string ReturnLevelXPString();  // the own profile's level and XP
// (earned, span) for the XP bars; (1, 1) at the top level; (0, 1) with a log line for a
// level the table lacks, so a bar shows empty instead of failing its screen.
[[nodiscard]] std::pair<int64_t, int64_t> ReturnLevelProgressString(int32_t level, int64_t xp);
[[nodiscard]] std::pair<int64_t, int64_t> ReturnLevelProgressString();

}  // namespace GameExtensions
