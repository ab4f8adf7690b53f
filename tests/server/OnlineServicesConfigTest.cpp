/*
 * Checks how the text of a configuration document, together with whether purchasing is present,
 * becomes the settings for the game connection and for voice. Build returns a value or an error.
 * An empty text selects the built-in settings, while a document that parses has its missing
 * members filled from a different set of defaults.
 */
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "server/DeploymentSettings.h"
#include "server/OnlineServicesConfig.h"

namespace {

TEST(OnlineServicesConfigTest, DocumentsAndFallbacks) {
    // Hosts and the key are compared with the deployment's settings, so the test holds whatever
    // those are.
    const auto& deployment = DeploymentSettings::Shared();
    struct Case {
        const char* name;
        std::string text;
        bool hasPurchase;
        int32_t limit;
        std::string voiceServer;
    };
    // Without purchasing the limit doubles, whatever its source: 10000 becomes 20000, the document
    // default 3000 becomes 6000, and 4000 becomes 8000 even when given as text.
    const std::vector<Case> cases = {
        {"built-in", "", true, 10000, deployment.voiceServerHost},
        {"built-in without purchasing", "", false, 20000, deployment.voiceServerHost},
        {"empty object", "{}", true, 3000, deployment.secondVoiceServerHost},
        {"empty object without purchasing", "{}", false, 6000, deployment.secondVoiceServerHost},
        {"own limit", R"({"nakama_connection_duration_limit_ms": 4000})", true, 4000, deployment.secondVoiceServerHost},
        {"own limit without purchasing", R"({"nakama_connection_duration_limit_ms": "4000"})", false, 8000,
         deployment.secondVoiceServerHost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto built = OnlineServicesConfig::Build(c.text, c.hasPurchase);
        ASSERT_TRUE(built.ok()) << built.error.ToString();
        EXPECT_EQ(built.value.connection.ConnectionDurationLimit, c.limit);
        EXPECT_EQ(built.value.connection.Scheme, "http");
        EXPECT_EQ(built.value.connection.Port, 7350);
        EXPECT_EQ(built.value.connection.ServerKey, deployment.gameServerKey);
        EXPECT_EQ(built.value.voice.Server, c.voiceServer);
        EXPECT_EQ(built.value.voice.Port, 5055);
        EXPECT_FALSE(built.value.voice.UseNameServer);
    }
    // Flags and ports may also come as text, and "True" is accepted with its capital letter.
    auto flags = OnlineServicesConfig::Build(
        R"({"UseNameServer_photon": true, "EnableLobbyStatistics_photon": "True", "port_nakama": "7351"})", true);
    ASSERT_TRUE(flags.ok());
    EXPECT_TRUE(flags.value.voice.UseNameServer);
    EXPECT_TRUE(flags.value.voice.EnableLobbyStatistics);
    EXPECT_EQ(flags.value.connection.Port, 7351);
}

TEST(OnlineServicesConfigTest, BadDocumentsAreErrors) {
    ConsoleCapture console;
    // The last port is a proper number but lies above 65535, the highest there is.
    for (const char* text : {"not json", "[]", R"({"port_nakama": "seventy"})", R"({"UseNameServer_photon": 2})",
                             R"({"port_nakama": 99999})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(OnlineServicesConfig::Build(text, true).ok());
    }
    // Doubled without purchasing, a limit this large would overflow before its range check.
    EXPECT_FALSE(OnlineServicesConfig::Build(R"({"nakama_connection_duration_limit_ms": 2147483647})", false).ok());
    EXPECT_TRUE(console.Contains("[Error] :: OnlineServicesConfig"));
}

}  // namespace
