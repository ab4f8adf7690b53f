#pragma once
// Headless match clients against the test server's matches: each player has a socket, reads
// every match message through the match layer (reader and match state) and, when asked to, plays
// its turns with the hint engine's line. The server's match clock stands still unless a test
// moves it (AdvanceMatchClock), so a turn runs out exactly when the test says.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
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

// The hint engine's line as the own move on the board as the state holds it; none when no
// line is free.
inline std::optional<WaitForSelectFinishedMessage> HintMove(const OnlineMatchState& state) {
    HintProcessor hints;
    if (!hints.SetData(state.HorizontalLines(), state.VerticalLines())) return std::nullopt;
    const LineModel line = hints.GetHint();
    WaitForSelectFinishedMessage move;
    move.player_id = state.SelfPlayerID();
    move.x = line.x;
    move.y = line.y;
    move.horizontal = line.horizontal;
    return move;
}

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
    // Keeps the match state from a received message.
    void Read(const MatchData& data) {
        received.push_back(ReadMatchMessage(data.opCode, data.data, state->Players()));
        state->Apply(received.back());
    }
    // Sends the hint engine's line as the own move on the board as it stands; false when there
    // is no free line.
    bool SendHintLine() {
        const auto move = HintMove(*state);
        if (!move) return false;
        Send(MatchOpCodes::OpCode_Client_WaitForSelectFinished, *move);
        ++movesSent;
        return true;
    }
    // Whether the last message opened the own turn.
    [[nodiscard]] bool OwnTurnOpened() const {
        return state->SelfPlayerID() != PlayerID::Player_Unspecified && state->Waiting() == state->SelfPlayerID() &&
               !received.empty() && received.back().opCode == MatchOpCodes::OpCode_Server_WaitForSelect;
    }
};

// The test server's arenas by name, as the client's arena cache holds them.
inline std::map<std::string, ArenaItem> DefaultArenaMap() {
    std::map<std::string, ArenaItem> map;
    for (const auto& arena : TestServerMatches::DefaultArenas()) map[arena.name] = arena;
    return map;
}

// A player with a socket of its own connected to the server on 127.0.0.1:`port` with its
// session; its match state is kept from what it receives once a caller reads its messages, and
// matchmaker results are recorded.
inline std::unique_ptr<MatchTestClient> ConnectMatchSocket(MainLoop& loop, uint16_t port, const std::string& userId,
                                                           const std::string& username, NakamaSession session,
                                                           const std::map<std::string, ArenaItem>& arenas) {
    auto client = std::make_unique<MatchTestClient>();
    client->userId = userId;
    client->username = username;
    client->session = std::move(session);
    NakamaConnectionSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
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
    return client;
}

// A new account on the test server, with a starting wallet.
inline std::string AddMatchAccount(TestServer& server, const std::string& username, int32_t gems) {
    TestAccount account;
    account.username = username;
    account.displayName = username;
    account.wallet = R"({"coins":500,"gems":)" + std::to_string(gems) + "}";
    return server.World().AddAccount(account);
}

// A new account on the test server with a connected socket of its own, once the server knows
// its presence.
inline std::unique_ptr<MatchTestClient> ConnectMatchClient(MainLoop& loop, TestServer& server,
                                                           TestServerRealtime& realtime,
                                                           const std::map<std::string, ArenaItem>& arenas,
                                                           const std::string& username, int32_t gems) {
    const std::string userId = AddMatchAccount(server, username, gems);
    auto tokens = server.IssueTokens(userId);
    auto client = ConnectMatchSocket(loop, server.Port(), userId, username,
                                     NakamaSession::Restore(tokens.token, tokens.refreshToken).value, arenas);
    EXPECT_TRUE(loop.RunUntil([&] { return realtime.PresenceOf(userId).has_value(); }, 100000));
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
        client.Read(data);
        PlayIfWaiting(client);
    }

    // With autoPlay, the client's move when the server waits for it: the hint engine's line.
    void PlayIfWaiting(MatchTestClient& client) {
        if (!client.autoPlay || client.state->Waiting() != client.state->SelfPlayerID() ||
            client.state->SelfPlayerID() == PlayerID::Player_Unspecified) {
            return;
        }
        (void)client.SendHintLine();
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
