#pragma once
// Our own line breaking, in logical order, shared by every measurer so layout and drawing agree.
// Lines end at '\n'; with a width, they also break after spaces (the spaces hang past the
// edge and are not counted), and a word wider than the line is cut between code points.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/render/TextMeasurer.h"

// Width of a piece of one line; called for single words, runs of spaces and, when a word must
// be cut, for its prefixes.
using TextWidthFunction = std::function<float(std::string_view)>;

[[nodiscard]] std::vector<TextLineSpan> BreakLines(std::string_view text, float maxWidth,
                                                  const TextWidthFunction& width);

// The whole measuring step every measurer shares: markup and digits, line breaks, size.
[[nodiscard]] TextMetrics LayOutText(std::string_view text, const TextStyle& style, float maxWidth,
                                     const TextWidthFunction& width, float lineHeight);
