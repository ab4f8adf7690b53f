#pragma once
// The small message box of the voice chat (a note such as "the microphone is off"): it pops in
// over the dialogs and shrinks out of sight two seconds later, staying active; its animation's
// end hides it.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Canvas.h"

class VoiceChatMsgBox : public Component {
public:
    static constexpr double kPopSeconds = 0.2;
    static constexpr double kShownSeconds = 2;

    // Editor-set.
    WeakRef<Canvas> canvas;

    void EnableMsgBox();
    void DisableMsgBox();
    // Bound to the end of the box's animation.
    void OnMessageBoxEndEvent();
};
