#pragma once
// The seat colours of the interface's palette (UiTheme.json), for the board's effects that are
// tinted in code: the tracer's smoke. Index 0 is red (Player_One) to 3 yellow (Player_Four).
#include "engine/Color.h"

namespace BoardPalette {
// White, with a log line, when the palette cannot be read.
[[nodiscard]] Color Seat(int index);
}  // namespace BoardPalette
