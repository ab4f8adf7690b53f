#pragma once
// What changed between the frame on screen and the next one, for a backend that keeps its last
// picture and paints again only the part that changed: a turn banner that pulses or a timer
// ring that empties then costs the pixels it covers, not the whole screen.
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/DrawList.h"

// Where a label's pixels land, its shadow or outline included (letters may run past its rect).
using TextBoundsFn = std::function<DrawRect(const DrawText&)>;
// Whether two labels put the same pixels in the same places: a label drawn at whole pixel sizes
// looks the same over a range of sizes (a pulsing banner between two of them).
using SameTextPictureFn = std::function<bool(const DrawText&, const DrawText&)>;

// The canvas area a command may paint: conservative, never smaller than what it covers.
[[nodiscard]] DrawRect CommandBounds(const DrawCommand& command, const TextBoundsFn& textBounds);

// The smallest rect holding both; an empty rect adds nothing.
[[nodiscard]] DrawRect UnionOf(const DrawRect& a, const DrawRect& b);

// The canvas areas that hold every command that differs between `shown` and `next`, as drawn in
// either: none when the lists are the same picture, nullopt when the whole picture must be
// drawn again (the lists differ in length, canvas or background, or a clip differs). Areas that
// touch are merged; past `maxAreas`, all become one. Labels that `samePicture` finds the same
// change nothing.
[[nodiscard]] std::optional<std::vector<DrawRect>> ChangedAreas(const DrawList& shown, const DrawList& next,
                                                                const TextBoundsFn& textBounds, size_t maxAreas = 4,
                                                                const SameTextPictureFn& samePicture = {});
