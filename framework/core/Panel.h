#pragma once
// The base of every full screen. Screens sit on the coordinator's stack; a screen closes itself
// through the coordinator, which is the client's back navigation.
#include "engine/Component.h"

class Panel : public Component {
public:
    // Guards that subclasses set and test so that their closing and tear-down run once.
    bool IsCloseCalled = false;
    bool IsDestroyCalled = false;
    bool IsEscapeButtonEnabled = true;

    // Goes one screen back (ClientCoordinator::Back with no dialog).
    virtual void Close();
    // The screen's own Close (its tidy-up included), while the escape button is enabled.
    virtual void OnEscapeButton();
};
