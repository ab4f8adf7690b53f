#pragma once
// A label's markup turned into plain text plus colour spans. Only <color=#rrggbb>,
// <color=#rrggbbaa> and a few colour names (<color=red>, <color=yellow>, ...) ... </color> are
// markup (they nest; a colour never closed runs to the end).
// Any other tag, a tag without its '>' or a bad colour stays in the text as typed, so a
// player's name shows as sent.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

struct ColorSpan {
    size_t begin = 0;  // byte range of the plain text
    size_t end = 0;
    Color color;
};

struct RichText {
    std::string text;
    std::vector<ColorSpan> spans;  // in order, not overlapping; text outside them has the label's colour
};

// Digits 0-9 become Persian digits (U+06F0..U+06F9) when persianDigits is set.
[[nodiscard]] RichText ParseRichText(std::string_view source, bool richText, bool persianDigits);

// The colour of the byte at `offset`: the span holding it, or `base`.
[[nodiscard]] Color ColorAt(const RichText& rich, size_t offset, Color base);
