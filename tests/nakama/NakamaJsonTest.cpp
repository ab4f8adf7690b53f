// Reading the server's JSON: int64 from strings, bytes from base64, times from RFC 3339,
// missing fields at their defaults, and wrong types refused rather than guessed.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "sdk/nakama/NakamaJson.h"

namespace {

using namespace NakamaJson;
using namespace std::chrono;

// Checks the helpers that turn the server's JSON into C++ values. Text goes through ParseObject,
// and the Read functions then take one field by name: an absent field gives a default or an unset
// optional, a wrong type throws NakamaDecodeError. The plain decoders for base64 and times return
// an empty optional on bad input instead of throwing. Most tests are tables in which nullopt as
// the expected value means that the input must be refused.
TEST(NakamaJson, Int64sAreReadFromStringsAndNumbersWithoutLosingPrecision) {
    struct Case {
        const char* name;
        const char* json;
        std::optional<int64_t> expected;  // nullopt: refused
    };
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so the string
    // must not pass through one. 9223372036854775808 is one above the largest int64.
    // 18446744073709551615 fits an unsigned 64-bit integer and would turn into -1 if simply cast.
    const Case cases[] = {
        {"string", R"({"v":"60"})", 60},
        {"beyond 2^53 as a string", R"({"v":"9007199254740993"})", 9007199254740993},
        {"negative", R"({"v":"-3"})", -3},
        {"largest", R"({"v":"9223372036854775807"})", std::numeric_limits<int64_t>::max()},
        {"number", R"({"v":42})", 42},
        {"whole float", R"({"v":5.0})", 5},
        {"missing", R"({})", 0},
        {"null", R"({"v":null})", 0},
        {"fraction", R"({"v":1.5})", std::nullopt},
        {"overflowing string", R"({"v":"9223372036854775808"})", std::nullopt},
        {"overflowing number", R"({"v":18446744073709551615})", std::nullopt},
        {"text", R"({"v":"12abc"})", std::nullopt},
        {"empty string", R"({"v":""})", std::nullopt},
        {"bool", R"({"v":true})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = ParseObject(c.json);
        // Tests whether a value is expected, not whether it is nonzero: the missing and null cases
        // expect 0 and still take this branch.
        if (c.expected) {
            EXPECT_EQ(ReadInt64(object, "v"), *c.expected);
        } else {
            EXPECT_THROW((void)ReadInt64(object, "v"), NakamaDecodeError);
        }
    }
}

TEST(NakamaJson, Int32sAreRangeCheckedAndWrappersKeepUnsetApartFromZero) {
    EXPECT_EQ(ReadInt32(ParseObject(R"({"v":"7"})"), "v"), 7);
    // One above the largest int32, 2147483647; plain narrowing would wrap it to -2147483648.
    EXPECT_THROW((void)ReadInt32(ParseObject(R"({"v":2147483648})"), "v"), NakamaDecodeError);
    EXPECT_EQ(ReadOptionalInt32(ParseObject(R"({"v":0})"), "v"), std::optional<int32_t>(0));
    EXPECT_EQ(ReadOptionalInt32(ParseObject(R"({})"), "v"), std::nullopt);
    EXPECT_EQ(ReadOptionalBool(ParseObject(R"({"v":false})"), "v"), std::optional<bool>(false));
    // An empty string counts as set, while null on the next line counts as unset, just like an
    // absent field.
    EXPECT_EQ(ReadOptionalString(ParseObject(R"({"v":""})"), "v"), std::optional<std::string>(""));
    EXPECT_EQ(ReadOptionalString(ParseObject(R"({"v":null})"), "v"), std::nullopt);
}

TEST(NakamaJson, WrongTypesAreRefusedAndMissingFieldsAreDefaults) {
    auto object = ParseObject(R"({"s":5,"b":"true","m":{"k":1},"l":{"x":1},"o":[]})");
    EXPECT_THROW((void)ReadString(object, "s"), NakamaDecodeError);
    EXPECT_THROW((void)ReadBool(object, "b"), NakamaDecodeError);
    // The field is an object, as a map should be; it is refused because its value 1 is not a
    // string.
    EXPECT_THROW((void)ReadStringMap(object, "m"), NakamaDecodeError);
    EXPECT_THROW((void)ReadStringArray(object, "l"), NakamaDecodeError);
    EXPECT_THROW((void)ReadObject(object, "o"), NakamaDecodeError);
    // The container itself is checked too: looking up a field in an array throws and does not
    // count as a missing field.
    EXPECT_THROW((void)ReadString(Json::array(), "s"), NakamaDecodeError);
    EXPECT_EQ(ReadString(object, "absent"), "");
    EXPECT_FALSE(ReadBool(object, "absent"));
    EXPECT_TRUE(ReadStringMap(object, "absent").empty());
    EXPECT_TRUE(ReadObject(object, "absent").empty());
    EXPECT_THROW((void)ParseObject("[]"), NakamaDecodeError);
    EXPECT_THROW((void)ParseObject("{\"a\":"), NakamaDecodeError);
    // Parse reports bad text through its result, where ParseObject throws.
    EXPECT_FALSE(Parse("\xff\xfe"));  // not UTF-8
}

TEST(NakamaJson, Base64InBothAlphabetsWithOrWithoutPadding) {
    // The length is given because the third byte is zero, and a plain C string would end there.
    // The first two bytes encode to + and /, the characters in which the two alphabets differ.
    const std::string bytes("\xfb\xff\x00\x01z", 5);
    EXPECT_EQ(Base64Encode(bytes), "+/8AAXo=");
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::string> expected;
    };
    // Padding may be left out, but if present it must fill the last group of four: eg== is
    // accepted and eg= is not. A lone character carries 6 bits, too few for one byte.
    const Case cases[] = {
        {"standard padded", "+/8AAXo=", bytes},
        {"standard unpadded", "+/8AAXo", bytes},
        {"url-safe", "-_8AAXo", bytes},
        {"empty", "", std::string()},
        {"one byte", "eg==", "z"},
        {"a stray character", "+/8A*Xo=", std::nullopt},
        {"padding in the middle", "eg==eg==", std::nullopt},
        {"too much padding", "e===", std::nullopt},
        {"a lone character", "e", std::nullopt},
        {"wrong padding length", "eg=", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Base64Decode(c.text), c.expected);
    }
    EXPECT_THROW((void)ReadBytes(ParseObject(R"({"d":"not base64!"})"), "d"), NakamaDecodeError);
    // Lengths 0 to 7 cover every remainder of division by three, and so endings with no, one and
    // two padding characters.
    for (size_t n = 0; n < 8; ++n) {
        std::string data(n, '\x9c');
        EXPECT_EQ(Base64Decode(Base64Encode(data)), data);
    }
}

TEST(NakamaJson, TimesAreRfc3339) {
    // Builds the expected instant by calendar arithmetic, without the parser under test.
    auto at = [](int y, unsigned mo, unsigned d, int h, int mi, int s) {
        return NakamaTimePoint(sys_days(year{y} / mo / d) + hours(h) + minutes(mi) + seconds(s));
    };
    struct Case {
        const char* name;
        const char* text;
        std::optional<NakamaTimePoint> expected;
    };
    // Offsets are subtracted to reach UTC: 18:05:51 at +03:30 and 09:35:51 at -05:00 are both
    // 14:35:51Z.
    const Case cases[] = {
        {"UTC", "2026-12-27T14:35:51Z", at(2026, 12, 27, 14, 35, 51)},
        {"microseconds", "2026-12-27T14:36:23.725050Z", at(2026, 12, 27, 14, 36, 23) + microseconds(725050)},
        {"an offset", "2026-12-27T18:05:51+03:30", at(2026, 12, 27, 14, 35, 51)},
        {"a negative offset", "2026-12-27T09:35:51-05:00", at(2026, 12, 27, 14, 35, 51)},
        {"before 1970", "1969-12-31T23:59:59Z", at(1969, 12, 31, 23, 59, 59)},
        {"a leap day", "2024-02-29T00:00:00Z", at(2024, 2, 29, 0, 0, 0)},
        {"no zone", "2026-12-27T14:35:51", std::nullopt},
        {"no such day", "2026-02-30T00:00:00Z", std::nullopt},
        {"hour 24", "2026-12-27T24:00:00Z", std::nullopt},
        {"an empty fraction", "2026-12-27T14:35:51.Z", std::nullopt},
        {"a date only", "2026-12-27", std::nullopt},
        {"out of range for the clock", "9999-12-31T23:59:59Z", std::nullopt},
        {"trailing text", "2026-12-27T14:35:51Zjunk", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseTime(c.text), c.expected);
    }
    EXPECT_EQ(FormatTime(at(2026, 12, 27, 14, 35, 51)), "2026-12-27T14:35:51Z");
    // The fraction keeps its six digits, trailing zero included; a whole second, as above, is
    // written without one.
    EXPECT_EQ(FormatTime(at(2026, 12, 27, 14, 36, 23) + microseconds(725050)), "2026-12-27T14:36:23.725050Z");
    // One second before the epoch is a negative count, so the day must be rounded down; rounding
    // towards zero would give 1970-01-01.
    EXPECT_EQ(FormatTime(at(1969, 12, 31, 23, 59, 59)), "1969-12-31T23:59:59Z");
    // A missing time reads as the epoch, so a caller cannot tell it from a real
    // 1970-01-01T00:00:00Z.
    EXPECT_EQ(ReadTime(ParseObject("{}"), "t"), NakamaTimePoint{});
}

}  // namespace
