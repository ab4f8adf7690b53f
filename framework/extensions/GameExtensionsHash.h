#pragma once
// GameExtensions: SHA-256 of a text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace GameExtensions {

// SHA-256 of the text's bytes, and the same as 64 upper-case hex digits.
[[nodiscard]] std::array<uint8_t, 32> GetHash(std::string_view text);
[[nodiscard]] std::string GetHashString(std::string_view text);
// The first eight hex digits of the SHA-256: a tag that tells texts apart in analytics without
// carrying the text (a gift code, say) or any of its characters.
[[nodiscard]] std::string ShortHashString(std::string_view text);

}  // namespace GameExtensions
