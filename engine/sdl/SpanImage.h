#pragma once
// A picture kept for copying straight into an ARGB8888 surface: its pixels premultiplied by
// their alpha, and for each row the runs that are not clear, each opaque or translucent. A
// copy skips the clear runs, copies the opaque ones and blends only the translucent ones,
// four pixels at a time. Drawn over what is there, the result is the straight-alpha blend of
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

    int Width() const { return width; }
    int Height() const { return height; }

private:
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
