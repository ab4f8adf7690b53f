#pragma once
// Base of what a canvas draws: a colour, and whether it takes taps (a raycast target).
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/DrawList.h"
#include "engine/world/ScreenMapping.h"

class RectTransform;

struct UiDrawContext {
    ScreenMapping mapping;
    float alpha = 1;  // of the canvas groups above
    DrawList* list = nullptr;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplies `color` when drawn: a control's state tint, kept apart so code that writes
    // `color` does not fight the control.
    Color tint = Color::White();

    [[nodiscard]] RectTransform& Rect() const;
    virtual void Draw(const UiDrawContext& context) const = 0;
    // Whether a point of the object's local space takes a tap.
    [[nodiscard]] virtual bool Contains(Vector2 localPoint) const;

    // Layout's natural size of the content (0: none); axis 0 = width, 1 = height.
    [[nodiscard]] virtual float PreferredSize(int /*axis*/) const { return 0; }

protected:
    Color Faded(float alpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    }
};
