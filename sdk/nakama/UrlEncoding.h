#pragma once
// Percent-encoding for URLs: the unreserved characters (letters, digits, "-._~") stay and every
// other byte of the UTF-8 text, a space included, is written "%XX". An encoded value can never
// change which route a request goes to or add parameters to it.
#include <string>
#include <string_view>

[[nodiscard]] std::string PercentEncode(std::string_view text);
