#pragma once
// The format and pixel size of a downloaded picture, read from its bytes alone (the backend
// decodes the pixels): a PNG's header, or a JPEG's frame header found among its segments.
#include <optional>
#include <string>
#include <string_view>

enum class ImageFormat { Png, Jpeg };

struct ImageSize {
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

// Null for bytes that are neither a PNG nor a JPEG, a JPEG cut short before its frame header,
// or a size of 0 or beyond what any texture can be.
[[nodiscard]] std::optional<ImageSize> ParseImageSize(std::string_view bytes);
// The same for a file; null for one that is missing or unreadable.
[[nodiscard]] std::optional<ImageSize> ReadImageSize(const std::string& path);
// The file name extension a picture of `format` is kept under (".png", ".jpg").
[[nodiscard]] const char* ImageFileExtension(ImageFormat format);
