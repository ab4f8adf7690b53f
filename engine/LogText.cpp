/*
 * Turns untrusted text into something printable by walking it one UTF-8 character at a time.
 * Escape drives the walk: Decode validates and measures the next character, then Escape copies it,
 * rewrites it, or shows an undecodable byte as hex. The public functions differ only in the byte
 * limit, the treatment of line breaks and backslashes, and what Link removes beforehand.
 */
#include "engine/LogText.h"

#include <cstdint>
#include <cstdio>

namespace {

// Decodes one UTF-8 character at `text[i]`; its length, or 0 when the bytes are not UTF-8.
size_t Decode(std::string_view text, size_t i, uint32_t& code) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Lead bytes 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 would exceed
    // U+10FFFF.
    size_t length = c < 0x80 ? 1 : c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    code = length == 1 ? c : c & (0xff >> (length + 1));
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3f);
    }
    // Indexed by length, this rejects overlong forms: e0 80 80 decodes to 0, below 0x800.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

bool IsDirectionControl(uint32_t code) {
    return code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069);
}

std::string Escape(std::string_view text, bool keepLineBreaks, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    size_t i = 0;
    while (i < text.size()) {
        if (out.size() >= maxBytes) break;
        uint32_t code = 0;
        const size_t length = Decode(text, i, code);
        char escaped[16];
        if (length == 0) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(text[i])));
            out += escaped;
            // Skips one byte only, so decoding resumes at the next: e2 41 gives \xe2A.
            ++i;
            continue;
        }
        if (code == '\n' || code == '\t') {
            if (keepLineBreaks) {
                out += static_cast<char>(code);
            } else {
                out += code == '\n' ? "\\n" : "\\t";
            }
        } else if (code == '\r') {
            out += "\\r";
        } else if (code == '\\' && !keepLineBreaks) {
            out += "\\\\";  // so an escape in the text cannot pass for one of ours
        } else if (code < 0x20 || code == 0x7f) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned>(code));
            out += escaped;
        } else if ((code >= 0x80 && code <= 0x9f) || IsDirectionControl(code)) {
            std::snprintf(escaped, sizeof escaped, "\\u{%04x}", static_cast<unsigned>(code));
            out += escaped;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    // Counts input bytes, not escaped ones.
    if (i < text.size()) out += "...(" + std::to_string(text.size() - i) + " more bytes)";
    return out;
}

}  // namespace

namespace LogText {

std::string Outside(std::string_view text, size_t maxBytes) { return Escape(text, false, maxBytes); }

// For "a?b#c" the cut is at 1, giving "a?(3 bytes left out)".
std::string Link(std::string_view link) {
    const size_t cut = link.find_first_of("?#");
    if (cut == std::string_view::npos) return Outside(link);
    return Outside(link.substr(0, cut)) + (link[cut] == '?' ? "?" : "#") + "(" + std::to_string(link.size() - cut - 1) +
           " bytes left out)";
}

// Backslashes stay single here, so escapes already made by Outside are not doubled.
std::string EscapeLine(std::string_view line) { return Escape(line, true, std::string_view::npos); }

}  // namespace LogText
