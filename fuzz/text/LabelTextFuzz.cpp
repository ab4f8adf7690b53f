// Labels show what the server sends (names, chat, group texts): markup parsing and line
// breaking must take any bytes, and every span and line must index the plain text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/render/RichText.h"
#include "engine/render/TextLineBreaker.h"
#include "engine/render/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the options and the wrap width, the rest is the label.
    const uint8_t options = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const RichText rich = ParseRichText(text, options & 1, options & 2);
    size_t previousEnd = 0;
    for (const auto& span : rich.spans) {
        if (span.begin < previousEnd || span.end <= span.begin || span.end > rich.text.size()) std::abort();
        previousEnd = span.end;
    }
    const float maxWidth = static_cast<float>(options >> 2) * 4.0f;
    const auto lines = BreakLines(rich.text, maxWidth, [](std::string_view piece) {
        return 10.0f * static_cast<float>(utf8::Decode(piece).size());
    });
    if (lines.empty()) std::abort();
    for (const auto& line : lines)
        if (line.begin > line.end || line.end > rich.text.size()) std::abort();
    return 0;
}
