#include "engine/render/TextMeasurer.h"

#include "engine/render/RichText.h"
#include "engine/render/TextLineBreaker.h"
#include "engine/render/Utf8.h"

#include <algorithm>

namespace {

TextMeasurer*& InstalledMeasurer() {
    static TextMeasurer* installed = nullptr;
    return installed;
}

}  // namespace

TextMeasurer& TextMeasurer::Current() {
    static ApproximateTextMeasurer fallback;
    TextMeasurer* installed = InstalledMeasurer();
    return installed ? *installed : fallback;
}

TextMeasurerInstallation::TextMeasurerInstallation(TextMeasurer& measurer) : previous(InstalledMeasurer()) {
    InstalledMeasurer() = &measurer;
}

TextMeasurerInstallation::~TextMeasurerInstallation() { InstalledMeasurer() = previous; }

TextMetrics ApproximateTextMeasurer::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
    TextMetrics metrics;
    metrics.plainText = ParseRichText(text, style.richText, style.persianDigits).text;
    const auto width = [&](std::string_view piece) {
        float total = 0;
        for (size_t pos = 0; pos < piece.size();) {
            const char32_t cp = utf8::Next(piece, pos);
            total += style.fontSize * (cp == U' ' ? 0.3f : 0.5f);
        }
        return total;
    };
    metrics.lines = BreakLines(metrics.plainText, maxWidth, width);
    for (const auto& line : metrics.lines) metrics.width = std::max(metrics.width, line.width);
    metrics.height = static_cast<float>(metrics.lines.size()) * LineHeight(style);
    return metrics;
}

float ApproximateTextMeasurer::LineHeight(const TextStyle& style) { return style.fontSize * 1.3f * style.lineSpacing; }
