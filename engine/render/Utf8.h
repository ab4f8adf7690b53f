#pragma once
// UTF-8 walking for the text layer. Text reaches us from the server and from players, so
// malformed bytes are expected: each bad byte decodes as U+FFFD and walking always advances.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace utf8 {

constexpr char32_t Replacement = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it (by at least one byte).
char32_t Next(std::string_view text, size_t& pos);
void Append(std::string& out, char32_t codePoint);
std::u32string Decode(std::string_view text);
// Byte offset of each code point of Decode(text), plus text.size() at the end.
std::u32string DecodeWithOffsets(std::string_view text, std::vector<size_t>& offsets);

}  // namespace utf8
