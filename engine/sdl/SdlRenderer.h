#pragma once
// Draws a DrawList with an SDL renderer: the canvas scaled to fit the output, commands in
// order, clips as a stack. Images are loaded from their path once and kept; an image that
// cannot be loaded is logged once and drawn as nothing. Given the surface a software renderer
// draws into, copies (no rotation, flip, slice or scaling; tinted or not) go straight to it as
// copies of their runs (SdlImage), with the renderer flushed first so the order holds; a sprite
// drawn at another size is scaled once per size and then copied the same way, and a radially
// filled one keeps the pixels of its sector from such a copy.
#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/sdl/CanvasViewport.h"
#include "engine/sdl/SdlImage.h"
#include "engine/sdl/SdlTextRenderer.h"

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, SdlTextRenderer& text, SDL_Surface* softwareTarget = nullptr);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the output and draws the list; presenting is the caller's. With `area` (canvas
    // pixels), only the output pixels under it are cleared and drawn, the rest kept as they are.
    void Draw(const DrawList& list, const DrawRect* area = nullptr);
    // Where a label's pixels land on the canvas as the last Draw placed the canvas (its shadow
    // or outline included); empty for a label that shows nothing.
    [[nodiscard]] DrawRect TextBounds(const DrawText& label);
    // Whether two labels draw the same picture at the same pixels with the same tint, as the
    // last Draw placed the canvas (both showing nothing counts as the same).
    [[nodiscard]] bool SameTextPicture(const DrawText& a, const DrawText& b);
    // The whole output pixels an area of the canvas touches, one more on each side for filtered
    // edges, within the output as the last Draw placed the canvas.
    [[nodiscard]] SDL_Rect AreaPixels(const DrawRect& area) const;
    // The pixels of the output as drawn so far (ARGB8888; the caller frees it), or null.
    [[nodiscard]] SDL_Surface* ReadPixels() const;

    const CanvasViewport& Viewport() const { return viewport; }
    SDL_Renderer* Renderer() const { return renderer; }
    size_t CachedImages() const { return images.size(); }
    size_t ComposedSlices() const { return slices.size(); }

private:
    const SdlImage* ImageFor(const std::string& path);  // null: failed to load (logged once)
    // Draws src of the image (whole when null) onto dest, tinted.
    void Copy(const SdlImage& image, const SDL_Rect* src, const SDL_FRect& dest, Color tint);
    SDL_Texture* DiscOfRadius(int radius);

    // Software target: the nine-slice sprite put together at the size of `dest` (output pixels),
    // kept while it is drawn; null when it cannot be made or has not held its size for a frame
    // yet (a sprite that grows or shrinks frame by frame is drawn in pieces, not composed anew
    // at every size it passes through).
    const SdlImage* SlicedImageFor(const DrawSprite& sprite, const DrawRect& source, const DrawRect& dest);
    // Software target: the sprite scaled once to the whole-pixel size `width` x `height`,
    // for a size it keeps from frame to frame (a size seen for the first time, as in a scale
    // tween, is drawn scaled as before); null when there is none yet or it cannot be made.
    // `atFirstSight` makes it at a size seen for the first time too.
    const SdlImage* ScaledImageFor(const std::string& path, const SDL_Rect& source, int width, int height,
                                   bool atFirstSight = false);
    // Software target: a radially filled sprite drawn from its picture at its whole-pixel size,
    // tinted, keeping the pixels of the shown sector; false when there is no such picture yet.
    bool DrawRadialCopy(const DrawSprite& sprite, const SdlImage& image, const DrawRect& source, const DrawRect& dest);
    void ForgetUnusedSlices();
    void DrawSpriteCommand(const DrawSprite& sprite);
    void DrawSolidRectCommand(const DrawSolidRect& rect);
    void DrawLineCommand(const DrawLine& line);
    void DrawRounded(const DrawRect& outputRect, float radius, Color color);
    void PushClip(const DrawRect& rect);
    // Whether a draw's pixels lie wholly outside the innermost clip (never without a clip).
    [[nodiscard]] bool OutsideClip(const SDL_Rect& pixels) const;
    // The same for a command's canvas bounds (turned pictures and lines), a pixel to spare.
    [[nodiscard]] bool OutsideClipAround(const DrawRect& bounds) const;
    void PopClip();

    SDL_Renderer* renderer;
    SdlTextRenderer& text;
    SDL_Surface* softwareTarget;
    CanvasViewport viewport;
    int outputWidth = 0, outputHeight = 0;
    std::unordered_map<std::string, SdlImage> images;
    std::unordered_map<int, SDL_Texture*> discs;
    struct CachedSlice {
        SdlImage image;  // none yet for a scaled size seen once
        uint64_t lastDrawn = 0;
    };
    static constexpr int kMaxSlicedSide = 4096;
    static constexpr uint64_t kSliceLifetimeFrames = 180;
    static constexpr uint64_t kSliceEvictionInterval = 60;
    std::unordered_map<std::string, CachedSlice> slices;  // nine-slice and scaled pictures
    std::unordered_map<std::string, uint64_t> sliceSightings;  // key of a slice not composed yet: frame it was asked
    std::string scaledKey;  // reused for lookups
    std::string slicedKey;  // the same for nine-slice pictures
    uint64_t frame = 0;
    std::vector<SDL_Rect> clips;
    size_t baseClips = 0;  // the area a partial Draw keeps to, under the list's own clips
    std::vector<SDL_Vertex> vertices;  // reused for geometry
    std::vector<int> indices;
};
