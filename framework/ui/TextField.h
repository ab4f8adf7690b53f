#pragma once
// The kit's text field: a rounded field frame with the typed text and a muted placeholder, over
// the engine's input field (`input`).
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/InputField.h"
#include "framework/ui/Ui.h"

class TextField : public Component {
public:
    WeakRef<InputField> input;  // editor-set

    static TextField& Build(Ui parent, std::string name, std::string placeholder, Vector2 size = {760, 130});
};
