// The tournament board's fill: 100 rows and the pinned row, made from the row template a few
// rows a frame, their looks and prizes set, until the pinned row is placed. The counter
// "max_frame_ms" is the longest frame of a fill (goal: no frame over 8 ms); "frames" how many
// frames a fill takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServerTournament.h"
#include "tournament/CashRewardJson.h"
#include "tournament/CashRewardLeaderboardItem.h"
#include "tournament/Panel_CashReward.h"

namespace {

std::vector<LeaderboardUserData> Board(int size = 100) {
    std::vector<LeaderboardUserData> rows;
    const char* avatars[] = {"cosmetic_avatar_default", "cosmetic_avatar_opponent_boy"};
    for (int rank = 1; rank <= size; ++rank) {
        const std::string id = "player-" + std::to_string(rank);
        rows.emplace_back(id, "بازیکن " + std::to_string(rank), avatars[rank % 2], "cosmetic_frame_default",
                          std::to_string(rank), rank, std::to_string(20000 - 150 * rank), 3);
    }
    return rows;
}

void BM_CashRewardBoardFillHundredRows(benchmark::State& state) {
    SceneDriver driver(SceneDriver::Options{.render = state.range(0) != 0});
    auto nakama = RegisterMatchScreenServices(driver.Catalogue());
    nakama->cRRewardConfig = ReadCashRewardChestConfig(TestServerTournament::DefaultChestConfigJson().dump()).value;
    auto& panel = driver.OpenScreen<Panel_CashReward>();
    panel.SwitchTab(1);  // the board tab, whose own read finds no server
    driver.Frames(3);
    const auto rows = Board();
    const std::vector<LeaderboardUserData> own{rows[39]};
    double longest = 0;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& row : panel.leaderboardItemInstances) {
            if (auto* made = row.Get()) Component::Destroy(&made->GetGameObject());
        }
        panel.leaderboardItemInstances.clear();
        driver.Frames(1);
        state.ResumeTiming();
        auto filling = panel.SetupRecords(rows, own);
        int count = 0;
        while (!filling.IsCompleted()) {
            const auto start = std::chrono::steady_clock::now();
            driver.Frames(1);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            ++count;
        }
        frames = count;
    }
    state.counters["max_frame_ms"] = longest;
    state.counters["frames"] = frames;
    state.counters["rows"] = static_cast<double>(panel.leaderboardItemInstances.size());
}
// 1: drawn by the headless software renderer; 0: the layout and the draw list alone.
BENCHMARK(BM_CashRewardBoardFillHundredRows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
