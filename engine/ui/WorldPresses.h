#pragma once
// Presses on the world: a finger that goes down is carried through the main camera into the
// world, and the first 2D collider there (Physics2D's order) hands it to its object's
// IMouseDownHandler components. The event system runs it each frame after the interface's own
// handling.
#include "engine/Vector2.h"

namespace WorldPresses {
// One press at `screen` (screen pixels, as touches give them); false when nothing took it.
bool Press(Vector2 screen);
}  // namespace WorldPresses
