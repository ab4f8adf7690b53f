/*
 * Holds one pointer for the whole process to the measurer in use, and falls back to fixed advances
 * while it is null. An installation saves the old pointer and restores it, so nested ones must end
 * in reverse order, and a measurer must outlive its installation.
 */
#include "engine/render/TextMeasurer.h"

#include "engine/render/TextLineBreaker.h"
#include "engine/render/Utf8.h"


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
    const auto width = [&](std::string_view piece) {
        float total = 0;
        for (size_t pos = 0; pos < piece.size();) {
            const char32_t cp = utf8::Next(piece, pos);
            // At font size 10, "ab c" measures 5 + 5 + 3 + 5 = 18.
            total += style.fontSize * (cp == U' ' ? 0.3f : 0.5f);
        }
        return total;
    };
    return LayOutText(text, style, maxWidth, width, LineHeight(style));
}

float ApproximateTextMeasurer::LineHeight(const TextStyle& style) { return style.fontSize * 1.3f * style.lineSpacing; }
