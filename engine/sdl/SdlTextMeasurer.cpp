/*
 * Measures a label at the whole pixel size its font is opened at and scales every width and height
 * back by one factor, so wrapping is decided in canvas units.
 */
#include "engine/sdl/SdlTextMeasurer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextLineBreaker.h"

int PixelSizeOf(float fontSize) {
    // Tested first because clamp lets NaN through and lround has no defined result for it.
    if (!std::isfinite(fontSize)) return 1;
    return static_cast<int>(std::lround(std::clamp(fontSize, 1.0f, 512.0f)));
}

// Fonts are opened at whole pixel sizes; widths scale back to the size asked for.
float CanvasPerPixel(float fontSize, int pixelSize) {
    // A size of 20.4 opens at 20 and gives 1.02, so a word 100 pixels wide measures 102.
    return fontSize > 0 && std::isfinite(fontSize) ? fontSize / static_cast<float>(pixelSize) : 1.0f;
}

SdlTextMeasurer::SdlTextMeasurer(SdlTextShaper& textShaper) : shaper(textShaper) {}

TextMetrics SdlTextMeasurer::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
    const int pixelSize = PixelSizeOf(style.fontSize);
    const float toCanvas = CanvasPerPixel(style.fontSize, pixelSize);
    const auto width = [&](std::string_view piece) {
        return static_cast<float>(shaper.WidthOf(piece, style.bold, pixelSize)) * toCanvas;
    };
    return LayOutText(text, style, maxWidth, width, LineHeight(style));
}

float SdlTextMeasurer::LineHeight(const TextStyle& style) {
    const int pixelSize = PixelSizeOf(style.fontSize);
    return static_cast<float>(shaper.Metrics(style.bold, pixelSize).height) * CanvasPerPixel(style.fontSize, pixelSize) * style.lineSpacing;
}
