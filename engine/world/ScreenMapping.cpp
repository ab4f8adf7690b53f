#include "engine/world/ScreenMapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

ScreenPlacement PlaceOnScreen(const GameObject& object, const Rect& localRect, Vector2 pivot,
                              const ScreenMapping& mapping) {
    Vector3 scale = object.LossyScale();
    Vector2 pivotLocal = localRect.Min() + Vector2(pivot.x * localRect.width, pivot.y * localRect.height);
    Vector2 pivotScreen = mapping.ToScreen(object.TransformPoint(Vector3(pivotLocal, 0)));
    float ppu = mapping.PixelsPerUnit();
    float width = std::abs(localRect.width * scale.x) * ppu, height = std::abs(localRect.height * scale.y) * ppu;

    ScreenPlacement placement;
    placement.flipX = scale.x < 0;
    placement.flipY = scale.y < 0;
    // A mirrored axis puts the pivot at the mirrored fraction of the drawn rectangle.
    float px = placement.flipX ? 1 - pivot.x : pivot.x, py = placement.flipY ? 1 - pivot.y : pivot.y;
    // Unmirrored, pivot 0.25 at screen x 200 with width 100 puts the left edge at 175; mirrored,
    // px is 0.75 and the edge is at 125. The pivot point itself stays put.
    float left = pivotScreen.x - px * width, topUp = pivotScreen.y + (1 - py) * height;
    placement.dest = {left, Camera::ScreenHeight() - topUp, width, height};
    // py counts from the bottom, but the placement's pivot counts from the top.
    placement.pivot = {px, 1 - py};
    placement.rotationDegrees = object.EulerAngles().z;
    return placement;
}

DrawRect BoundsOf(const ScreenPlacement& p) {
    float cx = p.dest.x + p.pivot.x * p.dest.width, cy = p.dest.y + p.pivot.y * p.dest.height;
    float radians = -p.rotationDegrees * std::numbers::pi_v<float> / 180;  // y down: counter-clockwise is negative
    float c = std::cos(radians), s = std::sin(radians);
    float minX = cx, maxX = cx, minY = cy, maxY = cy;
    for (auto [fx, fy] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}) {
        // Corners are taken relative to the pivot, turned, then moved back. At 90 degrees s is -1,
        // so a corner 10 to the right lands 10 above the pivot, at a smaller y.
        float dx = p.dest.x + fx * p.dest.width - cx, dy = p.dest.y + fy * p.dest.height - cy;
        float x = cx + dx * c - dy * s, y = cy + dx * s + dy * c;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void UseSprite(DrawSprite& command, const Sprite& sprite) {
    // The texture's own path, shared with it.
    const auto& texture = sprite.Texture();
    command.image = texture ? ImagePath(std::shared_ptr<const std::string>(texture, &texture->path)) : ImagePath();
    Rect source = sprite.TextureRectFromTop();
    command.source = {source.x, source.y, source.width, source.height};
}
