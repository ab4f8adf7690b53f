/*
 * Drives the connect sequence of NakamaManager (login, account read, socket) against a scripted
 * test server, then checks the returned status, the manager's flags, the stored session and the
 * console. Tests that need an attempt caught halfway hold the account read, wait with RunUntil
 * until that request has arrived, then release it and Await the connect. Counts of the requests
 * the server received show which login route ran and whether a session was reused.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/ProtectedStore.h"
#include "framework/settings/PlayerPrefsData.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/DeploymentSettings.h"
#include "tests/server/ServerTestFixture.h"

namespace {

using Status = ConnectCompleteStatus;

size_t Count(const TestServer& server, const std::string& kind) { return server.CallsOf(kind).size(); }

TEST_F(ServerTest, DeviceLoginConnectsKeepsTheSessionAndNeverLogsIt) {
    EXPECT_EQ(Connect(), Status::OK);
    EXPECT_TRUE(nakama->IsConnected);
    EXPECT_FALSE(nakama->IsInConnecting);
    EXPECT_TRUE(nakama->IsSocketConnected());
    ASSERT_TRUE(nakama->session.has_value());
    ASSERT_NE(nakama->selfNakamaUserData, nullptr);
    EXPECT_EQ(nakama->selfNakamaUserData->UserID, nakama->NakamaUserId);

    const auto stored = PlayerPrefsData::NakamaSession();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->authToken, nakama->session->Token());
    EXPECT_EQ(stored->refreshToken, nakama->session->RefreshToken());
    EXPECT_TRUE(console.Contains("Session session.Username : " + nakama->NakamaUsername));
    EXPECT_TRUE(console.Contains("Socket connected."));
    // Both tokens are searched for in each captured line, and a hit prints that line. An empty
    // token would be found at position 0, so this loop also fails if the session has no tokens.
    for (const auto& line : console.Lines()) {
        EXPECT_EQ(line.text.find(nakama->session->Token()), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(nakama->session->RefreshToken()), std::string::npos) << line.text;
    }
    // Connected already: OK without a new socket.
    const auto socket = nakama->socket;
    EXPECT_EQ(Connect(), Status::OK);
    EXPECT_EQ(nakama->socket, socket);
    // The count covers both connects, so the second one did not log in again.
    EXPECT_EQ(Count(server, "POST /v2/account/authenticate/device"), 1u);
}

TEST_F(ServerTest, EachStatusFromAScriptedFault) {
    struct Case {
        const char* name;
        // The fault receives the whole fixture, because some cases change the manager's connection
        // and others the server's replies.
        std::function<void(ServerTest&)> fault;
        Status expected;
    };
    const std::vector<Case> cases = {
        {"unknown scheme", [](ServerTest& t) {
             auto data = t.Connection();
             data.Scheme = "ftp";
             t.nakama->SetConnection(data);
         }, Status::Client_Error},
        {"authentication refused", [](ServerTest& t) {
             t.server.OnHttp("POST", "/v2/account/authenticate/device",
                             [](const TestHttpRequest&) { return TestHttpReply::Error(16, "Server key invalid"); });
         }, Status::Session_Error},
        {"account read fails", [](ServerTest& t) {
             t.server.OnHttp("GET", "/v2/account",
                             [](const TestHttpRequest&) { return TestHttpReply::Error(13, "database down"); });
         }, Status::UnCaught_Error},
        {"malformed wallet", [](ServerTest& t) {
             // The wallet is JSON text inside a string, and its coins value is a word instead of a
             // number. The user part carries the caller's own id, which leaves the wallet as the
             // odd part of the reply.
             t.server.OnHttp("GET", "/v2/account", [](const TestHttpRequest& request) {
                 nlohmann::json account{{"user", {{"id", request.userId}, {"username", "1"}, {"metadata", "{}"},
                                                  {"create_time", "2026-01-01T00:00:00Z"}}},
                                        {"wallet", "{\"coins\": \"lots\"}"}};
                 return TestHttpReply::Json(account);
             });
         }, Status::UnCaught_Error},
        {"upgrade refused", [](ServerTest& t) { t.server.RefuseUpgrade(true, 401); }, Status::SocketConnect_Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerTest& self = *this;
        // Each case gets its own manager, so no flag, session or socket held in memory by the
        // previous one can decide the result.
        nakama->Shutdown();
        nakama = std::make_shared<NakamaManager>();
        nakama->SetConnection(Connection());
        // The fault must come after SetConnection: the scheme case replaces the connection that
        // was just set.
        c.fault(self);
        EXPECT_EQ(Connect(), c.expected);
        EXPECT_FALSE(nakama->IsConnected);
        EXPECT_FALSE(nakama->IsInConnecting);
        // All scripted faults are undone whichever one was used, so the next case meets only its
        // own.
        server.RefuseUpgrade(false);
        server.OnHttp("POST", "/v2/account/authenticate/device", nullptr);
        server.OnHttp("GET", "/v2/account", nullptr);
    }
}

TEST_F(ServerTest, ASecondConnectWhileOneRunsIsRefusedWithAStatus) {
    // The unanswered account read keeps the first attempt running while the second is made.
    server.Hold("GET /v2/account");
    std::optional<Status> first, second;
    auto running = nakama->Connect([&](Status s) { first = s; });
    // Without this wait the second call could come before the first attempt has got as far as the
    // held request.
    ASSERT_TRUE(RunUntil([&] { return Count(server, "GET /v2/account") == 1; }));
    EXPECT_TRUE(nakama->IsInConnecting);
    // This completes while the first attempt is still held, so the refusal does not wait for it to
    // end.
    Await(nakama->Connect([&](Status s) { second = s; }));
    EXPECT_EQ(second, Status::Connect_InProgress);
    EXPECT_TRUE(console.Contains("a connection attempt is already running"));
    server.Release("GET /v2/account");
    Await(std::move(running));
    EXPECT_EQ(first, Status::OK);
}

TEST_F(ServerTest, TheTimeLimitCoversTheWholeAttemptAndEqualPasses) {
    struct Case {
        const char* name;
        double advance;
        Status expected;
    };
    // The limit is 2000 ms. Advancing 2.0 s uses exactly 2000 ms and passes, while 2.001 s is 2001
    // ms and exceeds it.
    for (const Case& c : {Case{"exactly the limit", 2.0, Status::OK},
                          Case{"one millisecond more", 2.001, Status::ConnectionDurationLimitTimeExceeded}}) {
        SCOPED_TRACE(c.name);
        nakama->Shutdown();
        nakama = std::make_shared<NakamaManager>();
        nakama->SetConnection(Connection(2000));
        // The wait below looks for a count of exactly 1. With the first pass's account read still
        // counted, the second pass would go on before its own request had arrived.
        server.ClearCalls();
        int closedRaised = 0;
        broker->OnSocketClosed.Add(listener, [&] { ++closedRaised; });
        server.Hold("GET /v2/account");
        std::optional<Status> status;
        auto running = nakama->Connect([&](Status s) { status = s; });
        ASSERT_TRUE(RunUntil([&] { return Count(server, "GET /v2/account") == 1; }));
        // The clock moves only while the account read is held, after the login, so the time is
        // charged to the attempt and not to a single step at its start.
        Clock().Advance(c.advance);
        server.Release("GET /v2/account");
        Await(std::move(running));
        EXPECT_EQ(status, c.expected);
        const bool ok = c.expected == Status::OK;
        EXPECT_EQ(nakama->IsConnected, ok);
        EXPECT_EQ(nakama->IsSocketConnected(), ok);
        // A close event may be delivered some frames later, so the loop runs on before the counter
        // is checked.
        for (int i = 0; i < 20; ++i) loop.RunFrame();
        EXPECT_EQ(closedRaised, 0);  // the attempt's own close is not a dropped socket
    }
}

TEST_F(ServerTest, ASocketDropIsHandledAndTheNextConnectReusesTheSession) {
    ASSERT_EQ(Connect(), Status::OK);
    int closedRaised = 0;
    broker->OnSocketClosed.Add(listener, [&] { ++closedRaised; });
    ASSERT_TRUE(server.DropConnection(nakama->NakamaUserId));
    ASSERT_TRUE(RunUntil([&] { return closedRaised == 1; }));
    EXPECT_FALSE(nakama->IsConnected);
    EXPECT_TRUE(console.Contains("Socket closed."));

    // With the stored copy gone, the session the manager holds in memory is the one left to reuse.
    PlayerPrefsData::SetNakamaSession(std::nullopt);
    EXPECT_EQ(Connect(), Status::OK);
    EXPECT_EQ(Count(server, "POST /v2/account/authenticate/device"), 1u);
    EXPECT_FALSE(PlayerPrefsData::NakamaSession().has_value());  // not saved again
    // One account read per connect: reusing the session skips the login but not this step.
    EXPECT_EQ(Count(server, "GET /v2/account"), 2u);
}

TEST_F(ServerTest, ASessionThatCannotBeSavedEndsTheLoginWithASessionError) {
    // A folder where the protected store's file belongs: every save of it fails.
    const auto file = ProtectedStore::Shared().File();
    // An existing file at this path would make create_directories fail, so it is removed first.
    // The inner folder keeps the directory from being empty, so it cannot simply be replaced by a
    // file.
    std::filesystem::remove_all(file);
    std::filesystem::create_directories(file / "in-the-way");
    EXPECT_EQ(Connect(), Status::Session_Error);
    EXPECT_FALSE(nakama->IsConnected);
    EXPECT_FALSE(nakama->session.has_value()) << "the next attempt must log in and save again";
    EXPECT_TRUE(console.Contains("The session was not saved"));
    EXPECT_TRUE(console.Contains("the session was not saved"));

    // The same manager is used again, which shows that the failed attempt left nothing behind that
    // blocks a later login.
    std::filesystem::remove_all(file);
    EXPECT_EQ(Connect(), Status::OK);
    EXPECT_EQ(PlayerPrefsData::NakamaSession()->authToken, nakama->session->Token());
}

TEST_F(ServerTest, ANonNumericUsernameIsRefreshedOnce) {
    // The test server names new accounts with letters.
    ASSERT_EQ(Connect(), Status::OK);
    EXPECT_EQ(Count(server, "POST /v2/account/session/refresh"), 1u);
    EXPECT_TRUE(console.Contains("SessionRefreshAsync called"));
    EXPECT_EQ(PlayerPrefsData::NakamaSession()->authToken, nakama->session->Token());  // the refreshed one
}

TEST_F(ServerTest, ANumericUsernameIsNotRefreshed) {
    TestAccount numeric;
    numeric.username = "48213";
    // The account owns this device's id before the connect, so the device login finds it and does
    // not create one with a lettered name.
    numeric.deviceIds = {NakamaManager::GetDevice().first};
    server.World().AddAccount(numeric);
    ASSERT_EQ(Connect(), Status::OK);
    EXPECT_EQ(nakama->NakamaUsername, "48213");
    EXPECT_EQ(Count(server, "POST /v2/account/session/refresh"), 0u);
}

TEST_F(ServerTest, AStoredEmailLogsInByEmailWithTheSharedPassword) {
    const std::string password = DeploymentSettings::Shared().emailPassword;
    TestAccount account;
    // A numeric name again, so no refresh takes part in this login.
    account.username = "5550";
    account.email = "player@pemtar.test";
    account.password = password;
    server.World().AddAccount(account);
    // The stored address selects the email route, so it has to be set before Connect.
    PlayerPrefsData::SetEmailAddress("player@pemtar.test");
    ASSERT_EQ(Connect(), Status::OK);
    EXPECT_EQ(nakama->NakamaUsername, "5550");
    EXPECT_EQ(Count(server, "POST /v2/account/authenticate/device"), 0u);
    const auto calls = server.CallsOf("POST /v2/account/authenticate/email");
    ASSERT_EQ(calls.size(), 1u);
    // The password has to reach the server in the request body, yet must not appear in the
    // console.
    EXPECT_NE(calls[0].body.find(password), std::string::npos);
    EXPECT_FALSE(console.Contains(password));
}

}  // namespace
