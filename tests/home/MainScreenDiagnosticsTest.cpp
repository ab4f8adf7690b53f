// The main screen's public-address lookup against the test server on 127.0.0.1: the address is
// read from between the reply's markers, and any failure gives "InValid".
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "home/Panel_Main.h"
#include "tests/framework/NetworkTestWorld.h"
#include "tests/support/TestServer.h"

namespace {

class MainScreenDiagnosticsTest : public ::testing::Test {
protected:
    MainScreenDiagnosticsTest() {
        // The only route the test server serves without credentials; the query picks the reply.
        server.OnHttp("GET", "/healthcheck", [](const TestHttpRequest& request) {
            const auto kind = request.Query("kind");
            if (kind == "page") {
                return TestHttpReply::Raw(
                    200, "<html><head><title>Current IP Check</title></head><body>Current IP Address: 203.0.113.7</body></html>",
                    "text/html");
            }
            if (kind == "busy") return TestHttpReply::Raw(200, "<html><body>busy</body></html>", "text/html");
            return TestHttpReply::Raw(503, "");
        });
    }
    ~MainScreenDiagnosticsTest() override { Panel_Main::ipAddressServiceUrl.clear(); }

    NetworkTestWorld world;
    TestServer server;
    ConsoleCapture console;
};

TEST_F(MainScreenDiagnosticsTest, ThePublicAddressComesFromBetweenItsMarkersAndAnyFailureIsInValid) {
    struct Case {
        const char* name;
        std::string kind;  // none: no lookup service set
        std::string expected;
    };
    for (const auto& c : {Case{"the service's page", "page", "203.0.113.7"}, Case{"a page without the address", "busy", "InValid"},
                          Case{"an error status", "down", "InValid"}, Case{"no service set", "", "InValid"}}) {
        SCOPED_TRACE(c.name);
        Panel_Main::ipAddressServiceUrl = c.kind.empty() ? "" : server.HttpUrl() + "/healthcheck?kind=" + c.kind;
        EXPECT_EQ(world.Await(Panel_Main::GetIPAddress()), c.expected);
    }
    EXPECT_TRUE(console.Contains("Current IP Address: 203.0.113.7</body></html>")) << "the whole reply is logged";
    EXPECT_TRUE(console.Contains("no address lookup service is set"));
}

}  // namespace
