#pragma once
// Headless match clients against the test server's matches: each player has a socket, reads
// every match message through the match layer (reader and match state) and, when asked to, plays
// its turns with the hint engine's line. The server's match clock stands still unless a test
// moves it (AdvanceMatchClock), so a turn runs out exactly when the test says.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "board/HintProcessor.h"
#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "match/MatchMessageCodec.h"
#include "match/OnlineMatchState.h"
#include "sdk/nakama/NakamaSocket.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerMatches.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

struct MatchTestClient {
    std::string userId;
    std::string username;
    NakamaSession session;
    std::unique_ptr<NakamaSocket> socket;
    std::unique_ptr<OnlineMatchState> state;
    std::vector<ReceivedMatchMessage> received;
    std::vector<MatchmakerMatched> matched;
    std::string matchId;
    bool autoPlay = false;
    int32_t movesSent = 0;

    [[nodiscard]] size_t CountOf(MatchOpCodes code) const {
        size_t count = 0;
        for (const auto& m : received) count += m.opCode == code ? 1 : 0;
        return count;
    }
    [[nodiscard]] const ReceivedMatchMessage* Last(MatchOpCodes code) const {
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (it->opCode == code) return &*it;
        }
        return nullptr;
    }
    template <typename Record>
    void Send(MatchOpCodes code, const Record& record) {
        (void)socket->SendMatchData(matchId, ToNumber(code), MatchMessageCodec::Encode(record));
    }
    void SendEmpty(MatchOpCodes code) { (void)socket->SendMatchData(matchId, ToNumber(code), {}); }
};

// The test server's arenas by name, as the client's arena cache holds them.
inline std::map<std::string, ArenaItem> DefaultArenaMap() {
    std::map<std::string, ArenaItem> map;
    for (const auto& arena : TestServerMatches::DefaultArenas()) map[arena.name] = arena;
    return map;
}

// A new account on the test server with a connected socket of its own, its match state kept
// from what it receives once a caller reads its messages; matchmaker results are recorded.
inline std::unique_ptr<MatchTestClient> ConnectMatchClient(MainLoop& loop, TestServer& server,
                                                           TestServerRealtime& realtime,
                                                           const std::map<std::string, ArenaItem>& arenas,
                                                           const std::string& username, int32_t gems) {
    auto client = std::make_unique<MatchTestClient>();
    TestAccount account;
    account.username = username;
    account.displayName = username;
    account.wallet = R"({"coins":500,"gems":)" + std::to_string(gems) + "}";
    client->userId = server.World().AddAccount(account);
    client->username = username;
    auto tokens = server.IssueTokens(client->userId);
    client->session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;
    NakamaConnectionSettings settings;
    settings.host = "127.0.0.1";
    settings.port = server.Port();
    // The loop's clock is virtual and races ahead of the server thread: no time limits
    // measured on it.
    settings.timeoutSeconds = 1e6;
    NakamaSocketOptions options;
    options.keepAliveSeconds = 1e6;
    client->socket = std::make_unique<NakamaSocket>(settings, options);
    client->state = std::make_unique<OnlineMatchState>(arenas);
    client->state->SetSelfUserId(client->userId);
    MatchTestClient* raw = client.get();
    client->socket->onMatchmakerMatched.Add([raw](const MatchmakerMatched& m) { raw->matched.push_back(m); });
    auto connect = client->socket->Connect(client->session);
    EXPECT_TRUE(loop.RunUntil([&] { return connect.IsCompleted(); }, 100000));
    EXPECT_TRUE(connect.GetResult().ok());
    EXPECT_TRUE(loop.RunUntil([&] { return realtime.PresenceOf(raw->userId).has_value(); }, 100000));
    return client;
}

struct MatchTestWorld : ::testing::Test {
    MatchTestWorld() : loop(std::make_unique<VirtualClock>()) {
        // Waiting on the server thread, the frames would spin a core flat out: each gives the
        // machine a moment, which also lets the server answer sooner.
        idle = loop.AddHook(LoopPhase::EndOfFrame, [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
    }

    void AdvanceMatchClock(double seconds) {
        matchTime += seconds;
        matches.SetTime(matchTime);
    }

    std::unique_ptr<MatchTestClient> Connect(const std::string& username, int32_t gems = 100) {
        auto client = ConnectMatchClient(loop, server, realtime, arenas, username, gems);
        MatchTestClient* raw = client.get();
        client->socket->onMatchData.Add([this, raw](const MatchData& data) { OnData(*raw, data); });
        return client;
    }

    void OnData(MatchTestClient& client, const MatchData& data) {
        client.received.push_back(ReadMatchMessage(data.opCode, data.data, client.state->Players()));
        client.state->Apply(client.received.back());
        PlayIfWaiting(client);
    }

    // With autoPlay, the client's move when the server waits for it: the hint engine's line.
    void PlayIfWaiting(MatchTestClient& client) {
        if (!client.autoPlay || client.state->Waiting() != client.state->SelfPlayerID() ||
            client.state->SelfPlayerID() == PlayerID::Player_Unspecified) {
            return;
        }
        HintProcessor hints;
        if (!hints.SetData(client.state->HorizontalLines(), client.state->VerticalLines())) return;
        LineModel line = hints.GetHint();
        WaitForSelectFinishedMessage move;
        move.player_id = client.state->SelfPlayerID();
        move.x = line.x;
        move.y = line.y;
        move.horizontal = line.horizontal;
        client.Send(MatchOpCodes::OpCode_Client_WaitForSelectFinished, move);
        ++client.movesSent;
    }

    bool Join(MatchTestClient& client, const std::string& matchId) {
        client.matchId = matchId;
        auto join = client.socket->JoinMatch(matchId);
        if (!loop.RunUntil([&] { return join.IsCompleted(); }, 1000000)) return false;
        EXPECT_TRUE(join.GetResult().ok()) << join.GetResult().error.ToString();
        return join.GetResult().ok();
    }

    MatchmakerRequest Ticket(const std::string& arena, int32_t seats, const std::string& version = "1") const {
        MatchmakerRequest request;
        request.minCount = request.maxCount = seats;
        request.query = "+properties.gameplayVersion:" + version + " +properties.arenaName:" + arena;
        request.stringProperties = {{"gameplayVersion", version}, {"arenaName", arena}};
        return request;
    }

    // Frames until `done` (virtual time passes 1/60 s a frame).
    bool RunUntil(const std::function<bool()>& done, int64_t frames = 2000000) { return loop.RunUntil(done, frames); }
    void RunSeconds(double seconds) {
        const double until = loop.Time() + seconds;
        loop.RunUntil([&] { return loop.Time() >= until; }, 1000000);
    }

    ConsoleCapture console;
    MainLoop loop;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerMatches matches{server, realtime};
    std::map<std::string, ArenaItem> arenas = DefaultArenaMap();
    double matchTime = 0;
    LoopHook idle;
};
