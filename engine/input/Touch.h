#pragma once
// One finger (or the held left mouse button) as a frame sees it.
#include <cstdint>

#include "engine/Vector2.h"
#include "engine/input/InputEvents.h"

struct Touch {
    int64_t fingerId = 0;
    Vector2 position;       // screen pixels of the reference canvas, y up
    Vector2 deltaPosition;  // moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    PointerSource source = PointerSource::Touch;
};
