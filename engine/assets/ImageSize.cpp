#include "engine/assets/ImageSize.h"

#include <cstdint>
#include <fstream>

#include "engine/assets/PngSize.h"

namespace {
constexpr uint32_t MaxSide = 1u << 15;
// A JPEG's frame header can follow large metadata segments (EXIF thumbnails, colour profiles);
// no picture the game downloads keeps it further in than this.
constexpr size_t MaxJpegHeaderSearch = 4u << 20;

uint32_t Byte(std::string_view bytes, size_t at) { return static_cast<unsigned char>(bytes[at]); }
uint32_t BigEndian16(std::string_view bytes, size_t at) { return Byte(bytes, at) << 8 | Byte(bytes, at + 1); }

// Start-of-frame markers: every coding but the Huffman table (C4), arithmetic conditioning (CC)
// and the reserved C8, which share the range.
bool IsFrameHeader(uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
// Markers that stand alone, with no length after them.
bool StandsAlone(uint32_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

std::optional<ImageSize> ParseJpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || Byte(bytes, 0) != 0xFF || Byte(bytes, 1) != 0xD8) return std::nullopt;
    size_t at = 2;
    while (at + 1 < bytes.size()) {
        if (Byte(bytes, at) != 0xFF) return std::nullopt;  // segments follow one another
        uint32_t marker = Byte(bytes, at + 1);
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        if (StandsAlone(marker)) continue;
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00) return std::nullopt;
        if (at + 2 > bytes.size()) return std::nullopt;
        uint32_t length = BigEndian16(bytes, at);  // counts itself
        if (length < 2 || at + length > bytes.size()) return std::nullopt;
        if (IsFrameHeader(marker)) {
            if (length < 7) return std::nullopt;  // length, precision, height, width
            uint32_t height = BigEndian16(bytes, at + 3), width = BigEndian16(bytes, at + 5);
            if (width == 0 || height == 0 || width > MaxSide || height > MaxSide) return std::nullopt;
            return ImageSize{ImageFormat::Jpeg, static_cast<int>(width), static_cast<int>(height)};
        }
        at += length;
    }
    return std::nullopt;
}
}  // namespace

std::optional<ImageSize> ParseImageSize(std::string_view bytes) {
    if (auto png = ParsePngSize(bytes)) return ImageSize{ImageFormat::Png, png->width, png->height};
    return ParseJpegSize(bytes.substr(0, MaxJpegHeaderSearch));
}

std::optional<ImageSize> ReadImageSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes(MaxJpegHeaderSearch, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    return ParseImageSize(bytes);
}

const char* ImageFileExtension(ImageFormat format) { return format == ImageFormat::Jpeg ? ".jpg" : ".png"; }
