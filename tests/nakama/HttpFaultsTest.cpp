// What a caller gets when the answer is bad or never comes: a clear error for that call alone,
// a log line without secrets, and never a hang. And TLS that trusts only what it should.
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "sdk/nakama/HttpTransport.h"
#include "sdk/nakama/NakamaJson.h"
#include "tests/nakama/HttpTestFixture.h"
#include "tests/support/SelfSignedCertificate.h"

namespace {

using nlohmann::json;
using FaultTest = HttpFixture;

// Exercises a Nakama client, and then its HTTP transport alone, against a test server told to
// misbehave. A typical test sets up a fault on a route, starts a call that returns a task, runs
// the main loop until that task ends, and checks the kind of error in the result. The loop must
// run for replies to arrive, so waits are bounded and a stuck call fails the test instead of
// blocking it. The TLS tests use a fixture of their own, and the transport tests build loop,
// server and transport by hand to control their lifetimes.
TEST_F(FaultTest, ABadReplyFailsItsCallerOnly) {
    auto alice = SignIn("alice", TestAccount{.displayName = "Alice"});
    struct Case {
        const char* name;
        TestHttpReply reply;
        NakamaErrorKind kind;
    };
    std::vector<Case> cases{
        {"not JSON", TestHttpReply::Raw(200, R"({"user":{"id":)"), NakamaErrorKind::Decode},
        {"not an object", TestHttpReply::Raw(200, "[1,2,3]"), NakamaErrorKind::Decode},
        {"a string where an object belongs", TestHttpReply::Raw(200, R"({"user":"alice"})"), NakamaErrorKind::Decode},
        {"a mistyped count", TestHttpReply::Raw(200, R"({"user":{"edge_count":"many"}})"), NakamaErrorKind::Decode},
        {"a mistyped flag", TestHttpReply::Raw(200, R"({"user":{"online":"yes"}})"), NakamaErrorKind::Decode},
        {"a time that is not RFC 3339", TestHttpReply::Raw(200, R"({"user":{"create_time":"yesterday"}})"),
         NakamaErrorKind::Decode},
        {"a list that is not a list", TestHttpReply::Raw(200, R"({"devices":{"id":"x"}})"), NakamaErrorKind::Decode},
        {"the connection dropped", TestHttpReply::Drop(), NakamaErrorKind::Transport},
    };
    // Each pass registers a handler for the same route, so the test relies on the newest one
    // answering.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is copied into the handler because the fixture's server outlives this vector.
        server.OnHttp("GET", "/v2/account", [reply = c.reply](const TestHttpRequest&) { return reply; });
        auto broken = client.GetAccount(alice);
        // Both calls start before either is awaited, so they share the client while one of them
        // fails. Damage to the client or the session would show up in the second result.
        auto fine = client.GetUsers(alice, {alice.UserId()});
        auto brokenResult = Await(broken);
        ASSERT_FALSE(brokenResult.ok());
        EXPECT_EQ(brokenResult.error.kind, c.kind) << brokenResult.error.ToString();
        auto fineResult = Await(fine);
        ASSERT_TRUE(fineResult.ok()) << fineResult.error.ToString();
        EXPECT_EQ(fineResult.value.at(0).displayName, "Alice");
    }
}

TEST_F(FaultTest, AnErrorBodyThatIsNotJsonStillGivesTheStatus) {
    auto alice = SignIn("alice");
    server.OnHttp("GET", "/v2/account", [](const TestHttpRequest&) {
        return TestHttpReply::Raw(503, "<html>busy</html>", "text/html");
    });
    auto result = Await(client.GetAccount(alice));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.httpStatus, 503);
    // An HTML page holds no gRPC code to read, so the field stays 0 and the HTTP status is what
    // the caller has to go on.
    EXPECT_EQ(result.error.grpcCode, 0);
    EXPECT_EQ(result.error.message, "HTTP 503");  // the page itself is not passed on
}

TEST_F(FaultTest, AServerThatStopsAnsweringEndsInATimeout) {
    NakamaConnectionSettings quick = Settings();
    quick.timeoutSeconds = 0.3;
    NakamaClient impatient(quick, &loop);
    auto alice = SignIn("alice");
    server.Hold("GET /v2/account");
    // The wait of 5 seconds is far longer than the client's 0.3, so the client must give up first.
    // If it did not, Await would throw.
    auto result = Await(impatient.GetAccount(alice), 5);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Timeout) << result.error.ToString();
    // The same client is used again after its timeout, to show that an abandoned call does not
    // spoil later ones.
    server.Release("GET /v2/account");
    EXPECT_TRUE(Await(impatient.GetAccount(alice)).ok());
}

TEST_F(FaultTest, ADelayedReplyArrivesUnlessTheClientGivesUpFirst) {
    NakamaConnectionSettings quick = Settings();
    quick.timeoutSeconds = 0.1;
    NakamaClient impatient(quick, &loop);
    auto alice = SignIn("alice");
    // The delay of 0.4 seconds lies between the two limits: past the impatient client's 0.1, well
    // inside the fixture client's 5. The same slow route therefore gives a timeout to one and an
    // answer to the other.
    server.Delay("GET /v2/account", 0.4);
    auto late = impatient.GetAccount(alice);
    auto patient = client.GetAccount(alice);
    EXPECT_EQ(Await(late).error.kind, NakamaErrorKind::Timeout);
    EXPECT_TRUE(Await(patient).ok());
}

TEST_F(FaultTest, AnOversizedReplyIsRefused) {
    NakamaConnectionSettings small = Settings();
    small.maxReplyBytes = 64 * 1024;
    NakamaClient careful(small, &loop);
    auto alice = SignIn("alice");
    // About 200 KiB against a limit of 64 KiB. The JSON is well formed, so broken syntax cannot be
    // what gets it refused.
    std::string huge = R"({"user":{"metadata":")" + std::string(200 * 1024, 'x') + R"("}})";
    server.OnHttp("GET", "/v2/account", [huge](const TestHttpRequest&) { return TestHttpReply::Raw(200, huge); });
    auto result = Await(careful.GetAccount(alice));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Decode) << result.error.ToString();
}

TEST_F(FaultTest, NoServerMeansATransportError) {
    NakamaConnectionSettings nowhere = Settings();
    {
        TestServer closed;  // a port that was just free
        // The number outlives the block but the listener does not, so the client below connects to
        // a port where nobody answers.
        nowhere.port = closed.Port();
    }
    NakamaClient lost(nowhere, &loop);
    auto result = Await(lost.AuthenticateDevice("device-0000000009"));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Transport) << result.error.ToString();
}

TEST_F(FaultTest, ACallPendingWhenTheClientGoesFinishesWithAnError) {
    auto alice = SignIn("alice");
    server.Hold("GET /v2/account");
    // Held by pointer so that it can be destroyed in mid-call while the loop and the server live
    // on.
    auto doomed = std::make_unique<NakamaClient>(Settings(), &loop);
    auto pending = doomed->GetAccount(alice);
    // Waits until the server has seen the request; otherwise the client might go before anything
    // was sent.
    loop.RunUntil([&] { return !server.CallsOf("GET /v2/account").empty(); }, 5000);
    doomed.reset();
    // The loop has not run since the reset, so the client's destruction itself must have completed
    // the task.
    ASSERT_TRUE(pending.IsCompleted());
    auto result = pending.GetResult();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Transport);
    server.Release("GET /v2/account");
}

TEST_F(FaultTest, KeysTokensAndPasswordsNeverReachTheLog) {
    // Created before the first failing call, so that no line is missed.
    ConsoleCapture capture;
    NakamaConnectionSettings secretKey = Settings();
    secretKey.serverKey = "server-key-that-is-secret";
    NakamaClient keyed(secretKey, &loop);
    const std::string password = "hunter2-password";
    EXPECT_FALSE(Await(keyed.AuthenticateEmail("alice@example.com", password)).ok());  // wrong key
    auto alice = SignIn("alice");
    // Expires the tokens on the server while the session object still holds them, so both the
    // account call and the refresh are refused.
    server.ExpireTokensOf(alice.UserId());
    EXPECT_FALSE(Await(client.GetAccount(alice)).ok());
    EXPECT_FALSE(Await(client.SessionRefresh(alice)).ok());
    // The truncated body makes the call fail while decoding, after a request that carried the
    // password.
    server.OnHttp("POST", "/v2/account/link/email", [](const TestHttpRequest&) { return TestHttpReply::Raw(200, "{"); });
    EXPECT_FALSE(Await(client.LinkEmail(alice, "alice@example.com", password)).ok());

    // The four failures are the wrong key, the expired account call, the refresh and the link.
    // Without this check an empty capture would let the loop below pass without testing anything.
    ASSERT_GE(capture.Lines().size(), 4u);  // every failure was logged
    for (const auto& line : capture.Lines()) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(line.text.find("server-key-that-is-secret"), std::string::npos);
        // HTTP Basic authentication sends the key followed by a colon in base64, so the encoded
        // form must be absent as well as the plain one.
        EXPECT_EQ(line.text.find(NakamaJson::Base64Encode("server-key-that-is-secret:")), std::string::npos);
        EXPECT_EQ(line.text.find(password), std::string::npos);
        EXPECT_EQ(line.text.find(alice.Token()), std::string::npos);
        EXPECT_EQ(line.text.find(alice.RefreshToken()), std::string::npos);
    }
    // Leaving out secrets must not cost the useful part: the log still names the method and path
    // that failed.
    EXPECT_TRUE(capture.Contains("POST /v2/account/link/email"));
}

// --- TLS: the test makes its own certificate; only a client told to trust it may connect.

struct TlsFixture : ::testing::Test {
    TlsFixture() { loop.SetTargetFrameRate(500); }
    // Static because it runs while the fixture's members are still being initialised; it needs
    // nothing but the certificate.
    static TestServerOptions Options(const SelfSignedCertificate& certificate) {
        TestServerOptions options;
        options.tls = true;
        options.certPem = certificate.certificatePem;
        options.keyPem = certificate.privateKeyPem;
        return options;
    }
    NakamaConnectionSettings Settings(const std::string& trusted) const {
        NakamaConnectionSettings settings;
        settings.scheme = "https";
        settings.port = server.Port();
        settings.timeoutSeconds = 5;
        settings.trustedCertificatesPem = trusted;
        return settings;
    }
    template <typename T>
    T Await(const Task<T>& task) {
        loop.RunUntil([&] { return task.IsCompleted(); }, 20000);
        if (!task.IsCompleted()) throw std::runtime_error("the call did not finish in time");
        return task.GetResult();
    }

    MainLoop loop;
    // Must stay above the server, whose initialiser reads it: members are initialised in the order
    // they are declared.
    SelfSignedCertificate certificate = SelfSignedCertificate::Make();
    TestServer server{Options(certificate)};
};

TEST_F(TlsFixture, ASelfSignedServerIsRefusedUnlessTrusted) {
    NakamaClient untrusting(Settings(""), &loop);
    auto refused = Await(untrusting.AuthenticateDevice("device-0000000010"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error.kind, NakamaErrorKind::Transport) << refused.error.ToString();
    EXPECT_TRUE(server.CallsOf("POST /v2/account/authenticate/device").empty());  // nothing got through

    // A certificate of the same making but with another key. Trusting it must not amount to
    // trusting any self-signed server.
    SelfSignedCertificate stranger = SelfSignedCertificate::Make();
    NakamaClient trustsAnother(Settings(stranger.certificatePem), &loop);
    EXPECT_FALSE(Await(trustsAnother.AuthenticateDevice("device-0000000010")).ok());

    NakamaClient trusting(Settings(certificate.certificatePem), &loop);
    auto session = Await(trusting.AuthenticateDevice("device-0000000010"));
    ASSERT_TRUE(session.ok()) << session.error.ToString();
    // The device id is the one used in both refused attempts, so a newly created account also
    // shows that neither of them reached the server's world.
    EXPECT_TRUE(session.value.Created());
}

// --- the transport on its own

TEST(HttpTransport, AFinishedRequestResumesItsCallerWithinTheFrameItArrives) {
    MainLoop loop;
    loop.SetTargetFrameRate(30);  // long frames: the idle time is spent waiting on the socket
    TestServer server;
    HttpTransport transport(&loop);
    HttpRequest request;
    request.url = server.HttpUrl() + "/healthcheck";
    auto pending = transport.Send(request);
    uint64_t sent = loop.FrameCount();
    loop.RunUntil([&] { return pending.IsCompleted(); }, 300);
    ASSERT_TRUE(pending.IsCompleted());
    // A frame lasts about 33 ms here. Connecting, sending and receiving could take a frame each if
    // the socket were looked at just once per frame, and that would exceed two.
    EXPECT_LE(loop.FrameCount() - sent, 2u);
    auto response = pending.GetResult();
    ASSERT_TRUE(response.Completed()) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "{}");
    // A finished transfer must also be dropped from the transport's own count.
    EXPECT_EQ(transport.Pending(), 0u);
}

// Nothing moves a transfer once its loop has ended: a request in flight then ends as cancelled
// (so no caller waits on it for ever), and a later one is cancelled at once.
TEST(HttpTransport, ARequestInFlightWhenItsLoopEndsIsCancelled) {
    TestServer server;
    server.Hold("GET /healthcheck");
    auto loop = std::make_unique<MainLoop>();
    // The transport gets a plain pointer and outlives the loop, so it has to learn of the loop's
    // end; the later Send must not touch the destroyed object.
    HttpTransport transport(loop.get());
    HttpRequest request;
    request.url = server.HttpUrl() + "/healthcheck";
    auto pending = transport.Send(request);
    loop->RunUntil([&] { return !server.CallsOf("GET /healthcheck").empty(); }, 5000);
    loop.reset();
    // No loop is left to run, so destroying it must have completed the task.
    ASSERT_TRUE(pending.IsCompleted());
    EXPECT_EQ(pending.GetResult().outcome, HttpResponse::Outcome::Cancelled);
    EXPECT_EQ(transport.Pending(), 0u);
    auto later = transport.Send(request);
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.GetResult().outcome, HttpResponse::Outcome::Cancelled);
    server.Release("GET /healthcheck");
}

// A URL with another scheme ends as an ordinary Failed outcome, neither an exception from Send nor
// a task that stays pending.
TEST(HttpTransport, OnlyHttpAndHttpsAreSpoken) {
    MainLoop loop;
    HttpTransport transport(&loop);
    HttpRequest request;
    request.url = "file:///etc/passwd";
    auto pending = transport.Send(request);
    loop.RunUntil([&] { return pending.IsCompleted(); }, 100);
    ASSERT_TRUE(pending.IsCompleted());
    EXPECT_EQ(pending.GetResult().outcome, HttpResponse::Outcome::Failed);
    // The empty body shows that nothing of the local file was read, even on a machine where it
    // exists.
    EXPECT_TRUE(pending.GetResult().body.empty());
}

}  // namespace
