// The leaderboard screen's two costs: filling a tab with a board of 100 rows (the podium and 97
// list rows made from the row template, their looks loaded, and the frame that lays them out),
// and one frame of the filled screen while its list scrolls, drawn by the headless software
// renderer (goal: under 4 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/ScrollRect.h"
#include "progression/Panel_Leaderboard.h"
#include "progression/TripleTabManager.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/support/SceneDriver.h"

namespace {

NakamaManager::LeaderboardRows Board(int size = 100) {
    NakamaManager::LeaderboardRows rows;
    const char* avatars[] = {"cosmetic_avatar_default", "cosmetic_avatar_opponent_boy"};
    for (int rank = 1; rank <= size; ++rank) {
        const std::string id = "player-" + std::to_string(rank);
        rows.Set(id, LeaderboardUserData(id, "بازیکن " + std::to_string(rank), avatars[rank % 2], "cosmetic_frame_default",
                                         std::to_string(rank), rank, std::to_string(200000 - 1500 * rank), 3));
    }
    return rows;
}

// The screen on its weekly tab with no server behind it: the tab's own read finds no board.
Panel_Leaderboard& OpenScreen(SceneDriver& driver) {
    auto nakama = RegisterMatchScreenServices(driver.Catalogue());
    nakama->NakamaUserId = "player-40";
    auto& panel = driver.OpenScreen<Panel_Leaderboard>();
    panel.SwitchState(2);
    driver.Step(0.6);
    return panel;
}

void BM_LeaderboardFillHundredRows(benchmark::State& state) {
    SceneDriver driver(SceneDriver::Options{.render = false});
    auto& panel = OpenScreen(driver);
    const auto rows = Board();
    for (auto _ : state) {
        panel.ClearCurrentTab();
        panel.GenerateLeaderboardItems(LeaderboardTypeEnum::Weekly, rows);
        panel.GenerateSelfLeaderboardItem(*rows.Find("player-40"));
        driver.Frames(1);
    }
    state.counters["rows"] = static_cast<double>(panel.currentList.size());
}
BENCHMARK(BM_LeaderboardFillHundredRows)->Unit(benchmark::kMillisecond);

void BM_LeaderboardScrollingFrame(benchmark::State& state) {
    SceneDriver driver(SceneDriver::Options{.render = state.range(0) != 0});
    auto& panel = OpenScreen(driver);
    panel.GenerateLeaderboardItems(LeaderboardTypeEnum::Weekly, Board(static_cast<int>(state.range(1))));
    driver.Frames(30);  // looks loaded, labels rendered and cached
    auto* scroll = panel.scrollContents[2]->GetComponentInParent<ScrollRect>();
    float position = 1;
    float step = -0.01f;
    for (auto _ : state) {
        position += step;
        if (position <= 0 || position >= 1) step = -step;
        scroll->SetNormalizedPosition({0, position});
        driver.Frames(1);
    }
}
// (1, rows): drawn; (0, rows): the layout and the draw list alone; 3 rows: the podium alone, for
// the cost of the screen without its list.
BENCHMARK(BM_LeaderboardScrollingFrame)->Args({1, 100})->Args({0, 100})->Args({1, 3})->Unit(benchmark::kMillisecond);

}  // namespace
