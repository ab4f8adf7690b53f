/*
 * Pins down the two decisions behind a rename, both plain functions without state: whether a text
 * may be submitted, and whether the rename is free, paid or leads to the shop. Each is tried on
 * both sides of its limit.
 */
#include "server/DisplayNameRule.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using DisplayNameRule::RenamePath;

TEST(DisplayNameRuleTest, LengthInSixteenBitUnits) {
    struct Case {
        const char* name;
        std::string text;
        bool allowed;
    };
    std::string persian15;
    for (int i = 0; i < 15; ++i) persian15 += "\xD8\xA8";  // 15 letters of two bytes each
    // The emoji row has 15 characters but fails: 14 letters and one surrogate pair make 14 + 2 =
    // 16 units, one too many.
    const std::vector<Case> cases{
        {"empty", "", false},
        {"one", "a", true},
        {"fifteen", std::string(15, 'a'), true},
        {"sixteen", std::string(16, 'a'), false},
        {"fifteen Persian letters", persian15, true},
        {"fifteen Persian letters and one more", persian15 + "\xD8\xA8", false},
        {"a character beyond the basic plane counts two", std::string(14, 'a') + "\xF0\x9F\x98\x80", false},
        {"blanks are the server's to judge", "   ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayNameRule::CanSubmit(c.text), c.allowed);
    }
}

// A free rename wins whatever the coins are. Otherwise the price is an inclusive limit: 10000
// pays, 9999 does not.
TEST(DisplayNameRuleTest, FreePaidOrShop) {
    EXPECT_EQ(DisplayNameRule::ChooseRenamePath(true, 0), RenamePath::Free);
    EXPECT_EQ(DisplayNameRule::ChooseRenamePath(true, 50000), RenamePath::Free);
    EXPECT_EQ(DisplayNameRule::ChooseRenamePath(false, 10000), RenamePath::Paid);
    EXPECT_EQ(DisplayNameRule::ChooseRenamePath(false, 9999), RenamePath::Shop);
    EXPECT_EQ(DisplayNameRule::ChooseRenamePath(false, 0), RenamePath::Shop);
}

}  // namespace
