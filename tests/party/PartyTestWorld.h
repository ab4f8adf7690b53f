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
#include "framework/EventBroker.h"
#include "framework/ServiceLocator.h"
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

    // A new account (its display name `name`, at level 3) with its facade logged in and its
    // socket connected.
    PartyTestClient& Connect(const std::string& name, int32_t coins = 500) {
        auto client = std::make_unique<PartyTestClient>();
        TestAccount account;
        account.username = name;
        account.displayName = name;
        account.metadata = R"({"level":3})";
        account.wallet = R"({"coins":)" + std::to_string(coins) + R"(,"gems":10})";
        client->userId = server.World().AddAccount(account);
        auto tokens = server.IssueTokens(client->userId);
        auto& n = client->nakama;
        n = std::make_shared<NakamaManager>();
        n->eventBroker = client->broker;
        NakamaConnectionSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.Port();
        settings.timeoutSeconds = 1e6;  // the virtual clock races ahead of the server thread
        n->client = std::make_shared<NakamaClient>(settings);
        n->session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;
        NakamaSocketOptions options;
        options.keepAliveSeconds = 1e6;
        n->socket = std::make_shared<NakamaSocket>(settings, options);
        auto connect = n->socket->Connect(*n->session);
        EXPECT_TRUE(RunUntil([&] { return connect.IsCompleted(); }));
        EXPECT_TRUE(connect.GetResult().ok());
        n->IsConnected = true;
        n->NakamaUserId = client->userId;
        n->NakamaUsername = name;
        n->selfNakamaUserData = std::make_shared<NakamaUserData>(client->userId, name, name, "Avatar_1", 3);
        n->Wallet->Coins = coins;
        n->arenaItemDictionary = arenas;
        n->InitializeMatchEvents();
        n->InitializePartyEvents();
        PartyTestClient& raw = *client;
        raw.broker->SocketOnReceivedPartyData.Assign(raw, &PartyTestClient::OnData);
        raw.broker->SocketOnReceivedPartyPresenceJoined.Assign(raw, &PartyTestClient::OnJoined);
        raw.broker->SocketOnReceivedPartyPresenceLeaved.Assign(raw, &PartyTestClient::OnLeft);
        raw.broker->SocketOnReceivedMatchmakerMatched.Assign(raw, &PartyTestClient::OnMatched);
        EXPECT_TRUE(RunUntil([&] { return realtime.PresenceOf(raw.userId).has_value(); }));
        clients.push_back(std::move(client));
        return raw;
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
