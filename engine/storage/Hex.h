#pragma once
// Lower-case hexadecimal for bytes kept in text files (sealed values, device ids).
#include <optional>
#include <string>
#include <string_view>

namespace detail {

[[nodiscard]] std::string HexEncode(std::string_view bytes);
// Nothing for an odd length or a character that is not a hex digit (either case accepted).
[[nodiscard]] std::optional<std::string> HexDecode(std::string_view text);

}  // namespace detail
