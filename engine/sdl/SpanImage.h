#pragma once
// A picture kept for copying straight into an ARGB8888 surface: its pixels premultiplied by
// their alpha, and for each row the runs that are not clear: long opaque ones, copied, and
// blended ones, which take in the short clear gaps and opaque runs between translucent pixels
// (lettering is mostly such short runs). A copy skips the clear runs, copies the opaque ones
// and blends the rest, several pixels at a time. Drawn over what is there, the result is the straight-alpha blend of
// the renderer to within a unit per channel.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SpanImage {
public:
    // From an ARGB8888 surface (which stays the caller's); null when it cannot be read.
    [[nodiscard]] static std::shared_ptr<const SpanImage> From(SDL_Surface* argb);

    // Whether `target` is a surface a copy can draw onto: ARGB8888, or XRGB8888 (a window's
    // surface on many displays), whose unused byte takes the blend's alpha.
    [[nodiscard]] static bool CanDrawOnto(const SDL_Surface* target);

    // Draws `source` of the picture (all of it when null) with its top-left corner at (x, y) of
    // `target` (one CanDrawOnto accepts), only inside `clip` (the whole target when null).
    void DrawOnto(SDL_Surface* target, int x, int y, const SDL_Rect* source, const SDL_Rect* clip) const;

    // The pixels a radial fill keeps: those whose centres lie in the sector about `centre` (target
    // pixels) that turns from the direction `from` to the direction `to`, the way angles grow on a
    // y-down target, the short way round unless `wide` (more than half a turn). Directions and
    // offsets from the centre are measured in the picture's unit square: `unitX` and `unitY` are
    // the sizes of a target pixel in it.
    struct Sector {
        float centreX = 0, centreY = 0;
        float unitX = 1, unitY = 1;
        float fromX = 1, fromY = 0, toX = 1, toY = 0;
        bool wide = false;
        [[nodiscard]] bool Keeps(int column, int row) const;
    };
    // DrawOnto multiplied by `tint` (straight RGBA; white leaves the picture as it is), and with
    // `sector` only where that keeps. Drawn over what is there, the result is the renderer's
    // modulated straight-alpha blend to within a unit or two per channel.
    void DrawTintedOnto(SDL_Surface* target, int x, int y, const SDL_Rect* source, const SDL_Rect* clip, SDL_Color tint,
                        const Sector* sector = nullptr) const;

    int Width() const { return width; }
    int Height() const { return height; }

private:
    // Where a draw lands: `drawn` in the target, and the picture's row and columns [first, last)
    // at its top-left corner; none when nothing of it shows.
    struct Placement {
        SDL_Rect drawn{};
        int firstRow = 0;
        int first = 0, last = 0;
    };
    [[nodiscard]] bool Place(const SDL_Surface* target, int x, int y, const SDL_Rect* source, const SDL_Rect* clip,
                             Placement& placement) const;

    struct Run {
        size_t first;  // its first pixel in `pixels`
        int start;     // its first column
        int length;
        bool opaque;
    };

    int width = 0;
    int height = 0;
    std::vector<Uint32> pixels;    // premultiplied, the runs' only, one after another
    std::vector<Run> runs;         // the rows' runs, row after row
    std::vector<size_t> rowRuns;   // where each row's runs begin in `runs`; one more at the end
};
