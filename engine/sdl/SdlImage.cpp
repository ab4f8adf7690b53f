/*
 * Turns a caller's surface into an alpha-blended texture with an optional copy in runs, and frees
 * it again; when no texture can be made the image stays empty.
 */
#include "engine/sdl/SdlImage.h"

SdlImage MakeSdlImage(SDL_Renderer* renderer, SDL_Surface* pixels, bool keepEncodedCopy) {
    SdlImage image;
    image.texture = SDL_CreateTextureFromSurface(renderer, pixels);
    if (!image.texture) return image;
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    image.width = pixels->w;
    image.height = pixels->h;
    if (keepEncodedCopy) image.spans = SpanImage::From(pixels);
    return image;
}

void DestroySdlImage(SdlImage& image) {
    if (image.texture) SDL_DestroyTexture(image.texture);
    image = {};
}
