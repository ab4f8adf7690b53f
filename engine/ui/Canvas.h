#pragma once
// A canvas: the root of a tree of UI objects drawn together, over the world. A root canvas covers
// the reference screen (1080 x 1920): in overlay mode its world space is screen pixels; in camera
// mode it stands `planeDistance` in front of its camera, scaled so that a canvas pixel is a
// screen pixel, and its objects' world positions are world points (a tracer can fly from a
// button to the board).
//
// Canvases are drawn by sorting layer, then sorting order, then in the order they were enabled.
// A nested canvas is part of its parent's drawing unless it overrides the sorting; then it is a
// unit of its own with its own layer and order (a dialog's canvas under the main canvas).
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/world/Camera.h"
#include "engine/world/ScreenMapping.h"

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class RectTransform;

class Canvas final : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    WeakRef<Camera> worldCamera;  // camera mode; empty: the main camera
    float planeDistance = 100;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    [[nodiscard]] bool IsRootCanvas() const;
    // The canvas whose layer and order this one draws with (itself when root or overriding).
    [[nodiscard]] const Canvas& SortingCanvas() const;
    [[nodiscard]] Canvas& RootCanvas();
    // How this canvas's world points reach the screen.
    [[nodiscard]] ScreenMapping Mapping() const;
    // The depth of the root canvas's plane in front of its camera (camera mode).
    [[nodiscard]] float RootCanvasPlane() const;
    // Keeps a root canvas over the screen (and in front of its camera); the frame does it.
    void FitToScreen();

    // Lays out every enabled canvas now (layout groups, size fitters).
    static void ForceUpdateCanvases();

    uint64_t enabledSequence = 0;  // kept by EnabledSet

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
};
