#pragma once
// A label in the world (the board's turn banner): laid out right to left and shaped at draw
// time like every label, sized in world units and drawn with the world's sorting.
#include <string>

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/world/Renderer2D.h"

class WorldText : public Renderer2D {
public:
    std::string text;           // logical order; <color=#rrggbb> tags allowed
    float fontSize = 0.5f;      // world units at scale 1
    Color color = Color::White();
    Vector2 size;               // the box, centred on the object; width 0: as wide as the text, no wrapping
    TextHAlign hAlign = TextHAlign::Center;
    TextVAlign vAlign = TextVAlign::Middle;
    bool bold = false;
    bool persianDigits = false;
    bool rightToLeft = true;
    // A shadow or outline under the letters, its offset and size in world units at scale 1, so
    // the label stays readable over whatever the world draws behind it.
    TextEffect effect;

    void Draw(const ScreenMapping& mapping, DrawList& list) const override;
};
