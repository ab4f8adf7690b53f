// The socket's hot paths: match messages arrive several per move, so decoding them must stay
// far below a frame; and the round trip of a socket rpc over loopback.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "sdk/nakama/NakamaSocket.h"
#include "sdk/nakama/RealtimeEnvelope.h"
#include "sdk/nakama/RealtimeRecords.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerRealtimeRecords.h"
#include "tests/support/TestServerWorld.h"

namespace {

// 10,000 match-data envelopes as the server writes them: a sender, a board move as base64
// JSON, op codes of the game's range.
std::vector<std::string> MatchDataEnvelopes() {
    std::vector<std::string> frames;
    frames.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        MatchData data;
        data.matchId = "8e8143a0-6b1c-4d2e-9f00-0123456789ab.nk1";
        data.presence = UserPresence{"6bb5a1c2-0000-4000-8000-00000000000" + std::to_string(i % 4),
                                     "46e1b2d3-0000-4000-8000-000000000001", "player" + std::to_string(i % 4), false,
                                     std::nullopt};
        data.opCode = 108 + i % 5;
        data.data = "{\"playerId\":\"" + data.presence->userId + "\",\"x\":" + std::to_string(i % 7) +
                    ",\"y\":" + std::to_string(i % 5) + ",\"horizontal\":" + (i % 2 ? "true" : "false") + "}";
        data.reliable = true;
        frames.push_back(TestRealtimeRecords::EventEnvelope(data).dump());
    }
    return frames;
}

void BM_DecodeMatchDataEnvelopes(benchmark::State& state) {
    const auto frames = MatchDataEnvelopes();
    int64_t bytes = 0;
    for (const auto& f : frames) bytes += static_cast<int64_t>(f.size());
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& frame : frames) {
            auto envelope = DecodeEnvelope(frame);
            auto data = RealtimeRecords::DecodeMatchData(envelope.value.body);
            sum += data.opCode + static_cast<int64_t>(data.data.size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(frames.size()));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_DecodeMatchDataEnvelopes)->Unit(benchmark::kMillisecond);

// One rpc over the socket to the test server on 127.0.0.1 and back, through the main loop's
// network pump (the loop waits on the socket between frames, as the game does).
void BM_SocketRpcRoundTrip(benchmark::State& state) {
    ConsoleCapture quiet;
    MainLoop loop;
    loop.SetTargetFrameRate(0);  // no frame pacing: a frame runs as soon as the last one ends
    TestServer server;
    TestServerRealtime realtime(server);
    server.OnRpc("echo", [](const TestRpcCall& call) { return TestRpcReply::Ok(call.payload); });
    TestAccount account;
    account.username = "bench";
    std::string userId = server.World().AddAccount(account);
    auto tokens = server.IssueTokens(userId);
    auto session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;
    NakamaConnectionSettings settings;
    settings.port = server.Port();
    NakamaSocket socket(settings);
    auto connect = socket.Connect(session);
    if (!loop.RunUntil([&] { return connect.IsCompleted(); }, 1000000) || !connect.GetResult().ok()) {
        state.SkipWithError("could not connect");
        return;
    }
    for (auto _ : state) {
        auto reply = socket.Rpc("echo", R"({"status":true})");
        loop.RunUntil([&] { return reply.IsCompleted(); }, 1000000);
        if (!reply.GetResult().ok()) {
            state.SkipWithError("rpc failed");
            break;
        }
    }
}
BENCHMARK(BM_SocketRpcRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
