/*
 * Checks how GameConfig is read from JSON, first from the shipped asset and then from a
 * deliberately damaged text. Reading is lenient: a bad field leaves a console line instead of an
 * exception, so both tests capture the console as well as looking at the values.
 */
#include "framework/settings/GameConfig.h"

#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/assets/AssetCatalogue.h"

namespace {

TEST(GameConfig, TheBuildsConfigurationLoads) {
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};
    ConsoleCapture capture;
    const auto config = catalogue.LoadDataAsync<GameConfig>("GameConfig").WaitForCompletion();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->market, Market::Website);
    EXPECT_EQ(config->logLevel, LogLevel::Log);
    EXPECT_GT(config->clientVersionCode, 0);
    // A missing or mistyped field writes a line, so silence shows that the asset matches the
    // struct.
    EXPECT_TRUE(capture.Lines().empty()) << "every field is present";
}

// The string "seven" cannot become a number, so the version code stays 0, while the valid fields
// around it are still read: logLevel 3 gives Warning, and unlockKey 3, two lists deep, gives
// Group.
TEST(GameConfig, MissingOrMistypedValuesKeepTheirDefaults) {
    ConsoleCapture capture;
    const auto config = nlohmann::json::parse(R"({
        "clientVersionCode": "seven", "market": 0, "logLevel": 3,
        "progressions": [{"level": 2, "progressionRewardsList": [{"rewardName": "chest", "unlockKey": 3,
                                                                 "activateRewardType": 1}]}]
    })").get<GameConfig>();
    EXPECT_EQ(config.clientVersionCode, 0);
    EXPECT_EQ(config.market, Market::Bazaar);
    EXPECT_EQ(config.logLevel, LogLevel::Warning);
    ASSERT_EQ(config.progressions.size(), 1u);
    ASSERT_EQ(config.progressions[0].progressionRewardsList.size(), 1u);
    EXPECT_EQ(config.progressions[0].progressionRewardsList[0].unlockKey, UnlockableSectionName::Group);
    EXPECT_TRUE(capture.Contains("\"clientVersionCode\" has the wrong type"));
    EXPECT_TRUE(capture.Contains("no \"gameplayVersionCode\""));
}

}  // namespace
