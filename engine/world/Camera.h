#pragma once
// An orthographic camera looking along +z with no rotation, over the reference screen
// (1080 x 1920 pixels, origin at the bottom-left corner, y up). `orthographicSize` is half the
// visible height in world units.
//
// Screen and viewport points carry a depth in z: the distance in front of the camera along its
// view (world z = camera z + depth). A point whose depth is negative lies behind the camera.
#include <cstdint>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/world/Rect.h"

class Camera final : public Component {
public:
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::Black();
    // The camera the game means by "the main camera" (the first enabled one that has this set).
    bool isMain = true;

    // The main camera: the earliest enabled camera marked isMain, else the earliest enabled one.
    [[nodiscard]] static Camera* Main();

    static constexpr float ScreenWidth() { return 1080; }
    static constexpr float ScreenHeight() { return 1920; }
    float Aspect() const { return ScreenWidth() / ScreenHeight(); }
    // Screen pixels per world unit (infinite sizes give 0, never a division by zero).
    [[nodiscard]] float PixelsPerUnit() const;

    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // True when the point lies behind the camera (its depth in front of the camera is negative).
    [[nodiscard]] bool IsBehind(const Vector3& world) const;
    // The world rectangle the camera shows.
    [[nodiscard]] Rect VisibleWorldRect() const;

    uint64_t enabledSequence = 0;  // kept by EnabledSet

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
