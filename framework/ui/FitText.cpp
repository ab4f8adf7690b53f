/*
 * Tries each size on the label itself, stopping once the text fits or another step would pass the
 * minimum: from 40 with a minimum of 25 it goes no lower than 26.
 */
#include "framework/ui/FitText.h"

#include "engine/render/TextMeasurer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void FitTextToWidth(Text& text, float largest, float smallest) {
    const float width = text.Rect().GetRect().width;
    auto& measurer = TextMeasurer::Current();
    text.fontSize = largest;
    while (text.fontSize - 2 >= smallest && measurer.Measure(text.text, text.Style(), 0).width > width) {
        text.fontSize -= 2;
    }
}
