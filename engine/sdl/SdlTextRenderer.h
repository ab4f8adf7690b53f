#pragma once
// Draws labels. Each label is laid out, shaped and rendered once into a texture, kept while it
// is drawn and dropped a few seconds after it was last drawn. A label without colour tags is
// rendered white and tinted when drawn, so colour and alpha tweens reuse the same texture.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "engine/sdl/CanvasViewport.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTextShaper.h"

class SdlTextRenderer {
public:
    explicit SdlTextRenderer(SdlFonts& fonts);
    ~SdlTextRenderer();
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    void Draw(SDL_Renderer* renderer, const DrawText& text, const CanvasViewport& viewport);
    // Forgets labels that have not been drawn for a while; call once a frame.
    void EndFrame();
    // Drops every texture, e.g. before the renderer they belong to goes away.
    void Clear();

    SdlTextMeasurer& Measurer() { return measurer; }
    SdlTextShaper& Shaper() { return shaper; }
    size_t CachedLabels() const { return labels.size(); }

    // A label rendered to a surface (ARGB8888, caller frees), lines aligned within it; what Draw
    // caches as a texture.
    [[nodiscard]] SDL_Surface* RenderLabel(const DrawText& text, float scale, Color base);

private:
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool tinted = false;  // white, tinted at draw time
        uint64_t lastDrawn = 0;
    };

    SdlTextShaper shaper;
    SdlTextMeasurer measurer;
    std::unordered_map<std::string, Label> labels;
    std::string key;  // reused for lookups
    uint64_t frame = 0;
};
