/*
 * Edits a line of text and keeps its focus in step with the event system's selection. Activation
 * selects the field, which calls back into OnSelect to set the focus; losing the selection, being
 * disabled and Return lead to EndEdit. While focused, each update feeds typed text and key presses
 * to Insert and Backspace, which report through Changed.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/render/Utf8.h"

namespace {
// `value` cut to at most `limit` code points (0: no limit).
std::string Limited(const std::string& value, int limit) {
    if (limit <= 0) return value;
    size_t pos = 0;
    // Steps by whole code points, so a cut can't split a character: a limit of 2 on "aéb" stops at
    // byte 3, after the two-byte é.
    for (int count = 0; count < limit && pos < value.size(); ++count) utf8::Next(value, pos);
    return value.substr(0, pos);
}
}  // namespace

void InputField::SetTextWithoutNotify(std::string value) {
    text = Limited(value, characterLimit);
    ShowText();
}

void InputField::SetText(std::string value) {
    std::string before = text;
    SetTextWithoutNotify(std::move(value));
    // Compared after the cut, so a value that differs only beyond the limit notifies nobody.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::ShowText() {
    if (auto* t = textComponent.Get()) t->text = text;
    if (auto* p = placeholder.Get()) p->SetActive(text.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // With no event system, or when already selected, OnSelect would not be called, so the focus
    // is set directly below.
    if (auto* events = EventSystem::Current(); events && events->CurrentSelectedGameObject() != &GetGameObject()) {
        events->SetSelectedGameObject(&GetGameObject());  // calls OnSelect
        return;
    }
    focused = true;
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    EndEdit(false);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() {
    if (IsActiveAndEnabled() && IsInteractable()) focused = true;
}
void InputField::OnDeselect() { DeactivateInputField(); }
void InputField::OnDisabled() {
    Selectable::OnDisabled();
    DeactivateInputField();
}

void InputField::EndEdit(bool submit) {
    // Must come first: clearing the selection calls OnDeselect, which would end the edit a second
    // time if the field were still focused.
    focused = false;
    if (auto* events = EventSystem::Current(); events && events->CurrentSelectedGameObject() == &GetGameObject()) {
        events->SetSelectedGameObject(nullptr);
    }
    std::string ended = text;  // a listener may change the field
    onEndEdit.Invoke(ended);
    if (submit) onSubmit.Invoke(ended);
}

void InputField::Insert(const std::string& typed) {
    std::string clean;
    for (char c : typed) {
        if (c != '\n' && c != '\r') clean.push_back(c);
    }
    if (clean.empty()) return;
    std::string before = text;
    text = Limited(text + clean, characterLimit);
    if (text != before) Changed();
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Back to the start of the last code point (continuation bytes are 10xxxxxx).
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // For "aé", three bytes, end goes from 2 back to 1 and "a" remains.
    text.erase(end);
    Changed();
}

void InputField::Changed() {
    ShowText();
    onValueChanged.Invoke(text);
}

void InputField::OnUpdate() {
    Selectable::OnUpdate();
    if (!focused) return;
    auto* input = InputSystem::Current();
    if (!input) return;
    // Typed text goes in before the keys are handled, so a Return in the same frame submits it
    // too.
    for (const auto& typed : input->TextInput()) Insert(typed.text);
    for (const auto& key : input->KeyPresses()) {
        if (key.key == KeyCode::Backspace) Backspace();
        if (key.key == KeyCode::Return && !key.repeat) {
            EndEdit(true);
            return;
        }
    }
}
