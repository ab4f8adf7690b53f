/*
 * Picks the main camera among the enabled ones and converts points between screen, viewport and
 * world. The viewport, 0 to 1 across the screen, is the middle step: both screen-world conversions
 * are chained through it, and depth passes along in z.
 */
#include "engine/world/Camera.h"

#include "engine/GameObject.h"
#include "engine/world/EnabledSet.h"

void Camera::OnEnabled() { EnabledSet<Camera>::Add(this); }
void Camera::OnDisabled() { EnabledSet<Camera>::Remove(this); }

Camera* Camera::Main() {
    const auto& all = EnabledSet<Camera>::All();
    // The set is in enabling order, so the first match is the earliest enabled.
    for (auto* c : all) {
        if (c->isMain) return c;
    }
    return all.empty() ? nullptr : all.front();
}

float Camera::PixelsPerUnit() const {
    // The screen height spans twice the size: at size 5, 1920 / 10 gives 192 pixels per unit.
    return orthographicSize > 0 ? ScreenHeight() / (2 * orthographicSize) : 0.0f;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / ScreenWidth(), screen.y / ScreenHeight(), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * ScreenWidth(), viewport.y * ScreenHeight(), viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Vector3 eye = GetGameObject().Position();
    float halfHeight = orthographicSize, halfWidth = orthographicSize * Aspect();
    // Maps 0..1 to -1..1 around the eye: viewport y 0.75 at size 5 lies 2.5 units above it.
    return {eye.x + (viewport.x * 2 - 1) * halfWidth, eye.y + (viewport.y * 2 - 1) * halfHeight, eye.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 eye = GetGameObject().Position();
    float halfHeight = orthographicSize, halfWidth = orthographicSize * Aspect();
    // Without a visible height there is nothing to divide by, so points land at the centre with
    // their depth kept. The negated test catches NaN too.
    if (!(halfHeight > 0)) return {0.5f, 0.5f, world.z - eye.z};
    return {((world.x - eye.x) / halfWidth + 1) / 2, ((world.y - eye.y) / halfHeight + 1) / 2, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

bool Camera::IsBehind(const Vector3& world) const { return WorldToViewportPoint(world).z < 0; }

Rect Camera::VisibleWorldRect() const {
    Vector3 min = ViewportToWorldPoint({0, 0, 0}), max = ViewportToWorldPoint({1, 1, 0});
    return Rect::FromMinMax(min.XY(), max.XY());
}
