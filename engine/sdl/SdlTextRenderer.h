#pragma once
// Draws labels. Each label is laid out, shaped and rendered once into a texture, kept while it
// is drawn and dropped a few seconds after it was last drawn. A label without colour tags is
// rendered white and tinted when drawn, so colour and alpha tweens reuse the same texture.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "engine/sdl/CanvasViewport.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlTextMeasurer.h"
#include "engine/sdl/SdlTextShaper.h"

class SdlTextRenderer {
public:
    // keepEncodedCopies: labels also keep their pixels for the software fast path (SdlImage).
    explicit SdlTextRenderer(SdlFonts& fonts, bool keepEncodedCopies = false);
    ~SdlTextRenderer();
    SdlTextRenderer(const SdlTextRenderer&) = delete;
    SdlTextRenderer& operator=(const SdlTextRenderer&) = delete;

    // A label ready to draw: its picture, where it goes in output pixels and its tint.
    struct Placed {
        const SdlImage* image;
        SDL_Rect dest;
        Color tint;
    };
    // Lays out and renders the label on first use; nothing for empty or invisible text.
    [[nodiscard]] std::optional<Placed> Place(SDL_Renderer* renderer, const DrawText& text,
                                              const CanvasViewport& viewport);
    // Forgets labels that have not been drawn for a while; call once a frame.
    void EndFrame();
    // Drops every texture, e.g. before the renderer they belong to goes away.
    void Clear();

    SdlTextMeasurer& Measurer() { return measurer; }
    SdlTextShaper& Shaper() { return shaper; }
    size_t CachedLabels() const { return labels.size(); }

    // A label rendered to a surface (ARGB8888, caller frees), lines aligned within it; what Place
    // caches as a picture.
    [[nodiscard]] SDL_Surface* RenderLabel(const DrawText& text, float scale, Color base);

private:
    // Pixels of room a label's shadow or outline needs on every side.
    static int EffectMargin(const DrawText& text, float scale);
    void DrawEffect(SDL_Surface* surface, const DrawText& text, float scale, const std::vector<ShapedLine>& lines,
                    const std::function<void(SDL_Surface*, const std::vector<ShapedLine>&, int, int)>& drawLines);

    struct Label {
        SdlImage image;        // the rows with ink
        int top = 0;           // where those rows start in the line box
        int margin = 0;        // room for the effect left and right of the letters
        int layoutHeight = 0;  // the whole line box, what alignment uses
        bool tinted = false;  // white, tinted at draw time
        uint64_t lastDrawn = 0;
    };

    SdlTextShaper shaper;
    SdlTextMeasurer measurer;
    bool keepEncodedCopies;
    std::unordered_map<std::string, Label> labels;
    std::string key;  // reused for lookups
    uint64_t frame = 0;
};
