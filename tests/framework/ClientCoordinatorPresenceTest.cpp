/*
 * Checks which presence status the client sends to a test server when the application is paused,
 * resumed or closed. ConnectFacade puts a connected socket into the registered NakamaManager, the
 * Application notifications trigger the sends, and SentStatuses reads them back from the server's
 * recorded calls. The login attempt that starts with the client has to be over before
 * ConnectFacade, or its failure would undo the connection.
 */
#include <gtest/gtest.h>

#include "framework/core/EventBroker.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"
#include "tests/framework/ClientTestWorld.h"
#include "tests/framework/NetworkTestWorld.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

namespace {

struct FocusListener : WeakReferable {
    int gained = 0;
    void OnGained() { ++gained; }
};

class PresenceTest : public ::testing::Test {
protected:
    // Connects the registry's facade to the test server as a new player.
    void ConnectFacade() {
        // Makes the account and its tokens on the server itself, then restores a session from
        // them, so no login screen takes part. Connecting needs running frames, hence the wait of
        // up to 10 seconds. A failed ASSERT returns from this helper only, and the calling test
        // goes on.
        TestAccount account;
        account.username = "dots";
        userId = server.World().AddAccount(account);
        auto tokens = server.IssueTokens(userId);
        auto session = NakamaSession::Restore(tokens.token, tokens.refreshToken);
        ASSERT_TRUE(session.ok());
        NakamaConnectionSettings settings;
        settings.port = server.Port();
        auto socket = std::make_shared<NakamaSocket>(settings);
        auto connecting = socket->Connect(session.value);
        ASSERT_TRUE(client.world.RunFor(10, [&] { return connecting.IsCompleted(); }));
        ASSERT_TRUE(connecting.GetResult().ok());
        auto nakama = ServiceLocator::Find<NakamaManager>();
        nakama->socket = socket;
        nakama->IsConnected = true;
    }
    std::vector<std::string> SentStatuses() {
        std::vector<std::string> statuses;
        for (const auto& call : server.CallsOf("status_update")) {
            auto body = nlohmann::json::parse(call.body);
            // A body with no status is listed under this text, so it stays visible in the
            // comparison.
            statuses.push_back(body.value("status", "(appear offline)"));
        }
        return statuses;
    }
    void PauseAndResume() {
        // Both notices come without a frame between them; the frames afterwards carry the two
        // updates to the server, and the tests expect them in this order.
        Application::Shared().NotifyPaused(true);
        Application::Shared().NotifyPaused(false);
        client.world.RunFor(0.5);
    }

    ClientTestWorld<NetworkTestWorld> client;
    TestServer server;
    TestServerRealtime realtime{server};
    std::string userId;
};

TEST_F(PresenceTest, PauseGoesOfflineAndResumeReportsWhereThePlayerIs) {
    struct Case {
        const char* name;
        bool partyLobbyOnTop;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases{
        {"any other screen on top", false, {"Offline", "Menu"}},
        {"party lobby on top", true, {"Offline", "Matchmaking"}},
    };
    auto& coordinator = client.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloads the game for each row, so the facade that ConnectFacade then looks up is that of
        // the current run.
        coordinator.ResetServicesAndReloadGame();
        client.world.RunFor(0.2);
        client.WaitForTheLoginAttempt();
        // Drops what the reload and the previous row have sent, leaving only the updates of this
        // pause and resume.
        server.ClearCalls();
        ConnectFacade();
        // The screen's name is what tells the lobby; the lobby itself comes with its own work.
        coordinator.currentPanel()->GetGameObject().SetName(c.partyLobbyOnTop ? "Panel_Party(Clone)"
                                                                               : "Panel_Authenticate(Clone)");
        PauseAndResume();
        EXPECT_EQ(SentStatuses(), c.sent);
        // The server must also end up holding the last status, not merely have received it.
        EXPECT_EQ(realtime.StatusOf(userId), c.sent.back());
    }
}

TEST_F(PresenceTest, NothingIsSentWhileTheSocketIsDown) {
    client.Start();
    // With the flag off, pause, resume and quit must each stay silent; the frames that follow
    // would let a wrong update arrive.
    ServiceLocator::Find<NakamaManager>()->IsConnected = false;
    PauseAndResume();
    Application::Shared().NotifyQuitting();
    client.world.RunFor(0.2);
    EXPECT_TRUE(server.CallsOf("status_update").empty());
}

TEST_F(PresenceTest, ResumeRaisesTheFocusEventAndQuitGoesOffline) {
    client.Start();
    // The login's own failed attempt must not clear the flags of the socket connected below.
    client.WaitForTheLoginAttempt();
    ConnectFacade();
    FocusListener listener;
    ServiceLocator::Find<EventBroker>()->AppGainedFocus.Assign(listener, &FocusListener::OnGained);
    PauseAndResume();
    EXPECT_EQ(listener.gained, 1);
    Application::Shared().NotifyQuitting();
    client.world.RunFor(0.3);
    // Pause sends "Offline", resume "Menu", as no party lobby is on top, and quitting "Offline"
    // once more.
    EXPECT_EQ(SentStatuses(), (std::vector<std::string>{"Offline", "Menu", "Offline"}));
}

}  // namespace
