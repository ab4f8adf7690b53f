#pragma once
// A label: a logical-order string (Persian or mixed, with <color=#rrggbb> tags) laid out right to
// left, shaped and reordered by the backend at draw time, in its rectangle.
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/TextMeasurer.h"
#include "engine/ui/Graphic.h"

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;  // canvas pixels
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleRight;
    bool wrap = true;            // break lines to the rectangle's width
    bool richText = true;
    bool persianDigits = false;  // show 0-9 as Persian digits
    bool rightToLeft = true;
    float lineSpacing = 1;
    TextEffect effect;  // shadow or outline, in canvas pixels

    [[nodiscard]] TextStyle Style() const;
    void Draw(const UiDrawContext& context) const override;
    // Width: the unwrapped width; height: the height at the current width.
    [[nodiscard]] float PreferredSize(int axis) const override;
    // Text takes no taps by default, so a label never hides its button.
    Text() { raycastTarget = false; }
};
