#pragma once
// A picture the renderer draws: its texture and, when drawing into memory with the software
// renderer, a copy of its pixels in runs (SpanImage). SDL's software renderer blends every
// pixel of a texture; copying the runs skips clear ones, copies opaque ones and blends the
// rest premultiplied, which makes icons and labels several times cheaper to draw.
#include <SDL.h>

#include <memory>

#include "engine/sdl/SpanImage.h"

struct SdlImage {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<const SpanImage> spans;  // headless only
    int width = 0;
    int height = 0;

    explicit operator bool() const { return texture != nullptr; }
};

// Makes the image from an ARGB8888 surface (which stays the caller's).
[[nodiscard]] SdlImage MakeSdlImage(SDL_Renderer* renderer, SDL_Surface* pixels, bool keepEncodedCopy);
void DestroySdlImage(SdlImage& image);
