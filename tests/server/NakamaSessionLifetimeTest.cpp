// The login session over a long run against the test server, whose clock moves with the test's
// virtual clock: a token that runs out is refreshed before the next call and the next
// reconnection, a refused refresh or a run-out refresh token gives a new login, and a server
// that lost its world (restarted empty) is logged in to again instead of answering every retry
// with an error.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/settings/PlayerPrefsData.h"
#include "sdk/nakama/NakamaSocket.h"
#include "tests/server/ServerTestFixture.h"

namespace {

using Status = ConnectCompleteStatus;

struct SessionLifetimeTest : ServerTest {
    SessionLifetimeTest() {
        NakamaManager::SessionClock() = [this] { return std::chrono::system_clock::now() + passed; };
        server.SetTokenLifetimes(60, 3600);
        server.OnRpc("echo", [](const TestRpcCall& call) { return TestRpcReply::Ok(call.payload); });
    }
    ~SessionLifetimeTest() override {
        NakamaManager::SessionClock() = [] { return std::chrono::system_clock::now(); };
    }

    // `seconds` pass for the game and the server alike.
    void Pass(int seconds) {
        passed += std::chrono::seconds(seconds);
        server.AdvanceClock(seconds);
        Clock().Advance(seconds);
        loop.RunFrame();
    }
    size_t Count(const std::string& kind) const { return server.CallsOf(kind).size(); }
    size_t Logins() const { return Count("POST /v2/account/authenticate/device"); }
    size_t Refreshes() const { return Count("POST /v2/account/session/refresh"); }

    // An HTTP procedure, an account read and a socket procedure all answered.
    void ExpectCallsSucceed() {
        EXPECT_EQ(Await(nakama->CallHttpRpc("echo", nlohmann::ordered_json{{"a", 1}})).value("a", 0), 1);
        EXPECT_NE(Await(nakama->GetSelfNakamaUserData()), nullptr);
        EXPECT_EQ(Await(nakama->CallRpc("echo", nlohmann::ordered_json{{"b", 2}})).value("b", 0), 2);
    }
    // The socket drops; the login connects again, as the closed handling has it.
    void DropAndReconnect() {
        ASSERT_TRUE(server.DropConnection(nakama->NakamaUserId));
        ASSERT_TRUE(RunUntil([&] { return !nakama->IsConnected; }));
        ASSERT_EQ(Connect(), Status::OK);
    }

    std::chrono::seconds passed{0};
};

TEST_F(SessionLifetimeTest, ATokenThatRanOutIsRefreshedBeforeACallAndBeforeAReconnection) {
    ASSERT_EQ(Connect(), Status::OK);
    const size_t refreshesAtLogin = Refreshes();  // the login's own for a non-numeric name
    const std::string first = nakama->session->Token();

    Pass(30);
    ExpectCallsSucceed();
    EXPECT_EQ(Refreshes(), refreshesAtLogin);  // still good: nothing renewed

    Pass(40);
    const auto call = nakama->CallHttpRpc("echo", nlohmann::ordered_json{{"a", 1}});
    EXPECT_EQ(Await(call).value("a", 0), 1);
    EXPECT_EQ(Refreshes(), refreshesAtLogin + 1);
    EXPECT_NE(nakama->session->Token(), first);
    EXPECT_EQ(PlayerPrefsData::NakamaSession()->authToken, nakama->session->Token());
    EXPECT_EQ(Logins(), 1u);

    Pass(70);
    DropAndReconnect();
    EXPECT_EQ(Refreshes(), refreshesAtLogin + 2);
    EXPECT_EQ(Logins(), 1u);
    ExpectCallsSucceed();
}

TEST_F(SessionLifetimeTest, ARefusedOrRunOutRefreshGivesANewLogin) {
    struct Case {
        const char* name;
        std::function<void(SessionLifetimeTest&)> spoil;
        int seconds;
        size_t refreshesTried;  // after the login's own
    };
    const std::vector<Case> cases = {
        {"refresh token revoked", [](SessionLifetimeTest& t) { t.server.ExpireTokensOf(t.nakama->NakamaUserId); }, 70, 1},
        {"refresh token ran out", [](SessionLifetimeTest&) {}, 4000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nakama->Shutdown();
        nakama = std::make_shared<NakamaManager>();
        nakama->SetConnection(Connection());
        server.ClearCalls();
        ASSERT_EQ(Connect(), Status::OK);
        const size_t refreshesAtLogin = Refreshes();
        c.spoil(*this);
        Pass(c.seconds);
        ExpectCallsSucceed();
        EXPECT_EQ(Refreshes(), refreshesAtLogin + c.refreshesTried + 1);  // + the new login's own
        EXPECT_EQ(Logins(), 2u);
        EXPECT_TRUE(console.Contains(c.refreshesTried ? "Session refresh refused, logging in again" : "SessionRefreshAsync"));
    }
}

// The friends, chat, notification and removal calls renew a token that ran out before they send,
// as every other call does; the kept token would be refused.
TEST_F(SessionLifetimeTest, TheSocialCallsRenewATokenThatRanOutFirst) {
    ASSERT_EQ(Connect(), Status::OK);
    struct Case {
        const char* name;
        std::function<void(SessionLifetimeTest&)> call;
    };
    const std::vector<Case> cases = {
        {"friends list", [](SessionLifetimeTest& t) { (void)t.Await(t.nakama->GetFriendsList(NakamaManager::FriendState::All, 100)); }},
        {"notifications", [](SessionLifetimeTest& t) { (void)t.Await(t.nakama->GetAllNotifications(100)); }},
        {"notification delete", [](SessionLifetimeTest& t) { t.Await(t.nakama->DeleteNotificationIds({"n1"})); }},
        {"friend request withdrawn", [](SessionLifetimeTest& t) { t.Await(t.nakama->RemoveFriendRequestByUserID("u1")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Refreshes();
        Pass(70);
        c.call(*this);
        EXPECT_EQ(Refreshes(), before + 1);
        EXPECT_EQ(Logins(), 1u);
    }
}

TEST_F(SessionLifetimeTest, CallsAtOnceShareOneRenewal) {
    ASSERT_EQ(Connect(), Status::OK);
    const size_t refreshesAtLogin = Refreshes();
    Pass(70);
    auto a = nakama->CallHttpRpc("echo", nlohmann::ordered_json{{"a", 1}});
    auto b = nakama->GetSelfNakamaUserData();
    EXPECT_EQ(Await(a).value("a", 0), 1);
    EXPECT_NE(Await(b), nullptr);
    EXPECT_EQ(Refreshes(), refreshesAtLogin + 1);
}

TEST_F(SessionLifetimeTest, AServerRestartedEmptyIsLoggedInToAgain) {
    ASSERT_EQ(Connect(), Status::OK);
    const std::string before = nakama->NakamaUserId;
    // The restart: every socket gone, the world empty, the signing keys those of its settings.
    server.World().With([](TestServerWorld::Data& data) { data = TestServerWorld::Data{}; });
    ASSERT_TRUE(server.DropConnection(before));
    ASSERT_TRUE(RunUntil([&] { return !nakama->IsConnected; }));

    EXPECT_EQ(Connect(), Status::OK);
    EXPECT_EQ(Logins(), 2u);
    EXPECT_NE(nakama->NakamaUserId, before);  // the account the server made anew
    EXPECT_TRUE(console.Contains("The server no longer knows the session, logging in again"));
    ExpectCallsSucceed();
}

TEST_F(SessionLifetimeTest, ThreeMinutesOnlineWithOneMinuteTokensAndTwoDrops) {
    ASSERT_EQ(Connect(), Status::OK);
    for (int second = 0; second < 180; second += 15) {
        SCOPED_TRACE(second);
        Pass(15);
        if (second == 45 || second == 120) DropAndReconnect();
        ExpectCallsSucceed();
        EXPECT_TRUE(nakama->IsConnected);
    }
    EXPECT_EQ(Logins(), 1u);
}

}  // namespace
