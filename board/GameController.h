#pragma once
// The rule book of a game on the phone: the two line grids, drawing a line, which boxes a line
// closes, the scores, the turn order, the winner, and a random free line. One per game; the
// game model owns it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "board/BoolGrid.h"
#include "board/BoxPosition.h"
#include "board/HintProcessor.h"
#include "board/LineModel.h"
#include "board/PemtarConfig.h"
#include "board/PlayerID.h"

using PlayerScores = std::map<PlayerID, int32_t>;

class GameController {
public:
    using ScoreChanged = std::function<void(const PlayerScores&)>;

    // Throws std::invalid_argument for a board below 2 x 2 dots or a player count other than
    // 2 or 4 (a board-size asset or a caller's mistake, never game input).
    GameController(const PemtarConfig& config, ScoreChanged onScoreChanged, int32_t playerNumber);

    // Every free line, the horizontal grid first, x outer and y inner, both ascending.
    [[nodiscard]] std::vector<LineModel> GetNotConnectedLines() const;
    // A random free line; none when every line is drawn.
    [[nodiscard]] std::optional<LineModel> GetRandomLine() const;
    // Whether the line is drawn; a line outside the board is not.
    [[nodiscard]] bool DoesLineExist(const LineModel& line) const;
    // Draws a free line. Refused (false) when it is drawn already or lies outside the board.
    // The second value is the seat whose turn it is.
    std::pair<bool, PlayerID> TryAddLine(const LineModel& line);
    // The box test of a line just drawn: scores every box it closes to `seat`, once per box,
    // in test order. A line outside the board closes nothing.
    std::pair<bool, std::vector<BoxPosition>> CaptureBox(PlayerID seat, const LineModel& line);
    void AddPlayerScore(PlayerID seat, int32_t amount);
    // Passes the turn to the next seat and returns it; the first call gives Player_One.
    PlayerID ChangeTurn();
    // Whether drawing the line now would close a box (no scoring).
    [[nodiscard]] bool CheckBoxAvailability(const LineModel& line) const;
    // The winner by the scores: the unique highest score, or Player_Unspecified (a draw) when
    // the highest score is shared.
    [[nodiscard]] PlayerID FindWinner() const;

    [[nodiscard]] LineModel GetHint();
    // A bot's pick: the hint line with a chance of percent / 100, else a random free line.
    // NoLine() when no line is free.
    [[nodiscard]] LineModel GetIntelligentLine(float percent);

    [[nodiscard]] int32_t MaxBoxCount() const { return config.BoxCount(); }
    [[nodiscard]] const PlayerScores& GetPlayerScores() const { return playerScores; }
    [[nodiscard]] int32_t CapturedBoxCount() const { return capturedBoxCount; }
    [[nodiscard]] PlayerID CurrentPlayerID() const { return currentPlayerID; }
    [[nodiscard]] int32_t PlayerNumber() const { return playerNumber; }
    [[nodiscard]] const PemtarConfig& Config() const { return config; }
    [[nodiscard]] const BoolGrid& HorizontalLines() const { return horizontalLines; }
    [[nodiscard]] const BoolGrid& VerticalLines() const { return verticalLines; }

private:
    [[nodiscard]] const BoolGrid& GridOf(const LineModel& line) const {
        return line.horizontal ? horizontalLines : verticalLines;
    }
    [[nodiscard]] bool IsOnBoard(const LineModel& line) const { return GridOf(line).Contains(line.x, line.y); }
    // The boxes beside the line whose three other sides are drawn, in test order.
    [[nodiscard]] std::vector<BoxPosition> ClosedBoxes(const LineModel& line) const;
    [[nodiscard]] const std::vector<PlayerID>& SeatOrder() const;

    PemtarConfig config;
    BoolGrid horizontalLines;  // [xVerticesCount - 1, yVerticesCount]
    BoolGrid verticalLines;    // [xVerticesCount, yVerticesCount - 1]
    PlayerID currentPlayerID = PlayerID::Player_Unspecified;
    ScoreChanged onScoreChanged;
    int32_t capturedBoxCount = 0;
    PlayerScores playerScores;
    HintProcessor hintProcessor;
    int32_t playerNumber;
};
