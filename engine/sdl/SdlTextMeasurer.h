#pragma once
// Measures labels with the real fonts at their canvas size, breaking lines the way drawing does.
#include "engine/render/TextMeasurer.h"
#include "engine/sdl/SdlTextShaper.h"

class SdlTextMeasurer final : public TextMeasurer {
public:
    explicit SdlTextMeasurer(SdlTextShaper& shaper);

    [[nodiscard]] TextMetrics Measure(std::string_view text, const TextStyle& style, float maxWidth) override;
    [[nodiscard]] float LineHeight(const TextStyle& style) override;

private:
    SdlTextShaper& shaper;
};

// The whole pixel size fonts are opened at for a label's size, and the factor back.
[[nodiscard]] int PixelSizeOf(float fontSize);
[[nodiscard]] float CanvasPerPixel(float fontSize, int pixelSize);
