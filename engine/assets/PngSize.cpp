/*
 * Takes width and height from the first 24 bytes of a PNG and refuses anything that fails a check;
 * the file reader only fetches those bytes and leaves the judging to the parser.
 */
#include "engine/assets/PngSize.h"

#include <cstdint>
#include <fstream>

namespace {
constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
constexpr size_t HeaderBytes = 24;  // signature, IHDR length and type, width, height
constexpr uint32_t MaxSide = 1u << 15;

uint32_t BigEndian32(std::string_view bytes, size_t at) {
    // Without the unsigned char step, bytes from 0x80 up would sign-extend where char is signed.
    // Bytes 00 00 01 00 give 256.
    auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}
}  // namespace

std::optional<PngSize> ParsePngSize(std::string_view header) {
    if (header.size() < HeaderBytes) return std::nullopt;
    if (header.substr(0, 8) != Signature || header.substr(12, 4) != "IHDR") return std::nullopt;
    uint32_t width = BigEndian32(header, 16), height = BigEndian32(header, 20);
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide) return std::nullopt;
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<PngSize> ReadPngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string header(HeaderBytes, '\0');
    file.read(header.data(), static_cast<std::streamsize>(header.size()));
    // A shorter file leaves a shorter string, which the parser's length check refuses.
    header.resize(static_cast<size_t>(file.gcount()));
    return ParsePngSize(header);
}
