// Plain HTTP only to this machine: the game server and the account service elsewhere are
// reached over TLS unless the deployment allows plain HTTP, and each refusal is logged.
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "server/DeploymentSettings.h"
#include "server/TransportPolicy.h"

namespace {

// Runs each address with plain transport forbidden and then allowed, and expects a logged refusal
// exactly when the answer is no.
TEST(TransportPolicyTest, PlainHttpGoesOnlyToThisMachineUnlessTheDeploymentAllowsIt) {
    struct Case {
        const char* address;
        bool allowed;
        bool allowedInDevelopment;
    };
    // The decision rests on the parsed host, not on how the text begins. Whatever stands before an
    // "@" is user information, so swapping the two sides swaps the result. All of 127.x.x.x counts
    // as this machine, but 256 is no valid part of an address. Without a scheme the address is
    // refused in both modes.
    const Case cases[] = {
        {"http://127.0.0.1:7350/v1/otp", true, true},
        {"http://127.9.0.1/x", true, true},
        {"http://localhost:7350", true, true},
        {"http://LOCALHOST./x", true, true},
        {"http://[::1]:7350/x", true, true},
        {"https://accounts.pemtar.example/v1/otp?x=1", true, true},
        {"HTTPS://accounts.pemtar.example", true, true},
        {"http://accounts.pemtar.example/v1/otp", false, true},
        {"http://127.0.0.1.evil.example/x", false, true},
        {"http://127.0.0.1@evil.example/x", false, true},
        {"http://evil.example@127.0.0.1/x", true, true},
        {"http://128.0.0.1/x", false, true},
        {"http://127.0.0.256/x", false, true},
        {"http://[::2]/x", false, true},
        {"ftp://127.0.0.1/x", true, true},
        {"127.0.0.1/x", false, false},
    };
    // The settings are shared by the whole process, so they are copied here and put back after the
    // loops.
    const DeploymentSettings saved = DeploymentSettings::Shared();
    for (const bool development : {false, true}) {
        DeploymentSettings::Shared().allowPlainTransport = development;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.address) + (development ? " (development)" : ""));
            // A new capture for each address, so an earlier refusal can't pass for this one.
            ConsoleCapture console;
            const bool expected = development ? c.allowedInDevelopment : c.allowed;
            EXPECT_EQ(TransportPolicy::AllowsAddress(c.address, "account service"), expected);
            EXPECT_EQ(console.Contains("Transport: refused"), !expected);
        }
    }
    DeploymentSettings::Shared() = saved;

    EXPECT_TRUE(TransportPolicy::Allows("http", "127.0.0.1", "game server"));
    EXPECT_TRUE(TransportPolicy::Allows("https", "game.pemtar.example", "game server"));
    ConsoleCapture console;
    // Runs with the restored settings, which must not allow plain transport.
    EXPECT_FALSE(TransportPolicy::Allows("http", "game.pemtar.example", "game server"));
    EXPECT_TRUE(console.Contains("Transport: refused http to game.pemtar.example for the game server"));
}

}  // namespace
