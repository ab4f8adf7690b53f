/*
 * Checks the helpers that prepare text for display: Persian digits, shortened amounts, prices,
 * star types and level progress. The first four work on their arguments alone. The level texts
 * look up a table in the NakamaManager found through the ServiceLocator, and fall back to neutral
 * values when the manager, the profile or the level is absent.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Console.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

namespace {

// With tag fixing on, digits between a matching pair of angle brackets stay Latin, so a colour
// code keeps working while the 5 it wraps is mapped. A "<" that is never closed does not start a
// tag, so both digits of "3 < 4" change.
TEST(GameExtensionsText, ToFixFarsiMapsDigitsOutsideTags) {
    struct Case {
        const char* name;
        std::string input;
        bool preserveNumbers;
        bool fixTextTags;
        std::string expected;
    };
    const Case cases[] = {
        {"empty stays empty", "", false, true, ""},
        {"digits become Persian", "سطح 12", false, true, "سطح ۱۲"},
        {"preserved digits stay Latin", "سطح 12", true, true, "سطح 12"},
        {"tag digits are kept", "<color=#FF0000FF>5</color>", false, true, "<color=#FF0000FF>۵</color>"},
        {"tags not fixed map every digit", "<b1>", false, false, "<b۱>"},
        {"a lone bracket is text", "3 < 4", false, true, "۳ < ۴"},
        {"all ten digits", "0123456789", false, true, "۰۱۲۳۴۵۶۷۸۹"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameExtensions::ToFixFarsi(c.input, c.preserveNumbers, c.fixTextTags), c.expected);
    }
}

// From five digits on, the leading group is kept with one decimal, which is cut and not rounded:
// 123456 gives 123.4. The number of digits picks the word, from thousand up to trillion; at
// sixteen digits there is none left and only the trailing space remains.
TEST(GameExtensionsText, ShortAmountsPutTheLeadingPartFirst) {
    struct Case {
        const char* name;
        std::string raw;
        std::string expected;
    };
    const Case cases[] = {
        {"dash unchanged", "-", "-"},
        {"four digits unchanged", "9999", "9999"},
        {"five digits", "12345", "12.3 هزار"},
        {"six digits", "123456", "123.4 هزار"},
        {"a round hundred thousand", "100000", "100.0 هزار"},
        {"ten thousand", "10000", "10.0 هزار"},
        {"seven digits", "1234567", "1.2 میلیون"},
        {"ten digits", "1234567890", "1.2 میلیارد"},
        {"thirteen digits", "1234567890123", "1.2 تریلیون"},
        {"past the words", "1234567890123456", "1.2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameExtensions::GetNumericDisplayAmountFromRaw(c.raw), c.expected);
    }
}

// The shop form uses Persian digits and the numeric form Latin ones. They also differ at zero,
// where the numeric form leaves the number out and keeps the space before the currency. The minus
// sign stays in front of the grouped digits.
TEST(GameExtensionsText, Prices) {
    struct Case {
        const char* name;
        int64_t price;
        std::string shop;
        std::string numeric;
    };
    const Case cases[] = {
        {"single digit has no leading zero", 5, "۵ تومان", "5 تومان"},
        {"zero", 0, "۰ تومان", " تومان"},
        {"no separator below a thousand", 999, "۹۹۹ تومان", "999 تومان"},
        {"thousands", 12345, "۱۲,۳۴۵ تومان", "12,345 تومان"},
        {"millions", 1234567, "۱,۲۳۴,۵۶۷ تومان", "1,234,567 تومان"},
        {"negative", -1500, "-۱,۵۰۰ تومان", "-1,500 تومان"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameExtensions::GetDisplayPriceForShop(c.price), c.shop);
        EXPECT_EQ(GameExtensions::GetDisplayPriceFromNumeric(c.price), c.numeric);
    }
}

// Stars change every fifteen levels: 1 to 15, 16 to 30 and 31 to 45. Everything tested outside
// those bands gets Star_4, which includes 0 and -1 as well as 46.
TEST(GameExtensionsText, StarTypeAtTheLevelBorders) {
    struct Case {
        int32_t level;
        StarTypeEnum star;
    };
    const Case cases[] = {{-1, StarTypeEnum::Star_4}, {0, StarTypeEnum::Star_4},  {1, StarTypeEnum::Star_1},
                          {15, StarTypeEnum::Star_1}, {16, StarTypeEnum::Star_2}, {30, StarTypeEnum::Star_2},
                          {31, StarTypeEnum::Star_3}, {45, StarTypeEnum::Star_3}, {46, StarTypeEnum::Star_4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameExtensions::ReturnLevelStarType(c.level), c.star);
    }
}

// A registry holding one facade with a small level table.
class LevelTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceLocator::Clear();
        ServiceLocator::Init();
        nakama = std::make_shared<NakamaManager>();
        // Each level maps to the XP where it starts and where it ends, so one level's end is the
        // next one's start.
        nakama->levelXPDictionary = {{2, {100, 200}}, {3, {200, 350}}, {4, {350, 600}}};
        ServiceLocator::Register(nakama);
    }
    void TearDown() override { ServiceLocator::Clear(); }

    std::shared_ptr<NakamaManager> nakama;
};

// Progress is counted from the level's start: at level 3 with 260 XP, 260 - 200 = 60 out of 350 -
// 200 = 150. The top level reports a full 1 of 1. A missing level reports 0 of 1, so a caller
// dividing the pair does not divide by zero.
TEST_F(LevelTextTest, XpTextAndProgress) {
    struct Case {
        const char* name;
        int32_t level;
        int64_t xp;
        std::string text;
        std::pair<int64_t, int64_t> progress;
    };
    const Case cases[] = {
        {"inside a level", 3, 260, "60/150", {60, 150}},
        {"at the level's start", 3, 200, "0/150", {0, 150}},
        {"top level", 4, 700, "سطح نهایی", {1, 1}},
        {"level missing from the table", 9, 10, "", {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameExtensions::ReturnLevelXPString(c.level, c.xp), c.text);
        EXPECT_EQ(GameExtensions::ReturnLevelProgressString(c.level, c.xp), c.progress);
    }
}

TEST_F(LevelTextTest, MissingLevelIsLoggedNotThrown) {
    ConsoleCapture capture;
    EXPECT_NO_THROW((void)GameExtensions::ReturnLevelXPString(9, 10));
    EXPECT_TRUE(capture.Contains("level 9 is not in the level table"));
}

// Without arguments the level and XP come from the user's own profile, and a missing profile gives
// an empty text. Level 2 with 130 XP is 30 into a span of 100.
TEST_F(LevelTextTest, OwnProfileIsUsedWithoutArguments) {
    EXPECT_EQ(GameExtensions::ReturnLevelXPString(), "");  // no profile yet
    nakama->selfNakamaUserData = std::make_shared<NakamaUserData>();
    nakama->selfNakamaUserData->Level = 2;
    nakama->selfNakamaUserData->XP = 130;
    EXPECT_EQ(GameExtensions::ReturnLevelXPString(), "30/100");
    EXPECT_EQ(GameExtensions::ReturnLevelProgressString(), (std::pair<int64_t, int64_t>{30, 100}));
}

// Outside the fixture the registry may hold anything, so it is emptied first. The results match
// those for a level that is not in the table.
TEST(GameExtensionsText, LevelTextsWithoutAFacadeFallBack) {
    ServiceLocator::Clear();
    EXPECT_EQ(GameExtensions::ReturnLevelXPString(3, 260), "");
    EXPECT_EQ(GameExtensions::ReturnLevelProgressString(3, 260), (std::pair<int64_t, int64_t>{0, 1}));
}

}  // namespace
