#include "engine/render/TextLineBreaker.h"

#include "engine/render/RichText.h"
#include "engine/render/Utf8.h"

#include <algorithm>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Splits a word too wide for any line into pieces that fit, at least one code point each.
void CutWord(std::string_view text, size_t begin, size_t end, float maxWidth, const TextWidthFunction& width,
             std::vector<TextLineSpan>& lines, TextLineSpan& current) {
    size_t pieceStart = begin;
    float pieceWidth = 0;
    for (size_t pos = begin; pos < end;) {
        size_t next = pos;
        utf8::Next(text, next);
        const float candidate = width(text.substr(pieceStart, next - pieceStart));
        if (candidate > maxWidth && pos > pieceStart) {
            lines.push_back({pieceStart, pos, pieceWidth});
            pieceStart = pos;
            pieceWidth = width(text.substr(pos, next - pos));
        } else {
            pieceWidth = candidate;
        }
        pos = next;
    }
    current = {pieceStart, end, pieceWidth};
}

}  // namespace

std::vector<TextLineSpan> BreakLines(std::string_view text, float maxWidth, const TextWidthFunction& width) {
    std::vector<TextLineSpan> lines;
    size_t paragraphStart = 0;
    while (true) {
        const size_t newline = text.find('\n', paragraphStart);
        const size_t paragraphEnd = newline == std::string_view::npos ? text.size() : newline;

        // The line being filled: [current.begin, current.end) holds whole words and the spaces
        // between them; pendingSpace is the run of spaces after its last word.
        TextLineSpan current{paragraphStart, paragraphStart, 0};
        float pendingSpace = 0;
        size_t pos = paragraphStart;
        bool lineHasWord = false;
        while (pos < paragraphEnd) {
            if (IsSpace(text[pos])) {
                size_t spaceEnd = pos;
                while (spaceEnd < paragraphEnd && IsSpace(text[spaceEnd])) ++spaceEnd;
                pendingSpace += width(text.substr(pos, spaceEnd - pos));
                pos = spaceEnd;
                continue;
            }
            size_t wordEnd = pos;
            while (wordEnd < paragraphEnd && !IsSpace(text[wordEnd])) ++wordEnd;
            const float wordWidth = width(text.substr(pos, wordEnd - pos));
            const float joined = current.width + pendingSpace + wordWidth;
            if (maxWidth > 0 && lineHasWord && joined > maxWidth) {
                lines.push_back(current);
                current = {pos, wordEnd, wordWidth};
            } else {
                // Leading spaces of a paragraph stay in its first line: they were typed on purpose.
                current.end = wordEnd;
                current.width = joined;
            }
            // Here the word is the line's only word, so cutting starts at the line's start.
            if (maxWidth > 0 && wordWidth > maxWidth) CutWord(text, current.begin, wordEnd, maxWidth, width, lines, current);
            lineHasWord = true;
            pendingSpace = 0;
            pos = wordEnd;
        }
        lines.push_back(current);
        if (newline == std::string_view::npos) break;
        paragraphStart = newline + 1;
    }
    return lines;
}

TextMetrics LayOutText(std::string_view text, const TextStyle& style, float maxWidth, const TextWidthFunction& width,
                       float lineHeight) {
    TextMetrics metrics;
    metrics.plainText = ParseRichText(text, style.richText, style.persianDigits).text;
    metrics.lines = BreakLines(metrics.plainText, maxWidth, width);
    for (const auto& line : metrics.lines) metrics.width = std::max(metrics.width, line.width);
    metrics.height = static_cast<float>(metrics.lines.size()) * lineHeight;
    return metrics;
}
