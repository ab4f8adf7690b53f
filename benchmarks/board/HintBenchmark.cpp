// GetHint on the board of 8 boxes a side at three moments of a game: the opening (every line
// safe, a random one is drawn), the middle (some lines give boxes away, none closes one) and the
// endgame (every line gives boxes away). Each against the algorithm read literally.
#include <benchmark/benchmark.h>

#include "board/GameController.h"
#include "board/HintProcessor.h"
#include "engine/Console.h"
#include "engine/Random.h"
#include "support/LiteralHintProcessor.h"
#include "support/Positions.h"

namespace {

enum Moment { Opening, MidGame, Endgame };

Position PositionAt(Moment moment) {
    Random rng(1234);
    switch (moment) {
        case Opening: return Position{9, 9, {}};
        case MidGame: return PlayedPosition(rng, 9, 9, 50);
        case Endgame: return PlayedPosition(rng, 9, 9, 144, 0);
    }
    return {};
}

void HintProcessorGetHint(benchmark::State& state) {
    const Position position = PositionAt(Moment(state.range(0)));
    auto grids = position.Grids();
    HintProcessor hints;
    if (!hints.SetData(grids.horizontal, grids.vertical)) state.SkipWithError("not a board");
    for (auto _ : state) benchmark::DoNotOptimize(hints.GetHint());
    state.counters["drawn"] = double(position.drawn.size());
}

// What a bot's move costs in a game on the phone: the rules copy their grids in first.
void GameControllerGetHint(benchmark::State& state) {
    const Position position = PositionAt(Moment(state.range(0)));
    ConsoleCapture quiet;  // drawing the position logs every line
    GameController game(PemtarConfig(9, 9), {}, 2);
    DrawAll(game, position.drawn);
    for (auto _ : state) benchmark::DoNotOptimize(game.GetHint());
}

void LiteralGetHint(benchmark::State& state) {
    const Position position = PositionAt(Moment(state.range(0)));
    auto grids = position.Grids();
    LiteralHintProcessor hints;
    hints.SetData(grids.horizontal, grids.vertical);
    for (auto _ : state) benchmark::DoNotOptimize(hints.GetHint());
}

// Arguments: 0 opening, 1 mid-game, 2 endgame.
BENCHMARK(HintProcessorGetHint)->DenseRange(Opening, Endgame)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameControllerGetHint)->DenseRange(Opening, Endgame)->Unit(benchmark::kMicrosecond);
BENCHMARK(LiteralGetHint)->DenseRange(Opening, Endgame)->Unit(benchmark::kMicrosecond);

}  // namespace
