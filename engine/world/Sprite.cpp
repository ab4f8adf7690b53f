/*
 * Builds immutable sprites; Create corrects the rectangle and scale, and later copies reuse those
 * values.
 */
#include "engine/world/Sprite.h"

#include <algorithm>
#include <utility>

Sprite::Sprite(Key, std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
               SpriteBorder border, std::string name)
    : texture(std::move(texture)), rect(rect), pivot(pivot), pixelsPerUnit(pixelsPerUnit), border(border),
      name(std::move(name)) {}

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, Rect rect, Vector2 pivot,
                                             float pixelsPerUnit, SpriteBorder border, std::string name) {
    if (texture) {
        float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        float x0 = std::clamp(rect.x, 0.0f, w), y0 = std::clamp(rect.y, 0.0f, h);
        // Using x0 and y0 as lower bounds keeps the size from going negative. On a texture 100
        // wide, x -10 with width 50 becomes x 0 with width 40.
        float x1 = std::clamp(rect.x + rect.width, x0, w), y1 = std::clamp(rect.y + rect.height, y0, h);
        rect = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // Written as a negation so that NaN also falls back to 100, as WorldSize divides by this.
    if (!(pixelsPerUnit > 0)) pixelsPerUnit = 100;
    return std::make_shared<const Sprite>(Key{}, std::move(texture), rect, pivot, pixelsPerUnit, border,
                                          std::move(name));
}

std::shared_ptr<const Sprite> Sprite::WithPivot(Vector2 newPivot) const {
    return std::make_shared<const Sprite>(Key{}, texture, rect, newPivot, pixelsPerUnit, border, name);
}

Rect Sprite::TextureRectFromTop() const {
    float textureHeight = texture ? static_cast<float>(texture->height) : rect.height;
    // The top edge is measured down from the texture's top: height 100, y 10 and rectangle height
    // 20 give 70.
    return {rect.x, textureHeight - (rect.y + rect.height), rect.width, rect.height};
}
