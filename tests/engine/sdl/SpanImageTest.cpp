// A picture's runs drawn onto a target give, pixel for pixel, the premultiplied blend of every
// pixel on its own: clear gaps and opaque stretches taken into blended runs, copied runs, and
// the ends of runs cut by a source rect or a clip all land exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdl/SpanImage.h"

namespace {

// One character a pixel: '.' clear (with colour left in it), '#' opaque, '+' translucent.
const std::vector<std::string> Rows = {
    "",                                                            // all clear
    "+",                                                           // one pixel
    "..+.+..++...+++....++++.....",                                // short gaps
    "+...............+................+",                          // gaps of sixteen and more
    "++##++###+#+",                                                // short opaque runs among translucent
    "+################+....################",                      // long opaque runs
    "####################################################",        // opaque, longer than a wide step
    "++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++", // translucent, many wide steps
    "+.#.+.#.+.#.+.#.+.#.+.#.+.#.+.#.+.#.+.#.+.#.+.#.+.#.+.#.+.#",  // every other pixel
    ".......+++++++++...................#########++++++++++......",
};
constexpr int Width = 64;

Uint32 Mixed(int x, int y, Uint32 salt) {
    Uint32 v = static_cast<Uint32>(x) * 2654435761u ^ static_cast<Uint32>(y) * 40503u ^ salt;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    return v ^ (v >> 15);
}

SDL_Surface* Picture() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, Width, static_cast<int>(Rows.size()), 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        const std::string& pattern = Rows[static_cast<size_t>(y)];
        for (int x = 0; x < Width; ++x) {
            const char kind = x < static_cast<int>(pattern.size()) ? pattern[static_cast<size_t>(x)] : '.';
            const Uint32 colour = Mixed(x, y, 7) & 0x00FFFFFFu;
            const Uint32 alpha = kind == '#' ? 255 : kind == '+' ? 1 + Mixed(x, y, 11) % 254 : 0;
            row[x] = alpha << 24 | colour;
        }
    }
    return surface;
}

SDL_Surface* Target(int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < w; ++x) row[x] = Mixed(x, y, 3);
    }
    return surface;
}

Uint32 At(const SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

// The source pixel premultiplied and laid over the target's, each channel on its own.
Uint32 Blended(Uint32 source, Uint32 target) {
    const Uint32 alpha = source >> 24;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 s = shift == 24 ? alpha : (((source >> shift) & 0xFF) * alpha + 127) / 255;
        const Uint32 kept = ((target >> shift) & 0xFF) * (255 - alpha) + 128;
        out |= (s + ((kept + (kept >> 8)) >> 8)) << shift;
    }
    return out;
}

struct Case {
    const char* name;
    int x, y;
    bool withSource;
    SDL_Rect source;
    bool withClip;
    SDL_Rect clip;
};

TEST(SpanImageTest, DrawsEveryPixelAsItsOwnBlend) {
    const Case cases[] = {
        {"whole picture", 5, 3, false, {}, false, {}},
        {"source cutting runs", 2, 1, true, {3, 2, 41, 7}, false, {}},
        {"clip cutting runs", 0, 0, false, {}, true, {7, 1, 29, 8}},
        {"hanging off the left and top", -9, -2, false, {}, false, {}},
        {"hanging off the right", 40, 4, false, {}, false, {}},
    };
    SDL_Surface* picture = Picture();
    const auto image = SpanImage::From(picture);
    ASSERT_TRUE(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* target = Target(80, 16);
        SDL_Surface* expected = Target(80, 16);
        image->DrawOnto(target, c.x, c.y, c.withSource ? &c.source : nullptr, c.withClip ? &c.clip : nullptr);
        const SDL_Rect part = c.withSource ? c.source : SDL_Rect{0, 0, picture->w, picture->h};
        for (int py = part.y; py < part.y + part.h; ++py) {
            for (int px = part.x; px < part.x + part.w; ++px) {
                const int tx = c.x + px - part.x, ty = c.y + py - part.y;
                if (tx < 0 || ty < 0 || tx >= target->w || ty >= target->h) continue;
                if (c.withClip && (tx < c.clip.x || ty < c.clip.y || tx >= c.clip.x + c.clip.w ||
                                   ty >= c.clip.y + c.clip.h))
                    continue;
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(expected->pixels) + ty * expected->pitch);
                row[tx] = Blended(At(picture, px, py), row[tx]);
            }
        }
        for (int y = 0; y < target->h; ++y)
            for (int x = 0; x < target->w; ++x)
                ASSERT_EQ(At(target, x, y), At(expected, x, y)) << "at " << x << ", " << y;
        SDL_FreeSurface(expected);
        SDL_FreeSurface(target);
    }
    SDL_FreeSurface(picture);
}

}  // namespace
