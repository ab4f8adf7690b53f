/*
 * Measures the label for layout and turns it into a draw command. Both paths take their settings
 * from Style, but measuring keeps canvas units while Draw scales the font and effect to output
 * pixels.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

TextStyle Text::Style() const {
    TextStyle style;
    style.fontSize = fontSize;
    style.bold = bold;
    style.richText = richText;
    style.persianDigits = persianDigits;
    style.rightToLeft = rightToLeft;
    style.lineSpacing = lineSpacing;
    return style;
}

float Text::PreferredSize(int axis) const {
    if (text.empty()) return 0;
    auto& measurer = TextMeasurer::Current();
    if (axis == 0) return measurer.Measure(text, Style(), 0).width;
    // A width of 0 asks for no wrapping, as in the width measurement above.
    return measurer.Measure(text, Style(), wrap ? Rect().GetRect().width : 0).height;
}

void Text::Draw(const UiDrawContext& context) const {
    Color shown = Faded(context.alpha);
    if (text.empty() || shown.a <= 0) return;
    ScreenPlacement placement = PlaceOnScreen(GetGameObject(), Rect().GetRect(), Rect().Pivot(), context.mapping);
    DrawText command;
    command.text = text;
    command.style = Style();
    command.style.fontSize = fontSize * std::abs(GetGameObject().LossyScale().y) * context.mapping.PixelsPerUnit();
    if (command.style.fontSize <= 0) return;
    command.color = shown;
    command.rect = placement.rotationDegrees == 0 ? placement.dest : BoundsOf(placement);
    // The anchors are listed row by row, three to a row: MiddleRight is 5, giving column 2 and row
    // 1.
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    command.hAlign = column == 0 ? TextHAlign::Left : column == 1 ? TextHAlign::Center : TextHAlign::Right;
    command.vAlign = row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
    command.wrap = wrap;
    command.effect = effect;
    // Keeps the effect in proportion: a font of 36 drawn at 18 halves its offset and size.
    const float scale = command.style.fontSize / fontSize;
    command.effect.offset = {effect.offset.x * scale, effect.offset.y * scale};
    command.effect.size = effect.size * scale;
    context.list->Add(std::move(command));
}
