#pragma once
// Board positions for the hint engine's property test and benchmark.
#include <cstddef>
#include <string>
#include <vector>

#include "board/LineModel.h"
#include "engine/Random.h"
#include "support/BoardBuilder.h"

struct Position {
    int perRow, perColumn;
    std::vector<LineModel> drawn;

    [[nodiscard]] LineGrids Grids() const { return MakeGrids(perRow, perColumn, drawn); }
    [[nodiscard]] std::string Describe() const;
};

// Every line of the board in walk order.
std::vector<LineModel> AllLines(int perRow, int perColumn);

// Any set of drawn lines, each line drawn with the same chance (itself drawn at random).
Position ScatteredPosition(Random& rng, int perRow, int perColumn);

// A position out of a game: lines that leave no box three-sided ("quiet" lines) are drawn at
// random while there are any, then any lines. It stops after `lineCount` lines, or earlier,
// when `stopWhenQuietAtMost` is not negative, as soon as that few quiet lines are left.
Position PlayedPosition(Random& rng, int perRow, int perColumn, size_t lineCount, int stopWhenQuietAtMost = -1);

// A played position stopped at a random moment, or, one time in two, as soon as at most one
// quiet line is left: the endgames of chains and rings where every line but one, or every
// line, gives boxes away.
Position RandomPlayedPosition(Random& rng, int perRow, int perColumn);
