#pragma once
// How world points reach the reference screen: through a camera, or one to one (the world
// space of an overlay canvas is screen pixels). ScreenPlacement turns a rectangle of an
// object's local space into what the draw list wants: a top-left-origin rectangle with a
// rotation about a pivot.
#include "engine/GameObject.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/render/DrawList.h"
#include "engine/world/Camera.h"
#include "engine/world/Rect.h"
#include "engine/world/Sprite.h"

struct ScreenMapping {
    const Camera* camera = nullptr;  // null: world units are screen pixels

    Vector2 ToScreen(const Vector3& world) const { return camera ? camera->WorldToScreenPoint(world).XY() : world.XY(); }
    Vector3 ToWorld(Vector2 screen, float depth) const {
        return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, depth}) : Vector3(screen, depth);
    }
    float PixelsPerUnit() const { return camera ? camera->PixelsPerUnit() : 1.0f; }
};

// A screen point (y up) in draw-list pixels (y down).
inline DrawPoint ToDrawPoint(Vector2 screen) { return {screen.x, Camera::ScreenHeight() - screen.y}; }

struct ScreenPlacement {
    DrawRect dest;
    DrawPoint pivot;  // 0..1 across dest from its top-left corner
    float rotationDegrees = 0;
    bool flipX = false, flipY = false;
};

// Where `localRect` of `object` lands; `pivot` is the point of the rectangle (as fractions) that
// the object's rotation turns about.
[[nodiscard]] ScreenPlacement PlaceOnScreen(const GameObject& object, const Rect& localRect, Vector2 pivot,
                                            const ScreenMapping& mapping);
// The bounding box, in draw-list pixels, of a placement's turned rectangle.
[[nodiscard]] DrawRect BoundsOf(const ScreenPlacement& placement);

// Points a sprite command at the sprite's texture and rectangle.
void UseSprite(DrawSprite& command, const Sprite& sprite);
