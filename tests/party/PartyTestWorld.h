#pragma once
// Headless party clients against the test server on the virtual clock: each player is a
// game-server facade of its own (its HTTP client, session and socket, its own event broker),
// the party section subscribed to its socket as the connection does, and a listener on its
// broker that records what the lobby would hear.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "party/PartyOpCodes.h"
#include "party/PartyPlayer.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/match/MatchTestWorld.h"
#include "tests/support/TestServerParty.h"

struct PartyTestClient : WeakReferable {
    std::string userId;
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::shared_ptr<NakamaManager> nakama;
    std::vector<std::pair<PartyOpCodes, std::string>> data;
    std::vector<std::vector<PartyPlayer>> joined;
    std::vector<std::vector<PartyPlayer>> left;
    std::vector<MatchmakerMatched> matched;

    void OnData(PartyOpCodes code, const std::string& bytes) { data.emplace_back(code, bytes); }
    void OnJoined(const std::vector<PartyPlayer>& players) { joined.push_back(players); }
    void OnLeft(const std::vector<PartyPlayer>& players) { left.push_back(players); }
    void OnMatched(const MatchmakerMatched& m) { matched.push_back(m); }
};

// A new account (its display name `name`, at level 3, 500 coins) with a facade logged in and its
// socket connected: `facade` when given (a screen's registered one), else a headless one with an
// event broker of its own whose party and matchmaker events the client records.
inline std::unique_ptr<PartyTestClient> ConnectPartyClient(MainLoop& loop, TestServer& server,
                                                           TestServerRealtime& realtime, const std::string& name,
                                                           std::shared_ptr<NakamaManager> facade = {}) {
    auto client = std::make_unique<PartyTestClient>();
    TestAccount account;
    account.username = name;
    account.displayName = name;
    account.metadata = R"({"level":3})";
    account.wallet = R"({"coins":500,"gems":10})";
    client->userId = server.World().AddAccount(account);
    auto tokens = server.IssueTokens(client->userId);
    const bool headless = !facade;
    if (headless) {
        facade = std::make_shared<NakamaManager>();
        facade->eventBroker = client->broker;
    }
    client->nakama = facade;
    NakamaConnectionSettings settings;
    settings.host = "127.0.0.1";
    settings.port = server.Port();
    settings.timeoutSeconds = 1e6;  // the virtual clock races ahead of the server thread
    facade->client = std::make_shared<NakamaClient>(settings);
    facade->session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;
    NakamaSocketOptions options;
    options.keepAliveSeconds = 1e6;
    facade->socket = std::make_shared<NakamaSocket>(settings, options);
    auto connect = facade->socket->Connect(*facade->session);
    EXPECT_TRUE(loop.RunUntil([&] { return connect.IsCompleted(); }, 400000));
    EXPECT_TRUE(connect.GetResult().ok());
    facade->IsConnected = true;
    facade->NakamaUserId = client->userId;
    facade->NakamaUsername = name;
    facade->selfNakamaUserData = std::make_shared<NakamaUserData>(client->userId, name, name, "Avatar_1", 3);
    facade->Wallet->Coins = 500;
    facade->arenaItemDictionary = DefaultArenaMap();
    facade->InitializeMatchEvents();
    facade->InitializePartyEvents();
    if (headless) {
        PartyTestClient& raw = *client;
        raw.broker->SocketOnReceivedPartyData.Assign(raw, &PartyTestClient::OnData);
        raw.broker->SocketOnReceivedPartyPresenceJoined.Assign(raw, &PartyTestClient::OnJoined);
        raw.broker->SocketOnReceivedPartyPresenceLeaved.Assign(raw, &PartyTestClient::OnLeft);
        raw.broker->SocketOnReceivedMatchmakerMatched.Assign(raw, &PartyTestClient::OnMatched);
    }
    const std::string id = client->userId;
    EXPECT_TRUE(loop.RunUntil([&] { return realtime.PresenceOf(id).has_value(); }, 400000));
    return client;
}

struct PartyTestWorld : ::testing::Test {
    PartyTestWorld() : loop(std::make_unique<VirtualClock>()) {
        idle = loop.AddHook(LoopPhase::EndOfFrame, [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
        ServiceLocator::Clear();
        ServiceLocator::Init();
        ServiceLocator::Register(std::make_shared<GameConfigurationManager>(Market::Bazaar, 100, 7, "device"));
        party.InstallRpcs();
    }
    ~PartyTestWorld() override {
        for (auto& client : clients) client->nakama->Shutdown();
        clients.clear();
        ServiceLocator::Clear();
    }

    PartyTestClient& Connect(const std::string& name, int32_t coins = 500) {
        clients.push_back(ConnectPartyClient(loop, server, realtime, name));
        clients.back()->nakama->Wallet->Coins = coins;
        return *clients.back();
    }

    // The leader's party of `size` with each member joined and its party event handled.
    void FormParty(PartyTestClient& leader, const std::vector<PartyTestClient*>& members, int32_t size) {
        Await(leader.nakama->CreateParty(size));
        ASSERT_TRUE(leader.nakama->currentParty);
        size_t expected = 1;
        for (auto* member : members) {
            EXPECT_EQ(Await(member->nakama->JoinParty(leader.nakama->currentParty->partyId)), JoinPartyStatus::Ok);
            ++expected;
            ASSERT_TRUE(RunUntil([&] {
                return member->nakama->partyPlayerDictionary.Count() == expected &&
                       leader.nakama->partyPlayerDictionary.Count() == expected;
            })) << "the party of " << expected << " did not form";
        }
    }

    bool RunUntil(const std::function<bool()>& done, int64_t frames = 400000) { return loop.RunUntil(done, frames); }
    // A few frames with a pause each, so what is on its way has arrived.
    void Settle() {
        for (int i = 0; i < 40; ++i) {
            loop.RunFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    template <typename T>
    T Await(Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "the task did not finish";
        return task.GetResult();
    }
    void Await(Task<void> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "the task did not finish";
        task.GetResult();
    }
    [[nodiscard]] bool Logged(const std::string& part) const {
        for (const auto& line : console.Lines()) {
            if (line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TempDataFolder folder;
    ConsoleCapture console;
    MainLoop loop;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerMatches matches{server, realtime};
    TestServerParty party{server, realtime, matches};
    std::map<std::string, ArenaItem> arenas = DefaultArenaMap();
    std::vector<std::unique_ptr<PartyTestClient>> clients;
    LoopHook idle;
};
