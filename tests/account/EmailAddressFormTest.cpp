/*
 * Checks IsMailValid, a function without state, first by a table of accepted and refused shapes
 * and then by inputs of up to about a megabyte. Only the form is judged; no case needs the domain
 * to exist.
 */
#include "server/EmailAddressForm.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(EmailAddressFormTest, CaseTable) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // The text is judged whole and never trimmed, so a leading blank or a trailing line break is
    // enough to refuse it. Letters outside ASCII are written as UTF-8 bytes. The literals are
    // split, as in "\xBC" "cher", because a hex escape takes every hex digit that follows and
    // would swallow the c.
    const std::vector<Case> cases{
        {"empty", "", false},
        {"blanks", "   \t ", false},
        {"plain", "player@example.com", true},
        {"short parts", "a@b.c", true},
        {"capitals", "Player@Example.COM", true},
        {"subdomain", "first.last+tag@mail.example.co.uk", true},
        {"no dot after the at", "player@localhost", false},
        {"dot only at the end", "player@example.", false},
        {"dot only at the start", "player@.com", false},
        {"nothing before the at", "@example.com", false},
        {"nothing after the at", "player@", false},
        {"no at", "player.example.com", false},
        {"second at", "pla@yer@example.com", false},
        {"blank inside", "pla yer@example.com", false},
        {"blank in the domain", "player@exa mple.com", false},
        {"leading blank", " player@example.com", false},
        {"trailing line break", "player@example.com\n", false},
        {"no-break space", "player\xC2\xA0x@example.com", false},
        {"two dots in a row", "player@example..com", false},
        {"internationalised domain", "player@b\xC3\xBC" "cher.de", true},
        {"Persian domain", "player@\xD8\xA7\xDB\x8C\xD8\xB1\xD8\xA7\xD9\x86.ir", true},
        {"Persian local part", "\xD8\xB9\xD9\x84\xDB\x8C@example.com", true},
        {"internationalised domain with an empty label", "player@b\xC3\xBC" "cher..de", false},
        {"label starting with a hyphen", "player@-example.com", false},
        {"label over 63 characters", "player@" + std::string(64, 'a') + ".com", false},
        {"malformed UTF-8 in the domain", "player@ex\xFF" "ample.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMailValid(c.text), c.valid);
    }
}

TEST(EmailAddressFormTest, MegabyteInputsAreAnsweredAtOnce) {
    // Each shape is one that a backtracking pattern or an unbounded conversion would chew on;
    // the check walks each once (the suite's time limit catches a regression).
    const std::string mega(1 << 20, 'a');
    EXPECT_FALSE(IsMailValid(mega));
    EXPECT_FALSE(IsMailValid("a@" + mega));
    // Half a megabyte of dots makes a long row of empty labels, which the table above refuses
    // already for two dots.
    EXPECT_FALSE(IsMailValid("a@" + std::string(1 << 19, '.') + std::string(1 << 19, 'b')));
    EXPECT_FALSE(IsMailValid(std::string(1 << 20, '@')));
    std::string unicode;
    // 2^18 letters of two bytes each give half a megabyte in a single label, far over the 63
    // characters a label may have.
    for (int i = 0; i < (1 << 18); ++i) unicode += "\xC3\xBC";
    EXPECT_FALSE(IsMailValid("a@" + unicode + ".de"));
    // A long local part is still a local part.
    EXPECT_TRUE(IsMailValid(mega + "@example.com"));
}

}  // namespace
