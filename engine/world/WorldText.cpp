/*
 * Turns a label's world-unit sizes into one pixel-sized text command centred on the object's
 * screen position; an empty, transparent or zero-sized label adds nothing.
 */
#include "engine/world/WorldText.h"

#include <cmath>

#include "engine/GameObject.h"

void WorldText::Draw(const ScreenMapping& mapping, DrawList& list) const {
    if (text.empty() || color.a <= 0) return;
    const auto& object = GetGameObject();
    Vector3 scale = object.LossyScale();
    float ppu = mapping.PixelsPerUnit();
    DrawText command;
    command.text = text;
    // With fontSize 0.5, scale 2 and 100 pixels per unit this gives 100 pixels; abs keeps a
    // mirrored object's size positive.
    command.style.fontSize = fontSize * std::abs(scale.y) * ppu;
    command.style.bold = bold;
    command.style.persianDigits = persianDigits;
    command.style.rightToLeft = rightToLeft;
    if (command.style.fontSize <= 0) return;
    command.color = color;
    if (!effect.Empty()) {
        const float pixels = std::abs(scale.y) * ppu;
        command.effect = effect;
        command.effect.offset = {effect.offset.x * pixels, effect.offset.y * pixels};
        command.effect.size = effect.size * pixels;
    }
    command.hAlign = hAlign;
    command.vAlign = vAlign;
    command.wrap = size.x > 0;
    float width = size.x * std::abs(scale.x) * ppu, height = size.y * std::abs(scale.y) * ppu;
    // Without wrapping the width is known only after measuring in the final style. The set height
    // stays as a minimum, which leaves vAlign room to work.
    if (!command.wrap) {
        auto metrics = TextMeasurer::Current().Measure(text, command.style, 0);
        width = metrics.width;
        height = std::max(height, metrics.height);
    }
    DrawPoint centre = ToDrawPoint(mapping.ToScreen(object.Position()));
    command.rect = {centre.x - width / 2, centre.y - height / 2, width, height};
    list.Add(std::move(command));
}
