/*
 * Checks how label markup becomes plain text plus coloured spans. ParseRichText takes the source
 * and two switches, one for markup and one for Persian digits, and returns the text to draw with
 * spans that index into it. ColorAt then looks up the colour at one position. The table covers
 * valid tags, broken tags that must stay visible as text, and digit conversion, which changes byte
 * lengths and therefore the spans.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace {

struct Span {
    std::string text;  // the plain text the span covers
    Color color;
};

struct Case {
    std::string name;
    std::string source;
    bool richText;
    bool persianDigits;
    std::string plain;
    std::vector<Span> spans;
};

const Color Red = Color::FromRGBA8(255, 0, 0);
const Color Blue = Color::FromRGBA8(0, 0, 255);

TEST(RichTextTest, MarkupBecomesSpansAndEverythingElseStaysText) {
    // Nested colours come out as flat spans in text order, so the outer colour appears twice
    // around the inner one. When an opening tag is not accepted, its closing tag stays in the text
    // as well. An ASCII digit is one byte and a Persian one two, so the span holding a Persian
    // digit, a space and 20 grows from 5 bytes to 7.
    const std::vector<Case> cases = {
        {"plain text", "سلام", true, false, "سلام", {}},
        {"one colour", "a<color=#ff0000>bc</color>d", true, false, "abcd", {{"bc", Red}}},
        {"nested colours return to the outer one", "<color=#ff0000>a<color=#0000ff>b</color>c</color>", true, false,
         "abc", {{"a", Red}, {"b", Blue}, {"c", Red}}},
        {"alpha in the tag", "<color=#ff000080>x</color>", true, false, "x", {{"x", Color::FromRGBA8(255, 0, 0, 128)}}},
        {"upper-case hex", "<color=#FF0000>x</color>", true, false, "x", {{"x", Red}}},
        {"an unclosed colour runs to the end", "a<color=#ff0000>bc", true, false, "abc", {{"bc", Red}}},
        {"a colour name", "a<color=red>b</color>", true, false, "ab", {{"b", Red}}},
        {"an unknown colour name stays as text", "<color=pink>x</color>", true, false, "<color=pink>x</color>", {}},
        {"a bad colour stays as text", "<color=#ff00zz>x</color>", true, false, "<color=#ff00zz>x</color>", {}},
        {"a tag without its end stays as text", "a<color=#ff0000", true, false, "a<color=#ff0000", {}},
        {"a close without an open stays as text", "a</color>b", true, false, "a</color>b", {}},
        {"other tags stay as text", "<b>bold</b> <3", true, false, "<b>bold</b> <3", {}},
        {"markup off keeps tags", "<color=#ff0000>x</color>", false, false, "<color=#ff0000>x</color>", {}},
        {"an empty span adds nothing", "<color=#ff0000></color>x", true, false, "x", {}},
        {"Persian digits", "سطح 12", true, true, "سطح ۱۲", {}},
        {"Persian digits inside a span index the new text", "<color=#ff0000>۱ 20</color>9", true, true, "۱ ۲۰۹",
         {{"۱ ۲۰", Red}}},
        {"tag digits are not converted", "<color=#112233>5</color>", true, true, "۵",
         {{"۵", Color::FromRGBA8(0x11, 0x22, 0x33)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RichText rich = ParseRichText(c.source, c.richText, c.persianDigits);
        EXPECT_EQ(rich.text, c.plain);
        // Stops the test on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(rich.spans.size(), c.spans.size());
        for (size_t i = 0; i < c.spans.size(); ++i) {
            // Span ends are byte offsets into the converted text, with the end exclusive.
            EXPECT_EQ(rich.text.substr(rich.spans[i].begin, rich.spans[i].end - rich.spans[i].begin), c.spans[i].text);
            EXPECT_EQ(rich.spans[i].color, c.spans[i].color);
        }
    }
}

// Offset 1 is the coloured letter. Offset 2 equals the span's end and already takes the fallback.
TEST(RichTextTest, ColorAtFallsBackToTheLabelColourOutsideSpans) {
    const RichText rich = ParseRichText("a<color=#ff0000>b</color>c", true, false);
    EXPECT_EQ(ColorAt(rich, 0, Color::White()), Color::White());
    EXPECT_EQ(ColorAt(rich, 1, Color::White()), Red);
    EXPECT_EQ(ColorAt(rich, 2, Color::White()), Color::White());
}

}  // namespace
