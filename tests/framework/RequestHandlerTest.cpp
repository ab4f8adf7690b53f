/*
 * Drives RequestHandler's GET and POST calls against a local test server, and against
 * RawHttpListener where the raw bytes matter. Each call is awaited through the test world, and its
 * status, result and error are then compared with what the server sent. Error reports are counted
 * in the world's recording platform, which the fixture's SentryManager writes to. Refused
 * statuses, missing replies, time limits, credentials and log contents each get a test.
 */
#include "framework/network/RequestHandler.h"

#include <gtest/gtest.h>

#include "engine/Console.h"
#include "framework/platform/SentryManager.h"
#include "tests/framework/NetworkTestWorld.h"
#include "tests/framework/RawHttpListener.h"
#include "tests/support/TestServer.h"

namespace {

// The test server checks credentials on every route but this one, which the tests serve.
constexpr const char* kOpenRoute = "/healthcheck";

class RequestHandlerTest : public ::testing::Test {
protected:
    // The body runs after world and server are built, so the SentryManager goes into the registry
    // as the world left it.
    RequestHandlerTest() { ServiceLocator::Register(std::make_shared<SentryManager>(true)); }
    std::string Url(const std::string& path = kOpenRoute) const { return server.HttpUrl() + path; }
    size_t SentryErrors() const { return world.platform.Sent("sentry", "message").size(); }

    // Declared before server, so it is destroyed after it.
    NetworkTestWorld world;
    TestServer server;
};

// A status counts as success only when the caller's list holds it. For 409 against {200}, Result
// stays empty and Error carries the reply's body, while StatusCode is still 409.
TEST_F(RequestHandlerTest, TheCallerDecidesWhichStatusesAreAccepted) {
    struct Case {
        const char* name;
        int status;
        std::vector<int> accepted;
        bool hasResult;
    };
    const std::vector<Case> cases{
        {"accepted", 200, {200}, true},
        {"one of several", 201, {200, 201}, true},
        {"a refusal keeps its status", 409, {200}, false},
        {"an empty list refuses everything", 200, {}, false},
        {"a server error", 500, {200}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = std::string(R"({"case":")") + c.name + "\"}";
        // The handler captures c and body by reference, so the request has to finish before the
        // iteration ends. Each pass registers the same route again with its own status.
        server.OnHttp("POST", kOpenRoute, [&](const TestHttpRequest&) { return TestHttpReply::Raw(c.status, body); });
        auto result = world.Await(RequestHandler::PostRest(Url(), R"({"email":"a@b.c"})", c.accepted));
        EXPECT_EQ(result.StatusCode, c.status);
        EXPECT_EQ(result.Result.has_value(), c.hasResult);
        EXPECT_EQ(result.Error.has_value(), !c.hasResult);
        if (c.hasResult) {
            EXPECT_EQ(*result.Result, body);
        } else {
            EXPECT_EQ(result.Error->Status, "Failed");
            // The refused reply's body becomes the error message unchanged, so callers can still
            // read what the server said.
            EXPECT_EQ(result.Error->ErrorMessage, body);
        }
    }
    // Checked once after the loop, so it covers all the cases, the 500 included.
    EXPECT_EQ(SentryErrors(), 0u) << "a refusal is not a failure";
}

TEST_F(RequestHandlerTest, NoReplyGivesStatusZeroAndOneReport) {
    // Nothing listens on port 1 of the loopback address: the connection is refused.
    auto result = world.Await(RequestHandler::GetRest("http://127.0.0.1:1/", {200}));
    EXPECT_EQ(result.StatusCode, 0);
    EXPECT_FALSE(result.Result);
    ASSERT_TRUE(result.Error);
    EXPECT_EQ(result.Error->Status, "Failed");
    EXPECT_FALSE(result.Error->ErrorMessage.empty());
    auto reports = world.platform.Sent("sentry", "message");
    // Stops the test here if the count is off, since reports[0] is read next.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].fields["level"], "error");
    EXPECT_EQ(reports[0].fields["message"], result.Error->ErrorMessage);
}

TEST_F(RequestHandlerTest, TheTimeLimitBelongsToEachRequest) {
    server.OnHttp("POST", kOpenRoute, [](const TestHttpRequest&) { return TestHttpReply::Json({{"ok", true}}); });
    // The delay is keyed by method and route, here "POST /healthcheck". One second is well past
    // the 0.3 limit of the first call, which therefore ends with status 0.
    server.Delay("POST " + std::string(kOpenRoute), 1.0);
    auto hurried = world.Await(RequestHandler::PostRest(Url(), "{}", {200}, 0.3));
    EXPECT_EQ(hurried.StatusCode, 0);
    // The next call has its own limit: the slow reply still arrives.
    auto patient = world.Await(RequestHandler::PostRest(Url(), "{}", {200}));
    EXPECT_EQ(patient.StatusCode, 200);
}

TEST_F(RequestHandlerTest, AuthorizationTravelsWithItsOwnRequestOnly) {
    auto token = server.IssueTokens("user-1").token;
    std::vector<std::string> seenUsers;
    // Records the user of each request that gets as far as the handler. The refused call must
    // leave no entry, so the list ends with "user-1" alone.
    server.OnHttp("POST", "/v2/verify", [&](const TestHttpRequest& r) {
        seenUsers.push_back(r.userId);
        return TestHttpReply::Json({{"verified", true}});
    });
    auto authorised = world.Await(RequestHandler::PostRest(Url("/v2/verify"), "{}", token, "Bearer", {200}));
    EXPECT_EQ(authorised.StatusCode, 200);
    // A plain call afterwards carries no credentials, so the server refuses it.
    auto plain = world.Await(RequestHandler::PostRest(Url("/v2/verify"), "{}", {200}));
    EXPECT_EQ(plain.StatusCode, 401);
    EXPECT_EQ(seenUsers, std::vector<std::string>{"user-1"});
}

TEST_F(RequestHandlerTest, TheRequestIsFormedAsTheVerifierExpects) {
    const std::string appToken(40, 'a');
    RawHttpListener verifier;
    auto result = world.Await(RequestHandler::PostRest(verifier.Url("/verify"), R"({"receipt":"r"})", appToken, "Token",
                                                       {200}));
    EXPECT_EQ(result.StatusCode, 200);
    // Waits for the listener's thread, which hands over the text only after it has sent its reply.
    // The text can be taken once, so it is kept in a variable.
    auto request = verifier.Request();
    // rfind with position 0 matches only at the very start, so this pins the request line.
    EXPECT_EQ(request.rfind("POST /verify HTTP/1.1\r\n", 0), 0u) << request;
    // The line breaks on both sides make this match a whole header line, not part of a longer
    // value.
    EXPECT_NE(request.find("\r\nAuthorization: Token " + appToken + "\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nContent-Type: application/json; charset=utf-8\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\n\r\n{\"receipt\":\"r\"}"), std::string::npos) << request;
}

// Plants a different marker in the query, the body, the credentials and the reply, then looks for
// each in the captured console output.
TEST_F(RequestHandlerTest, SecretsStayOutOfTheLog) {
    server.OnHttp("POST", kOpenRoute, [](const TestHttpRequest&) {
        return TestHttpReply::Json({{"token", "reply-secret"}}, 403);
    });
    // Must exist before the first request, or that request's output would be missed.
    ConsoleCapture capture;
    auto result = world.Await(RequestHandler::PostRest(Url() + "?code=query-secret",
                                                       R"({"email":"player@example.com","otp":"123456"})",
                                                       "auth-secret", "Bearer", {200}));
    EXPECT_EQ(result.StatusCode, 403);
    result = world.Await(RequestHandler::PostRest(Url(), R"({"email":"player@example.com"})", {200}));
    EXPECT_EQ(result.StatusCode, 403);
    for (const auto* secret : {"player@example.com", "123456", "auth-secret", "reply-secret", "query-secret"}) {
        EXPECT_FALSE(capture.Contains(secret)) << secret;
    }
    // Shows that the calls did log something, so the absence of the markers is not just an empty
    // log.
    EXPECT_TRUE(capture.Contains("Operation Status:Forbidden"));
}

TEST_F(RequestHandlerTest, AnAuthorizationWithALineBreakIsRefused) {
    RawHttpListener never;
    // The carriage return and line feed would end the Authorization line and begin a second
    // header, so the call must fail before anything is sent.
    auto result = world.Await(RequestHandler::GetRest(never.Url(), "x\r\nX-Injected: 1", "Bearer", {200}));
    EXPECT_EQ(result.StatusCode, 0);
    ASSERT_TRUE(result.Error);
    // A zero wait only looks at whether a request has already come. The listener's destructor then
    // shuts its socket down to release the waiting thread.
    EXPECT_EQ(never.Request(std::chrono::seconds(0)), "");
}

}  // namespace
