/*
 * Pins the support mail byte for byte: first the plain text made from fixed facts, then the link
 * with that text percent-encoded into the template's {0}. It also covers missing facts and the
 * encoding by itself.
 */
#include "framework/dialogs/SupportMail.h"

#include <gtest/gtest.h>

#include "sdk/nakama/UrlEncoding.h"
#include "tests/account/SupportMailFacts.h"

namespace {

SupportMailFacts Facts() { return FixedSupportMailFacts(); }

// Parentheses matter: with braces this would be a two-character string, since 61 is the code of
// '='.
const std::string kRule(61, '-');

TEST(SupportMailTest, TheMailLinkOfAFixedProfileIsExact) {
    const std::string text = kRule + "\nDevice: Desktop x86_64\nOperationSystem: Linux 6.1\nVersion: 317\n" +
                             "DeviceID: dev-1\nUserID: u-9\nUsername: box_fox\nDisplayName: علی رضا\n" +
                             "Market: Myket\nLevel: 12\n" + kRule + std::string(10, '\n');
    EXPECT_EQ(SupportMailText(Facts()), text);

    const std::string encodedRule(kRule);  // hyphens stay
    const std::string expected =
        "mailto:help@pemtar.example?subject=Support&body=" + encodedRule +
        "%0ADevice%3A%20Desktop%20x86_64%0AOperationSystem%3A%20Linux%206.1%0AVersion%3A%20317%0A"
        "DeviceID%3A%20dev-1%0AUserID%3A%20u-9%0AUsername%3A%20box_fox%0A"
        "DisplayName%3A%20%D8%B9%D9%84%DB%8C%20%D8%B1%D8%B6%D8%A7%0AMarket%3A%20Myket%0ALevel%3A%2012%0A" +
        encodedRule + "%0A%0A%0A%0A%0A%0A%0A%0A%0A%0A";
    EXPECT_EQ(SupportMailLink("mailto:help@pemtar.example?subject=Support&body={0}", Facts()), expected);
}

TEST(SupportMailTest, WithoutAProfileTheBodyIsEmpty) {
    EXPECT_EQ(SupportMailLink("mailto:help@pemtar.example?body={0}", std::nullopt), "mailto:help@pemtar.example?body=");
    // A template without {0} comes back unchanged.
    EXPECT_EQ(SupportMailLink("mailto:x", std::nullopt), "mailto:x");
}

TEST(SupportMailTest, PercentEncodingKeepsOnlyTheUnreserved) {
    EXPECT_EQ(PercentEncode("aZ09-._~"), "aZ09-._~");
    // A space becomes %20, not a plus sign, and a literal percent sign becomes %25, so encoded
    // text decodes to what went in.
    EXPECT_EQ(PercentEncode("a b+c&d=e%/?#"), "a%20b%2Bc%26d%3De%25%2F%3F%23");
}

}  // namespace
