/*
 * Chooses the picture, lays it out around the object's origin, and issues one sprite command.
 * Bounds and Draw share Shown and LocalRect, so both work from the same picture and local
 * rectangle.
 */
#include "engine/world/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

const Sprite* SpriteRenderer::Shown() const {
    // The returned pointer is borrowed; the material or this renderer keeps the sprite alive.
    if (sharedMaterial && sharedMaterial->mainTexture) return sharedMaterial->mainTexture.get();
    return sprite.get();
}

Rect SpriteRenderer::LocalRect(const Sprite& shown) const {
    Vector2 drawn = drawMode == SpriteDrawMode::Sliced ? size : shown.WorldSize();
    Vector2 pivot = shown.NormalizedPivot();
    // Puts the pivot at the local origin: a 4 by 2 sprite with a centred pivot spans from (-2, -1)
    // to (2, 1).
    return {-pivot.x * drawn.x, -pivot.y * drawn.y, drawn.x, drawn.y};
}

Rect SpriteRenderer::Bounds() const {
    const auto& object = GetGameObject();
    const Sprite* shown = Shown();
    if (!shown) return {object.Position().x, object.Position().y, 0, 0};
    Rect local = LocalRect(*shown);
    Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    // All four corners are needed, since under rotation any of them can be the outermost.
    for (Vector2 corner : {local.Min(), local.Max(), Vector2(local.x, local.Max().y), Vector2(local.Max().x, local.y)}) {
        Vector3 w = object.TransformPoint(Vector3(corner, 0));
        min = {std::min(min.x, w.x), std::min(min.y, w.y)};
        max = {std::max(max.x, w.x), std::max(max.y, w.y)};
    }
    return Rect::FromMinMax(min, max);
}

void SpriteRenderer::Draw(const ScreenMapping& mapping, DrawList& list) const {
    const Sprite* shown = Shown();
    if (!shown || !shown->Texture()) return;
    ScreenPlacement placement = PlaceOnScreen(GetGameObject(), LocalRect(*shown), shown->NormalizedPivot(), mapping);
    DrawSprite command;
    UseSprite(command, *shown);
    command.dest = placement.dest;
    command.pivot = placement.pivot;
    command.rotationDegrees = placement.rotationDegrees;
    // A mirrored scale and the flip flag cancel each other when both are set.
    command.flipX = placement.flipX != flipX;
    command.flipY = placement.flipY != flipY;
    const SpriteBorder& border = shown->Border();
    if (drawMode == SpriteDrawMode::Sliced && !border.Empty()) {
        command.slice = {border.left, border.top, border.right, border.bottom};
        // Screen pixels per texture pixel: the borders scale with the object, not with `size`.
        const float objectScale = std::abs(GetGameObject().LossyScale().x);
        // At 50 screen pixels per unit, object scale 2 and 100 texture pixels per unit, this is 1.
        command.sliceScale = mapping.PixelsPerUnit() * objectScale / shown->PixelsPerUnit();
    }
    Color tint = sharedMaterial ? sharedMaterial->Tint() : Color::White();
    command.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    // Fully transparent sprites add no command.
    if (command.color.a <= 0) return;
    list.Add(std::move(command));
}
