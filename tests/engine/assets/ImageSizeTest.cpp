/*
 * Checks that picture sizes are read from the header bytes alone, for PNG and JPEG, and that
 * malformed input gives no result. The helpers assemble files byte by byte, so each case can break
 * one length, marker or side. One table then feeds them all through the same parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ImageSize.h"

namespace {

// Taking ints allows values above 127, such as 0xFF, in the braces, where a list of signed char
// would be rejected as narrowing.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// A JPEG's start, then `segments`, then a frame header of `marker` for `width` x `height`.
std::string Jpeg(const std::string& segments, int marker, int width, int height) {
    // The length 0x11 is 17: 2 for itself, 1 for precision, 4 for the sides, 1 for the component
    // count and 9 for three components. Height comes before width, so 640 x 480 is written as 01
    // E0 02 80.
    return Bytes({0xFF, 0xD8}) + segments +
           Bytes({0xFF, marker, 0x00, 0x11, 0x08, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 3}) +
           std::string(9, '\x01') + Bytes({0xFF, 0xD9});
}

// The length 0x10 counts its own 2 bytes, the 4 letters and 10 zeros.
const std::string kApp0 = Bytes({0xFF, 0xE0, 0x00, 0x10}) + "JFIF" + std::string(10, '\0');
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + Bytes({0, 0, 0, 3, 0, 0, 0, 2});

TEST(ImageSizeTest, ReadsPngAndJpegHeadersAndRefusesAnythingElse) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<ImageFormat> format;
        int width = 0, height = 0;
    };
    const std::string baseline = Jpeg(kApp0, 0xC0, 640, 480);
    // A missing format means the bytes must be refused. The cut case keeps 2 + 18 + 4 bytes,
    // ending right after the frame's length field.
    const std::vector<Case> cases{
        {"png", kPng, ImageFormat::Png, 3, 2},
        {"baseline jpeg", baseline, ImageFormat::Jpeg, 640, 480},
        {"progressive jpeg", Jpeg(kApp0, 0xC2, 17, 1000), ImageFormat::Jpeg, 17, 1000},
        {"tables and fill bytes before the frame",
         Jpeg(kApp0 + Bytes({0xFF, 0xC4, 0x00, 0x03, 0x00, 0xFF, 0xFF, 0xDB, 0x00, 0x02}), 0xC1, 8, 8),
         ImageFormat::Jpeg, 8, 8},
        {"a large metadata segment first",
         Jpeg(Bytes({0xFF, 0xE1, 0xFF, 0xFF}) + std::string(0xFFFD, 'x'), 0xC0, 9, 7), ImageFormat::Jpeg, 9, 7},
        {"jpeg cut inside the frame header", baseline.substr(0, kApp0.size() + 6), std::nullopt},
        {"segment longer than the file", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x7F, 0xFF, 0, 0}), std::nullopt},
        {"segment length below its own two bytes", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xC0}), std::nullopt},
        {"scan before any frame", Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}) + baseline, std::nullopt},
        {"garbage between segments", Bytes({0xFF, 0xD8, 0x12}) + baseline, std::nullopt},
        {"zero width", Jpeg(kApp0, 0xC0, 0, 480), std::nullopt},
        {"side beyond any texture", Jpeg(kApp0, 0xC0, 0xFFFF, 4), std::nullopt},
        {"html", "<html>no picture</html>", std::nullopt},
        {"empty", "", std::nullopt},
        {"jpeg start alone", Bytes({0xFF, 0xD8}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto size = ParseImageSize(c.bytes);
        ASSERT_EQ(size.has_value(), c.format.has_value());
        if (!size) continue;
        EXPECT_EQ(size->format, *c.format);
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
    EXPECT_STREQ(ImageFileExtension(ImageFormat::Jpeg), ".jpg");
    EXPECT_STREQ(ImageFileExtension(ImageFormat::Png), ".png");
}

}  // namespace
