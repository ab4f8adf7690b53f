/*
 * Generates sets of drawn lines for a board measured in dots. AllLines supplies the candidates;
 * ScatteredPosition filters them by chance, while PlayedPosition moves them one by one from the
 * free list to the drawn one, keeping a grid in step. All chance comes from the caller's
 * generator.
 */
#include "support/Positions.h"

std::string Position::Describe() const {
    std::string text = std::to_string(perRow) + "x" + std::to_string(perColumn) + " drawn:";
    for (const auto& line : drawn) text += " " + line.ToJson();
    return text;
}

std::vector<LineModel> AllLines(int perRow, int perColumn) {
    std::vector<LineModel> lines;
    for (int x = 0; x < perRow - 1; ++x)
        for (int y = 0; y < perColumn; ++y) lines.push_back(H(x, y));
    for (int x = 0; x < perRow; ++x)
        for (int y = 0; y < perColumn - 1; ++y) lines.push_back(V(x, y));
    return lines;
}

Position ScatteredPosition(Random& rng, int perRow, int perColumn) {
    Position position{perRow, perColumn, {}};
    const float density = rng.Value();
    for (const auto& line : AllLines(perRow, perColumn)) {
        if (rng.Value() < density) position.drawn.push_back(line);
    }
    return position;
}

Position PlayedPosition(Random& rng, int perRow, int perColumn, size_t lineCount, int stopWhenQuietAtMost) {
    Position position{perRow, perColumn, {}};
    auto free = AllLines(perRow, perColumn);
    auto grids = MakeGrids(perRow, perColumn, {});
    // Draws the line on trial and takes it back, so it must be given a free line. The whole board
    // is scanned: while some box has three sides, only a line that completes it can be quiet.
    const auto leavesThreeSided = [&](const LineModel& line) {
        Cell(grids, line).is_connected = true;
        bool three = false;
        for (int x = 0; x < perRow - 1; ++x)
            for (int y = 0; y < perColumn - 1; ++y) three = three || SidesDrawn(grids, x, y) == 3;
        Cell(grids, line).is_connected = false;
        return three;
    };
    while (position.drawn.size() < lineCount && !free.empty()) {
        std::vector<size_t> quiet;
        for (size_t i = 0; i < free.size(); ++i) {
            if (!leavesThreeSided(free[i])) quiet.push_back(i);
        }
        if (stopWhenQuietAtMost >= 0 && quiet.size() <= size_t(stopWhenQuietAtMost)) break;
        const size_t pick = quiet.empty() ? rng.Below(free.size()) : quiet[rng.Below(quiet.size())];
        const LineModel line = free[pick];
        free.erase(free.begin() + long(pick));
        Cell(grids, line).is_connected = true;
        position.drawn.push_back(line);
    }
    return position;
}

Position RandomPlayedPosition(Random& rng, int perRow, int perColumn) {
    const size_t lines = AllLines(perRow, perColumn).size();
    // The limit is 0 or 1 quiet lines, and the full line count leaves the stopping to it. The
    // other branch stops anywhere from an empty to a full board.
    if (rng.Below(2) == 0) return PlayedPosition(rng, perRow, perColumn, lines, int(rng.Below(2)));
    return PlayedPosition(rng, perRow, perColumn, rng.Below(lines + 1));
}
