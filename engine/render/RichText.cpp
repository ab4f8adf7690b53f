/*
 * Scans a label once from left to right, copying text to the output and keeping the open colours
 * on a stack. Whenever the colour changes, the stretch written so far becomes a span, measured in
 * bytes of the output rather than of the source. The colour parsers return nullopt for a value
 * they don't know, and the scan then treats the tag as ordinary text. ColorAt later looks up the
 * spans and relies on their order.
 */
#include "engine/render/RichText.h"

#include <optional>

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts opaque; six digits leave it so and eight replace it.
    uint8_t channels[4] = {0, 0, 0, 255};
    // Two digits make one channel, so "ff8000" gives 255, 128, 0. The length test above keeps i +
    // 1 in range.
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto high = HexDigit(hex[i]);
        auto low = HexDigit(hex[i + 1]);
        if (!high || !low) return std::nullopt;
        channels[i / 2] = static_cast<uint8_t>(*high * 16 + *low);
    }
    return Color::FromRGBA8(channels[0], channels[1], channels[2], channels[3]);
}

// The colour names a label may use in place of a hex value, as the game's texts write them.
std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        std::string_view name;
        uint8_t r, g, b;
    };
    static constexpr Named kNames[] = {{"red", 255, 0, 0},     {"yellow", 255, 235, 4}, {"green", 0, 255, 0},
                                       {"blue", 0, 0, 255},    {"white", 255, 255, 255}, {"black", 0, 0, 0},
                                       {"orange", 255, 165, 0}, {"grey", 128, 128, 128}};
    for (const auto& named : kNames) {
        // The match is exact, so "Red" is not a colour.
        if (named.name == name) return Color::FromRGBA8(named.r, named.g, named.b, 255);
    }
    return std::nullopt;
}

std::optional<Color> ParseColorValue(std::string_view value) {
    if (value.starts_with('#')) return ParseHexColor(value.substr(1));
    return NamedColor(value);
}

constexpr std::string_view OpenPrefix = "<color=";
constexpr std::string_view CloseTag = "</color>";

void AppendPlain(RichText& out, std::string_view piece, bool persianDigits) {
    if (!persianDigits) {
        out.text += piece;
        return;
    }
    // Going byte by byte is sound because the bytes of a longer UTF-8 sequence are all 0x80 or
    // above and can't look like a digit.
    for (char c : piece) {
        if (c >= '0' && c <= '9') {
            // U+06F0 + digit, written out as UTF-8.
            out.text += '\xDB';
            // '7' becomes DB B7. One byte turns into two, so offsets in the output drift from
            // those in the source.
            out.text += static_cast<char>(0xB0 + (c - '0'));
        } else {
            out.text += c;
        }
    }
}

}  // namespace

RichText ParseRichText(std::string_view source, bool richText, bool persianDigits) {
    RichText out;
    out.text.reserve(source.size());
    std::vector<Color> stack;
    // Start of the span being built for the colour on top of the stack.
    size_t spanStart = 0;
    // Must run before the stack changes, as it takes its colour from the top. With red around "a",
    // blue around "b" inside it, then "c", the spans are 0..1 red, 1..2 blue and 2..3 red.
    const auto closeSpan = [&] {
        if (!stack.empty() && out.text.size() > spanStart)
            out.spans.push_back({spanStart, out.text.size(), stack.back()});
        // Moves on even when no colour is open, which keeps uncoloured text out of the next span.
        spanStart = out.text.size();
    };

    size_t pos = 0;
    while (pos < source.size()) {
        const size_t tag = richText ? source.find('<', pos) : std::string_view::npos;
        AppendPlain(out, source.substr(pos, tag == std::string_view::npos ? std::string_view::npos : tag - pos),
                    persianDigits);
        if (tag == std::string_view::npos) break;
        const std::string_view rest = source.substr(tag);
        if (rest.starts_with(OpenPrefix)) {
            const size_t close = rest.find('>');
            if (close != std::string_view::npos) {
                if (auto color = ParseColorValue(rest.substr(OpenPrefix.size(), close - OpenPrefix.size()))) {
                    closeSpan();
                    stack.push_back(*color);
                    pos = tag + close + 1;
                    continue;
                }
            }
        } else if (rest.starts_with(CloseTag) && !stack.empty()) {
            closeSpan();
            stack.pop_back();
            pos = tag + CloseTag.size();
            continue;
        }
        // Only the '<' is copied here. The rest of the refused tag goes through the next pass, so
        // its digits are mapped too and a valid tag after it is still found.
        out.text += '<';
        pos = tag + 1;
    }
    // An unclosed colour runs to the end of the text, as it renders while being typed.
    while (!stack.empty()) {
        // The innermost colour takes the remaining text; the outer ones then find an empty stretch
        // and add no span.
        closeSpan();
        stack.pop_back();
    }
    return out;
}

Color ColorAt(const RichText& rich, size_t offset, Color base) {
    for (const auto& span : rich.spans) {
        // Spans are in order, so an offset before this one's start lies in a gap.
        if (offset < span.begin) break;
        if (offset < span.end) return span.color;
    }
    return base;
}
