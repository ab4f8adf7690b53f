/*
 * Sends real HTTP requests to a local test server and checks that GetRequest gives a body only for
 * a plain success and an empty optional otherwise. The transport is tied to the main loop, so Run
 * has to keep turning frames while the server answers on another thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/MainLoop.h"
#include "framework/extensions/GameExtensionsRequest.h"
#include "sdk/nakama/HttpTransport.h"
#include "tests/support/TestServer.h"

namespace {

class GetRequestTest : public ::testing::Test {
protected:
    // Runs frames (real time: the server answers on its own thread) until the task is done.
    std::optional<std::string> Run(Task<std::optional<std::string>> task) {
        // The limit turns a task that never completes into a failed test instead of a hang. It is
        // well above the longest request time-out used here, 5 seconds.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < limit) loop.RunFrame();
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        // An unfinished task gives a text and not an empty optional, because empty is the expected
        // result of the failure cases.
        return task.IsCompletedSuccessfully() ? task.GetResult() : std::optional<std::string>{"not finished"};
    }

    // Declared before transport, which keeps a pointer to it, so the loop is built first and
    // destroyed last.
    MainLoop loop;
    HttpTransport transport{&loop};
    TestServer server;
};

TEST_F(GetRequestTest, OutcomesOfAGet) {
    // The test server asks no credentials only on its health path; the query picks the reply.
    server.OnHttp("GET", "/healthcheck", [](const TestHttpRequest& request) {
        // Requests without a "reply" query match none of the branches and get the 200 with the
        // JSON body.
        const auto reply = request.Query("reply");
        if (reply == "missing") return TestHttpReply::Raw(404, "no");
        if (reply == "moved") {
            auto moved = TestHttpReply::Raw(302, "<html>moved</html>", "text/html");
            moved.headers.emplace_back("Location", "/elsewhere");
            return moved;
        }
        if (reply == "broken") return TestHttpReply::Drop();
        // Sleeping 600 ms against a time-out of 0.2 s makes the reply about 400 ms late.
        if (reply == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return TestHttpReply::Raw(200, R"({"host":"x"})");
    });
    struct Case {
        const char* name;
        std::string path;
        double timeout;
        std::optional<std::string> body;
    };
    const Case cases[] = {
        {"success gives the body", "/healthcheck", 5, R"({"host":"x"})"},
        {"error status", "/healthcheck?reply=missing", 5, std::nullopt},
        {"a redirect is not the document", "/healthcheck?reply=moved", 5, std::nullopt},
        {"dropped connection", "/healthcheck?reply=broken", 5, std::nullopt},
        {"time-out", "/healthcheck?reply=slow", 0.2, std::nullopt},
        {"no time at all", "/healthcheck", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(GameExtensions::GetRequest(server.HttpUrl() + c.path, c.timeout, transport)), c.body);
    }
}

// A refused connection ends like an error status: the task completes and its result is empty.
TEST_F(GetRequestTest, NothingListening) {
    const std::string closedPort = "http://127.0.0.1:1/config";
    EXPECT_EQ(Run(GameExtensions::GetRequest(closedPort, 2, transport)), std::nullopt);
}

}  // namespace
