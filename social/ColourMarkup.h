#pragma once
// Texts of players (names, chat messages) spliced into a label's colour markup: a '<' they carry
// is followed by a zero-width non-joiner, so "<color=...>" or "</color>" typed by a player shows
// as typed instead of recolouring or closing the game's own markup.
#include <string>
#include <string_view>

[[nodiscard]] inline std::string NeutraliseColourTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '<') out += "\u200C";
    }
    return out;
}
