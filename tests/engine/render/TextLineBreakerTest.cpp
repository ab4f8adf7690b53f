#include "engine/render/TextLineBreaker.h"

#include <gtest/gtest.h>

#include "engine/render/Utf8.h"

namespace {

// Every code point is 10 wide, so widths in the cases are easy to read.
float TenPerCodePoint(std::string_view piece) { return 10.0f * static_cast<float>(utf8::Decode(piece).size()); }

// Turns the byte ranges from BreakLines into strings, so that a failure prints the lines
// themselves.
std::vector<std::string> Lines(std::string_view text, float maxWidth) {
    std::vector<std::string> out;
    for (const auto& line : BreakLines(text, maxWidth, TenPerCodePoint))
        out.emplace_back(text.substr(line.begin, line.end - line.begin));
    return out;
}

TEST(TextLineBreakerTest, BreaksAtSpacesNewlinesAndInsideWordsTooLongForALine) {
    struct Case {
        std::string name;
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // A line may be exactly as wide as the limit: five code points fit in 50. A width of 0 turns
    // wrapping off, but newlines still break. When not even one code point fits, a line takes one
    // anyway; otherwise the breaker would make no progress.
    const std::vector<Case> cases = {
        {"empty text is one empty line", "", 100, {""}},
        {"fits", "aa bb", 100, {"aa bb"}},
        {"no width means no wrapping", "aa bb cc dd ee ff", 0, {"aa bb cc dd ee ff"}},
        {"wraps at the space", "aa bb cc", 50, {"aa bb", "cc"}},
        {"the spaces at a break belong to neither line", "aa   bb", 40, {"aa", "bb"}},
        {"exactly full", "aaaaa", 50, {"aaaaa"}},
        {"newlines always break", "aa\nbb", 0, {"aa", "bb"}},
        {"an empty line between newlines", "aa\n\nbb", 100, {"aa", "", "bb"}},
        {"a trailing newline leaves an empty last line", "aa\n", 100, {"aa", ""}},
        {"a word wider than the line is cut", "aaaaaaa", 30, {"aaa", "aaa", "a"}},
        {"a long word after a short one starts a new line first", "b aaaaaaa", 30, {"b", "aaa", "aaa", "a"}},
        {"cuts fall between code points, not bytes", "سلامسلام", 30, {"سلا", "مسل", "ام"}},
        {"leading spaces are kept", "  aa", 100, {"  aa"}},
        {"a line narrower than one code point still advances", "abc", 5, {"a", "b", "c"}},
        {"Persian words wrap like any other", "بازی آفلاین با ربات", 110, {"بازی آفلاین", "با ربات"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.text, c.maxWidth), c.lines);
    }
}

// The first line is five code points, 50 wide. Counting the three spaces at the break would make
// it 80, past the limit of 60.
TEST(TextLineBreakerTest, LineWidthsCountInnerSpacesButNotHangingOnes) {
    const auto lines = BreakLines("aa bb   cc", 60, TenPerCodePoint);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, 50);
    EXPECT_FLOAT_EQ(lines[1].width, 20);
}

TEST(TextLineBreakerTest, LayOutTextMeasuresThePlainText) {
    TextStyle style;
    style.persianDigits = true;
    // Without its tags the text is six code points, 60 wide, and so breaks at the space under a
    // limit of 35. The lines are 20 and 30 wide; the width is that of the widest, and the height
    // is 2 * 40.
    const TextMetrics metrics = LayOutText("<color=#ff0000>12</color> 345", style, 35, TenPerCodePoint, 40);
    EXPECT_EQ(metrics.plainText, "۱۲ ۳۴۵");
    ASSERT_EQ(metrics.lines.size(), 2u);
    EXPECT_FLOAT_EQ(metrics.width, 30);
    EXPECT_FLOAT_EQ(metrics.height, 80);
}

TEST(TextLineBreakerTest, MeasurerCurrentIsTheInstalledOneOrTheApproximation) {
    ApproximateTextMeasurer approximate;
    EXPECT_NE(dynamic_cast<ApproximateTextMeasurer*>(&TextMeasurer::Current()), nullptr);
    struct Fixed final : TextMeasurer {
        TextMetrics Measure(std::string_view, const TextStyle&, float) override { return {1, 2, {}, {}}; }
        float LineHeight(const TextStyle&) override { return 2; }
    } fixed;
    {
        // Installs the measurer for the length of this scope. The check after the scope shows that
        // it is no longer current, which matters because fixed is a local object.
        TextMeasurerInstallation installed(fixed);
        EXPECT_EQ(&TextMeasurer::Current(), &fixed);
    }
    EXPECT_NE(&TextMeasurer::Current(), &fixed);
}

}  // namespace
