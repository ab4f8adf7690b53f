// One RPC over HTTP to the test server on 127.0.0.1 and back, through curl's multi handle on
// the main loop's network pump. Unpaced, it shows the client's own cost; at 60 frames a second
// it shows that a reply is handled in the frame it arrives in (one frame per call, not two).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "sdk/nakama/NakamaClient.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

namespace {

void BM_HttpRpcRoundTrip(benchmark::State& state) {
    ConsoleCapture quiet;
    MainLoop loop;
    loop.SetTargetFrameRate(static_cast<int>(state.range(0)));  // 0: no frame pacing
    TestServer server;
    server.OnRpc("echo", [](const TestRpcCall& call) { return TestRpcReply::Ok(call.payload); });
    TestAccount account;
    account.username = "bench";
    auto tokens = server.IssueTokens(server.World().AddAccount(account));
    auto session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;
    NakamaConnectionSettings settings;
    settings.port = server.Port();
    NakamaClient client(settings, &loop);
    uint64_t frames = 0;
    for (auto _ : state) {
        uint64_t start = loop.FrameCount();
        auto reply = client.Rpc(session, "echo", R"({"status":true,"message":"[]"})");
        loop.RunUntil([&] { return reply.IsCompleted(); }, 1000000);
        if (!reply.GetResult().ok()) {
            state.SkipWithError("rpc failed");
            break;
        }
        frames += loop.FrameCount() - start;
    }
    state.counters["frames_per_call"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(1, state.iterations())));
}
BENCHMARK(BM_HttpRpcRoundTrip)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
