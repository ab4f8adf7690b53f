/*
 * Builds a framed input box by laying a placeholder label and a text label over each other at the
 * same inset, then pointing the engine's input field at both.
 */
#include "framework/ui/TextField.h"

#include "engine/GameObject.h"

TextField& TextField::Build(Ui parent, std::string name, std::string placeholder, Vector2 size) {
    Ui ui = parent.Child(std::move(name)).Size(size.x, size.y);
    auto& frame = ui.Frame("field");
    // Frame() turns pointer hits off, and this frame is the input's target graphic, so they are
    // turned back on.
    frame.raycastTarget = true;
    auto& field = ui.Add<TextField>();
    const RectOffset inset{36, 36, 12, 12};
    Ui placeholderUi = ui.Child("Placeholder").Stretch(inset);
    placeholderUi.Label(std::move(placeholder), "FieldPlaceholder").wrap = false;
    Ui textUi = ui.Child("Text").Stretch(inset);
    auto& text = textUi.Label("", "Field");
    text.wrap = false;
    auto& input = ui.Add<InputField>();
    input.targetGraphic = WeakRef<Graphic>(&frame);
    input.textComponent = WeakRef(&text);
    input.placeholder = WeakRef(&placeholderUi.Object());
    field.input = WeakRef(&input);
    return field;
}
