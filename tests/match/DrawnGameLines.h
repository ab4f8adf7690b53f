#pragma once
// The lines of a whole two-player game that ends in a draw, in the order they are drawn, played
// by the board's own rule book (a closed box gives another move; seat one starts). Found among
// random games of a fixed seed, so every run plays the same game. Each player draws, on its turn,
// the first line of the list not yet on the board.
#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

#include "board/GameController.h"
#include "board/LineData.h"
#include "board/LineModel.h"

inline std::vector<LineModel> DrawnGameLines(int32_t boxCount) {
    std::mt19937 random(17);
    for (int attempt = 0; attempt < 100000; ++attempt) {
        GameController rules(PemtarConfig(boxCount + 1, boxCount + 1), nullptr, 2);
        std::vector<LineModel> lines;
        PlayerID seat = PlayerID::Player_One;
        while (rules.CapturedBoxCount() < rules.MaxBoxCount()) {
            const auto free = rules.GetNotConnectedLines();
            const LineModel line = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(random)];
            (void)rules.TryAddLine(line);
            lines.push_back(line);
            const bool closed = rules.CaptureBox(seat, line).first;
            if (!closed) seat = seat == PlayerID::Player_One ? PlayerID::Player_Two : PlayerID::Player_One;
        }
        const auto& scores = rules.GetPlayerScores();
        const auto score = [&scores](PlayerID of) {
            const auto it = scores.find(of);
            return it == scores.end() ? 0 : it->second;
        };
        if (score(PlayerID::Player_One) == score(PlayerID::Player_Two)) return lines;
    }
    throw std::logic_error("no drawn game found");
}

// The first line of `lines` not drawn on the board the grids show.
inline std::optional<LineModel> NextScriptedLine(const std::vector<LineModel>& lines, const LineDataGrid& horizontal,
                                                 const LineDataGrid& vertical) {
    for (const auto& line : lines) {
        const auto& grid = line.horizontal ? horizontal : vertical;
        const auto x = static_cast<size_t>(line.x);
        const auto y = static_cast<size_t>(line.y);
        if (x < grid.size() && y < grid[x].size() && !grid[x][y].is_connected) return line;
    }
    return std::nullopt;
}
