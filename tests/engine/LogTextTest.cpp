/*
 * Checks how text is prepared for the log: control characters, invalid bytes and direction
 * overrides become visible escapes, long text is cut, and links lose what follows "?" or "#".
 */
#include "engine/LogText.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTextTest, OutsideTextIsEscapedAndCut) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    // A backslash in the input is doubled, so typed text cannot pass for an escape the log made
    // itself.
    const std::vector<Case> cases{
        {"terminal escape", "name\x1b[2J\x1b]0;owned\x07", "name\\x1b[2J\\x1b]0;owned\\x07"},
        {"a faked log line", "ok\n[Error] :: forged\r", "ok\\n[Error] :: forged\\r"},
        {"an escape of its own", "a\\x1b", "a\\\\x1b"},
        {"Persian stays readable", "بازیکن ۱", "بازیکن ۱"},
        {"direction override and C1", "abc\u202Egpj.exe\u0085", "abc\\u{202e}gpj.exe\\u{0085}"},
        {"bytes that are not UTF-8", "a\xff\xc0\x80z", "a\\xff\\xc0\\x80z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogText::Outside(c.text), c.shown);
    }
    const std::string longName(1000, 'x');
    // 1000 bytes less the 744 reported leaves a limit of 256.
    EXPECT_EQ(LogText::Outside(longName), std::string(LogText::kMaxOutsideBytes, 'x') + "...(744 more bytes)");
    // A cut never splits a character.
    EXPECT_EQ(LogText::Outside("ab\u0628\u0628", 3), "ab\u0628...(2 more bytes)");
}

TEST(LogTextTest, LinksLoseTheirQueryAndLinesKeepTheirBreaks) {
    EXPECT_EQ(LogText::Link("tarnopemtar://game?Tarnowix_DLT_300&status=paid&ref=1234"),
              "tarnopemtar://game?(37 bytes left out)");
    EXPECT_EQ(LogText::Link("tarnopemtar://ga\x1b[31mme#frag"), "tarnopemtar://ga\\x1b[31mme#(4 bytes left out)");
    EXPECT_EQ(LogText::Link("tarnopemtar://game"), "tarnopemtar://game");
    EXPECT_EQ(LogText::EscapeLine("title\n .Body:\t\x1b[31mred"), "title\n .Body:\t\\x1b[31mred");
}

}  // namespace
