#pragma once
// A picture the renderer draws: its texture and, when drawing into memory with the software
// renderer, a run-length-encoded copy of its pixels. SDL's software renderer blends every
// pixel of a texture; blitting the encoded copy skips clear runs and copies opaque ones,
// which makes icons and labels several times cheaper to draw.
#include <SDL.h>

struct SdlImage {
    SDL_Texture* texture = nullptr;
    SDL_Surface* encoded = nullptr;  // headless only
    int width = 0;
    int height = 0;

    explicit operator bool() const { return texture != nullptr; }
};

// Makes the image from an ARGB8888 surface (which stays the caller's).
[[nodiscard]] SdlImage MakeSdlImage(SDL_Renderer* renderer, SDL_Surface* pixels, bool keepEncodedCopy);
void DestroySdlImage(SdlImage& image);
