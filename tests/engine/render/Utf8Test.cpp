/*
 * Checks the UTF-8 helpers on valid and malformed input. Decoding does not fail: each byte that
 * cannot be used becomes U+FFFD and decoding resumes at the next byte, so the text after an error
 * survives.
 */
#include "engine/render/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, MalformedBytesDecodeAsReplacementOneByteAtATime) {
    struct Case {
        std::string name;
        std::string bytes;
        std::u32string decoded;
    };
    // A truncated E2 82 gives two replacements, one for each byte. Some literals are split in two
    // because a hex escape would otherwise take the following letter a as another digit.
    const std::vector<Case> cases = {
        {"ASCII and Persian", "a\xD8\xB3", U"aس"},
        {"four-byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"lone continuation byte", "\x80" "a", U"\uFFFDa"},
        {"truncated sequence at the end", "a\xE2\x82", U"a\uFFFD\uFFFD"},
        {"sequence cut by an ASCII byte", "\xE2" "a", U"\uFFFDa"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead byte", "\xFF", U"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8::Decode(c.bytes), c.decoded);
    }
}

TEST(Utf8Test, OffsetsPointAtEachCodePointAndEndAtTheSize) {
    std::vector<size_t> offsets;
    const std::u32string decoded = utf8::DecodeWithOffsets("aس\x80", offsets);
    EXPECT_EQ(decoded, U"aس\uFFFD");
    // The Persian letter takes two bytes, so the stray byte is at 3. The extra last entry is the
    // size, 4, which gives the last code point an end too.
    EXPECT_EQ(offsets, (std::vector<size_t>{0, 1, 3, 4}));
}

TEST(Utf8Test, AppendRoundTripsAndReplacesWhatIsNotACodePoint) {
    std::string out;
    for (char32_t cp : {U'a', U'س', U'€', U'\U0001F600'}) utf8::Append(out, cp);
    EXPECT_EQ(utf8::Decode(out), U"aس€\U0001F600");
    std::string bad;
    // 0xD800 is a surrogate and has no UTF-8 form. The bytes EF BF BD encode U+FFFD.
    utf8::Append(bad, 0xD800);
    EXPECT_EQ(bad, "\xEF\xBF\xBD");
}

}  // namespace
