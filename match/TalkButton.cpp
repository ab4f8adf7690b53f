#include "match/TalkButton.h"

void TalkButton::OnPointerDown(PointerEventData& data) {
    Button::OnPointerDown(data);
    if (!IsInteractable() || held) return;
    held = true;
    onPress.Invoke();
}

void TalkButton::OnPointerUp(PointerEventData& data) {
    Button::OnPointerUp(data);
    // A press that was reported is always let go, even if the button was turned off meanwhile.
    if (!held) return;
    held = false;
    onRelease.Invoke();
}
