/*
 * Keeps a game's drawn lines in two grids, from which free lines, closed boxes and hints are
 * worked out, with a score per seat beside them. A move takes separate calls in order: TryAddLine
 * marks the line, CaptureBox scores what it closed, and ChangeTurn passes the turn; none of them
 * calls the next. One box test serves both CaptureBox after a line is drawn and
 * CheckBoxAvailability before.
 */
#include "board/GameController.h"

#include <limits>
#include <stdexcept>

#include "engine/Random.h"
#include "framework/extensions/GameExtensionsShuffle.h"
#include "framework/core/GlobalLogger.h"

namespace {

const std::vector<PlayerID> TwoSeats{PlayerID::Player_One, PlayerID::Player_Two};
const std::vector<PlayerID> FourSeats{PlayerID::Player_One, PlayerID::Player_Two, PlayerID::Player_Three,
                                      PlayerID::Player_Four};

}  // namespace

// A grid is one shorter along its lines' direction: 4 x 3 dots give 3 x 3 horizontal and 4 x 2
// vertical lines, 17 in all. BoolGrid clamps negative sizes to 0, so a board that is too small
// still reaches the checks in the body.
GameController::GameController(const PemtarConfig& config, ScoreChanged onScoreChanged, int32_t playerNumber)
    : config(config),
      horizontalLines(config.xVerticesCount - 1, config.yVerticesCount),
      verticalLines(config.xVerticesCount, config.yVerticesCount - 1),
      onScoreChanged(std::move(onScoreChanged)),
      playerNumber(playerNumber) {
    if (config.xVerticesCount < 2 || config.yVerticesCount < 2) {
        throw std::invalid_argument("GameController needs a board of at least 2 x 2 dots");
    }
    if (playerNumber != 2 && playerNumber != 4) throw std::invalid_argument("GameController plays 2 or 4 seats");
    // Every seat gets an entry now, because FindWinner reads with at(), which throws on a missing
    // seat.
    for (PlayerID seat : SeatOrder()) playerScores[seat] = 0;
    hintProcessor.SetOfflineData(horizontalLines, verticalLines);
}

const std::vector<PlayerID>& GameController::SeatOrder() const {
    return playerNumber == 4 ? FourSeats : TwoSeats;
}

std::vector<LineModel> GameController::GetNotConnectedLines() const {
    std::vector<LineModel> lines;
    for (bool horizontal : {true, false}) {
        const BoolGrid& grid = horizontal ? horizontalLines : verticalLines;
        for (int32_t x = 0; x < grid.Width(); ++x) {
            for (int32_t y = 0; y < grid.Height(); ++y) {
                if (!grid.Get(x, y)) lines.emplace_back(horizontal, x, y);
            }
        }
    }
    return lines;
}

std::optional<LineModel> GameController::GetRandomLine() const {
    auto lines = GetNotConnectedLines();
    if (lines.empty()) return std::nullopt;
    GameExtensions::ShuffleList(lines, Random::Shared());
    GameExtensions::ShuffleList(lines, Random::Shared());
    return lines.front();
}

bool GameController::DoesLineExist(const LineModel& line) const {
    // The bounds test must come first, since Get does not check its indexes.
    return IsOnBoard(line) && GridOf(line).Get(line.x, line.y);
}

std::pair<bool, PlayerID> GameController::TryAddLine(const LineModel& line) {
    GlobalLogger::Log("TryAddLine " + line.ToJson());
    if (!IsOnBoard(line)) {
        GlobalLogger::LogWarning("TryAddLine refused a line outside the board " + line.ToJson());
        return {false, currentPlayerID};
    }
    BoolGrid& grid = line.horizontal ? horizontalLines : verticalLines;
    if (grid.Get(line.x, line.y)) return {false, currentPlayerID};
    grid.Set(line.x, line.y, true);
    // Only the grid has changed; scoring and the turn are left to the caller.
    return {true, currentPlayerID};
}

std::vector<BoxPosition> GameController::ClosedBoxes(const LineModel& line) const {
    std::vector<BoxPosition> boxes;
    if (!IsOnBoard(line)) return boxes;
    const int32_t x = line.x;
    const int32_t y = line.y;
    const auto& h = horizontalLines;
    const auto& v = verticalLines;
    // With 3 rows of dots the last box row is 1, so a horizontal line at y = 2 has only the box
    // below it. These limits also keep the reads that follow inside the grids.
    const int32_t lastBoxRow = config.yVerticesCount - 2;
    const int32_t lastBoxColumn = config.xVerticesCount - 2;
    // The line's own cell is not looked at: the test runs on a line that has just been drawn.
    if (line.horizontal) {
        if (y <= lastBoxRow && h.Get(x, y + 1) && v.Get(x, y) && v.Get(x + 1, y)) boxes.push_back({x, y});
        if (y > 0 && h.Get(x, y - 1) && v.Get(x, y - 1) && v.Get(x + 1, y - 1)) boxes.push_back({x, y - 1});
    } else {
        // A vertical line (1, 0) has box (0, 0) on its left and box (1, 0) on its right; one line
        // can close both.
        if (x > 0 && v.Get(x - 1, y) && h.Get(x - 1, y) && h.Get(x - 1, y + 1)) boxes.push_back({x - 1, y});
        if (x <= lastBoxColumn && v.Get(x + 1, y) && h.Get(x, y) && h.Get(x, y + 1)) boxes.push_back({x, y});
    }
    return boxes;
}

// Call once per drawn line: a second call would score the same boxes again. Two closed boxes mean
// two score callbacks, one after each point.
std::pair<bool, std::vector<BoxPosition>> GameController::CaptureBox(PlayerID seat, const LineModel& line) {
    auto boxes = ClosedBoxes(line);
    for (size_t i = 0; i < boxes.size(); ++i) {
        ++capturedBoxCount;
        AddPlayerScore(seat, 1);
    }
    // Braces evaluate left to right, so emptiness is read before the list is moved out.
    return {!boxes.empty(), std::move(boxes)};
}

void GameController::AddPlayerScore(PlayerID seat, int32_t amount) {
    playerScores[seat] += amount;
    if (onScoreChanged) onScoreChanged(playerScores);
}

PlayerID GameController::ChangeTurn() {
    const auto& order = SeatOrder();
    // Before the first turn no seat matches, so next stays 0 and Player_One starts. With four
    // seats, Player_Four gives (3 + 1) % 4 = 0, back to Player_One.
    size_t next = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == currentPlayerID) next = (i + 1) % order.size();
    }
    currentPlayerID = order[next];
    return currentPlayerID;
}

bool GameController::CheckBoxAvailability(const LineModel& line) const {
    return !ClosedBoxes(line).empty();
}

// A tie counts only at the highest score: 3, 3, 1, 5 sets the tie at the second seat and clears it
// at the fourth, who wins, while 3, 1, 3, 2 ends as a draw.
PlayerID GameController::FindWinner() const {
    int32_t best = std::numeric_limits<int32_t>::min();
    PlayerID winner = PlayerID::Player_Unspecified;
    bool tie = false;
    for (PlayerID seat : SeatOrder()) {
        const int32_t score = playerScores.at(seat);
        if (score > best) {
            winner = seat;
            tie = false;
            best = score;
        } else if (score == best) {
            tie = true;
        }
    }
    return tie ? PlayerID::Player_Unspecified : winner;
}

LineModel GameController::GetHint() {
    // Passed again for each hint, so that it rests on the lines drawn so far.
    hintProcessor.SetOfflineData(horizontalLines, verticalLines);
    return hintProcessor.GetHint();
}

LineModel GameController::GetIntelligentLine(float percent) {
    const double chance = static_cast<double>(percent) / 100.0;
    const double draw = Random::Shared().Value();
    // At 40 percent the chance is 0.4: a draw of 0.25 takes the hint, 0.7 a random line.
    if (chance >= draw) return GetHint();
    return GetRandomLine().value_or(HintProcessor::NoLine());
}
