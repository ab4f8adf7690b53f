#pragma once
// The canvases' contents in drawing order: canvas units by sorting layer, order and enabling,
// each walked depth first in sibling order. Drawing and tap ray-casting both read this list, so
// what is drawn on top is what takes the tap.
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/world/ScreenMapping.h"

class Scene;
class Canvas;
class Graphic;
class Renderer2D;

struct UiItem {
    enum class Kind { Graphic, Renderer, PushClip, PopClip };
    Kind kind = Kind::Graphic;
    const Graphic* graphic = nullptr;
    const Renderer2D* renderer = nullptr;  // particles under a canvas
    const Canvas* canvas = nullptr;
    ScreenMapping mapping;
    float alpha = 1;
    DrawRect clip;  // PushClip: the mask's box in draw-list pixels
};

// Lays out and fits every root canvas of `scene` (null: every scene), then lists the items.
[[nodiscard]] std::vector<UiItem> WalkCanvases(const Scene* scene, bool layOut = true);
