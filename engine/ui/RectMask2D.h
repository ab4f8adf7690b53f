#pragma once
// Clips everything below its object to its rectangle, for drawing and for taps (a scroll view's
// viewport).
#include "engine/Component.h"

class RectMask2D final : public Component {};
