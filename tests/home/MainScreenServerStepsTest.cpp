// The main screen's set-up against the test server: online it asks for the server's clock, sets
// the player's presence, lets go of a held party and reloads the account, in this order; offline
// it sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/core/ServiceLocator.h"
#include "home/Panel_Main.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/BackendRPCId.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/party/PartyTestWorld.h"
#include "tests/support/SceneDriver.h"

namespace {

// Runs a real main screen against an in-process test server and judges the set-up by the server's
// own call log. The fixture registers the services, scripts the clock's answer and connects one
// party client around the shared `nakama` manager. A test then picks the client state, clears the
// log, opens the screen and awaits `Setup`, and `Position` turns the log into comparable places.
// Tasks finish while the driver's loop is turning, so a test waits through `Await`.
struct MainScreenServerSteps : ::testing::Test {
    MainScreenServerSteps() {
        nakama = RegisterMatchScreenServices(driver.Catalogue());
        ServiceLocator::Register(std::make_shared<GameConfigurationManager>(Market::Bazaar, 100, 7, "device"));
        party.InstallRpcs();
        server.OnRpc(BackendRPCId::RPCIdTimeUnix, [](const TestRpcCall&) { return TestRpcReply::Ok(R"({"time":1798400000123})"); });
        // The loop's frames take next to no real time, so each gives up 50 microseconds to let
        // other threads get on with their work.
        sync = driver.Loop().AddHook(LoopPhase::EndOfFrame, [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
        me = ConnectPartyClient(driver.Loop(), server, realtime, "me", nakama);
    }
    // Panels close first and get two frames to go away, and the manager shuts down after them. The
    // members still stand while this body runs, so the shutdown has a live server and loop.
    ~MainScreenServerSteps() override {
        driver.Coordinator().CloseAllPanels();
        driver.Frames(2);
        nakama->Shutdown();
    }

    void Await(Task<void> task) {
        EXPECT_TRUE(driver.Loop().RunUntil([&] { return task.IsCompleted(); }, 400000));
        task.GetResult();
    }
    // Where the first call of `kind` whose body holds `needle` came, in arrival order; -1 if none.
    static long Position(const std::vector<TestCallRecord>& calls, const std::string& kind, const std::string& needle = {}) {
        // The index counts records of all kinds, which is what makes two kinds comparable: in a
        // log of rpc, status_update, party_close the last one is at 2.
        const auto found = std::find_if(calls.begin(), calls.end(), [&](const TestCallRecord& call) {
            return call.kind == kind && call.body.find(needle) != std::string::npos;
        });
        return found == calls.end() ? -1 : static_cast<long>(found - calls.begin());
    }

    // Order matters here: members are built from the top down, and realtime, matches and party
    // each take references to the ones above. They are destroyed from the bottom up, so the driver
    // goes last.
    SceneDriver driver{SceneDriver::Options{false}};
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerMatches matches{server, realtime};
    TestServerParty party{server, realtime, matches};
    std::shared_ptr<NakamaManager> nakama;
    std::unique_ptr<PartyTestClient> me;
    LoopHook sync;
};

TEST_F(MainScreenServerSteps, OnlineTheClockThePresenceThePartyAndTheAccountInThisOrder) {
    // The set-up needs a held party to let go of, otherwise there would be no party_close to place
    // in the order.
    Await(nakama->CreateParty(2));
    ASSERT_TRUE(nakama->currentParty);
    driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    // Creating the party and connecting have left calls of their own; cleared here, the first
    // match of a kind belongs to the set-up.
    server.ClearCalls();
    auto& home = driver.OpenScreen<Panel_Main>();
    Await(home.Setup());
    const auto calls = server.Calls();
    const long clock = Position(calls, "rpc", BackendRPCId::RPCIdTimeUnix);
    const long presence = Position(calls, "status_update");
    const long partyClose = Position(calls, "party_close");
    const long account = Position(calls, "GET /v2/account");
    // One check against -1 is enough: the strict chain below puts presence above clock, partyClose
    // above presence and account above partyClose, so a call that never came breaks it.
    ASSERT_GE(clock, 0);
    EXPECT_LT(clock, presence);
    EXPECT_LT(presence, partyClose);
    EXPECT_LT(partyClose, account);
    EXPECT_FALSE(nakama->currentParty);
}

TEST_F(MainScreenServerSteps, OfflineNothingIsSent) {
    driver.Coordinator().SwitchClientState(PemtarClientState::Offline);
    server.ClearCalls();
    auto& home = driver.OpenScreen<Panel_Main>();
    Await(home.Setup());
    // Another second gives a delayed send the time to show up in the log.
    driver.Step(1);
    for (const auto& call : server.Calls()) {
        // The socket opened by the fixture stays connected in the offline state, so its keep-alive
        // answers may still arrive and are no sign of a sent step.
        EXPECT_TRUE(call.transport == "ws_pong") << call.kind;
    }
}

}  // namespace
