#pragma once
// The push-to-talk button: a button that also tells when the finger goes down on it and when it
// comes up again (wherever it is by then), while it is interactable.
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"

class TalkButton : public Button {
public:
    UiEvent<> onPress;
    UiEvent<> onRelease;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

private:
    bool held = false;
};
