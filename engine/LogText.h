#pragma once
// Text from outside the game (links, server messages, player names) as log lines show it. Such
// text may hold terminal escape sequences, line breaks that fake a log line, or direction marks
// that reorder what a reader sees, and may be of any length: it is escaped and cut first.
#include <cstddef>
#include <string>
#include <string_view>

namespace LogText {

constexpr size_t kMaxOutsideBytes = 256;

// Control characters (C0 and C1, DEL), the Unicode direction controls and bytes that are not
// UTF-8 written as \n, \t, \xNN or \u{NNNN}; cut to about `maxBytes` at a character boundary,
// with how much was left out. Persian and other printable text is kept as it is.
[[nodiscard]] std::string Outside(std::string_view text, size_t maxBytes = kMaxOutsideBytes);

// A link as logs show it: its query and fragment left out (they carry payment return values and
// tokens), the rest as Outside.
[[nodiscard]] std::string Link(std::string_view link);

// A whole log line: the same escapes as Outside but line breaks and tabs kept, nothing cut.
[[nodiscard]] std::string EscapeLine(std::string_view line);

}  // namespace LogText
