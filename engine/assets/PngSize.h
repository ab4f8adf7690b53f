#pragma once
// The pixel size of a PNG file, read from its header alone (the backend decodes the pixels).
#include <optional>
#include <string>
#include <string_view>

struct PngSize {
    int width = 0;
    int height = 0;
};

// Null for a file that is missing, shorter than a PNG header, not a PNG, or claims a size of 0
// or beyond what any texture can be.
[[nodiscard]] std::optional<PngSize> ReadPngSize(const std::string& path);
[[nodiscard]] std::optional<PngSize> ParsePngSize(std::string_view header);
