/*
 * Converts between UTF-8 bytes and code points. Next does the checking and both decoders loop over
 * it; they end because each of its paths moves the position forward. Append goes the other way.
 */
#include "engine/render/Utf8.h"

namespace utf8 {

char32_t Next(std::string_view text, size_t& pos) {
    // Plain char may be signed, which would make bytes from 0x80 up compare as negative.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // The caller must keep pos below text.size(); it is not tested here.
    const unsigned char lead = byte(pos);
    size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return Replacement;
    }
    if (pos + length > text.size()) {
        ++pos;
        return Replacement;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read afresh:
            // C3 41 gives U+FFFD, then 'A'.
            ++pos;
            return Replacement;
        }
        // Each following byte adds six bits: C3 A9 gives 3 * 64 + 41 = 233, U+00E9.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are refused like any bad byte.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return Replacement;
    }
    pos += length;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    // Replaced before the length is chosen, so a bad value is written as the three bytes of
    // U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out += Next(text, pos);
    return out;
}

std::u32string DecodeWithOffsets(std::string_view text, std::vector<size_t>& offsets) {
    std::u32string out;
    out.reserve(text.size());
    offsets.clear();
    for (size_t pos = 0; pos < text.size();) {
        offsets.push_back(pos);
        out += Next(text, pos);
    }
    // The closing entry lets the last code point's length be found by subtraction too; empty text
    // gives just {0}.
    offsets.push_back(text.size());
    return out;
}

}  // namespace utf8
