#pragma once
// A test object for the attribution set-up: when created it sends one event of its own token
// straight to the attribution service, past the analytics facade.
#include "engine/Component.h"

class Cube : public Component {
protected:
    void OnCreated() override;
};
