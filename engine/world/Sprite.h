#pragma once
// A rectangle of a texture with a pivot and a scale to world units. Sprites are shared and
// immutable; a copy with another pivot is a new sprite over the same texture.
#include <memory>
#include <string>

#include "engine/Vector2.h"
#include "engine/world/Rect.h"
#include "engine/world/Texture2D.h"

// Nine-slice borders in texture pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Sprite {
public:
    // `rect` in texture pixels from the texture's lower-left corner (clamped into the texture);
    // `pivot` as fractions of the rectangle (0.5, 0.5 is the centre); `pixelsPerUnit` texture
    // pixels per world unit (not positive: 100).
    [[nodiscard]] static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                                              Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                                              SpriteBorder border = {}, std::string name = {});
    // The same texture rectangle and scale with another pivot.
    [[nodiscard]] std::shared_ptr<const Sprite> WithPivot(Vector2 pivot) const;

    const std::string& Name() const { return name; }
    const std::shared_ptr<const Texture2D>& Texture() const { return texture; }
    const Rect& TextureRect() const { return rect; }
    // The rectangle in the texture's own pixel rows, top row first, as the draw list wants it.
    Rect TextureRectFromTop() const;
    Vector2 NormalizedPivot() const { return pivot; }
    Vector2 PivotPixels() const { return {pivot.x * rect.width, pivot.y * rect.height}; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    const SpriteBorder& Border() const { return border; }
    // The sprite's size in world units at scale 1.
    Vector2 WorldSize() const { return rect.Size() / pixelsPerUnit; }

    struct Key {};  // only Create makes sprites
    Sprite(Key, std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
           SpriteBorder border, std::string name);

private:
    std::shared_ptr<const Texture2D> texture;
    Rect rect;
    Vector2 pivot;
    float pixelsPerUnit;
    SpriteBorder border;
    std::string name;
};
