#pragma once
// One line of a label, from logical order to drawn pixels. FriBiDi resolves the embedding
// levels (paragraph direction forced, as UI labels are Persian); the line is cut into runs of
// one level, face and colour; the runs are reordered by rule L2; each run is shaped by
// SDL2_ttf's HarfBuzz with its own direction and script and drawn left to right on one
// baseline. Whole runs are shaped so letters join and digit runs and Latin words keep their
// order inside a right-to-left line.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/render/RichText.h"
#include "engine/sdl/SdlFonts.h"

struct ShapedRun {
    std::string text;
    FontFace face = FontFace::Arabic;
    bool rightToLeft = false;
    bool arabicScript = false;
    Color color;
    int width = 0;
    // The run's letters in white (their coverage in alpha), rendered when it was shaped: drawing
    // it in any colour, as often as an outline needs, shapes nothing again. Null for a run
    // without ink.
    std::shared_ptr<SDL_Surface> glyphs;
};

// Runs in visual order, left to right.
struct ShapedLine {
    std::vector<ShapedRun> runs;
    int width = 0;
};

struct LineMetrics {
    int ascent = 0;   // baseline below the top of the line box
    int height = 0;   // the line box
};

class SdlTextShaper {
public:
    explicit SdlTextShaper(SdlFonts& fonts);

    // [begin, end) is a byte range of rich.text holding no '\n'.
    [[nodiscard]] ShapedLine Shape(const RichText& rich, size_t begin, size_t end, Color base, bool rightToLeft,
                                   bool bold, int pixelSize);
    // Advance of a piece of one line (a word or a run of spaces) in its logical order; what line
    // breaking sums. Cached per piece and size.
    [[nodiscard]] int WidthOf(std::string_view piece, bool bold, int pixelSize);
    [[nodiscard]] LineMetrics Metrics(bool bold, int pixelSize);

    // Draws the line onto an ARGB8888 surface, its left edge at x and its baseline at y, each run
    // in its own colour.
    void Draw(SDL_Surface* target, const ShapedLine& line, int x, int baseline, bool bold, int pixelSize);

private:
    TTF_Font* Prepare(FontFace face, bool rightToLeft, bool arabicScript, bool bold, int pixelSize);
    int RunWidth(const ShapedRun& run, bool bold, int pixelSize);
    std::shared_ptr<SDL_Surface> RenderRun(const ShapedRun& run, bool bold, int pixelSize);

    SdlFonts& fonts;
    std::unordered_map<std::string, int> widthCache;
};

// True for letters of the Arabic script (Persian included) and their presentation forms.
[[nodiscard]] bool IsArabicScript(char32_t codePoint);
