#pragma once
// A one-line text entry. Tapping it gives it focus; while focused it takes the frame's typed and
// pasted text (newlines dropped) and Backspace, up to `characterLimit` characters (code points;
// 0: no limit), and calls onValueChanged after every change. Return, or losing focus, ends the
// edit: onEndEdit with the text (Return also calls onSubmit). Its text shows in `textComponent`;
// `placeholder` shows while the text is empty.
#include <string>

#include "engine/GameObject.h"
#include "engine/WeakRef.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;
    WeakRef<Text> textComponent;
    WeakRef<GameObject> placeholder;
    int characterLimit = 0;

    const std::string& GetText() const { return text; }
    // Cut to the limit; notifies when it changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnUpdate() override;
    void OnDisabled() override;

private:
    void Insert(const std::string& typed);
    void Backspace();
    void Changed();
    void ShowText();
    void EndEdit(bool submit);

    std::string text;
    bool focused = false;
};
