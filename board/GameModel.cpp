/*
 * Turns each step of play into the next command: a picked line or a timed-out turn queues
 * SelectLine, CheckForBox queues a capture or the next turn, and after a capture the game either
 * waits for another pick or finishes. Scores skip this chain and go from the controller straight
 * to the view port.
 */
#include "board/GameModel.h"

#include <string>

#include "framework/core/GlobalLogger.h"

// The score callback captures this, so the model must stay at one address.
GameModel::GameModel(const PemtarConfig& config, int32_t playerNumber)
    : config(config),
      playerNumber(playerNumber),
      commandManager(std::make_shared<CommandManager>()),
      commandPort(*this),
      gameController(config, [this](const PlayerScores& scores) { OnScoreChanged(scores); }, playerNumber) {}

IPemtarGamePort* GameModel::GamePortFor(const char* step) const {
    if (!gamePort) GlobalLogger::LogError(std::string("GameModel :: no view side for ") + step);
    return gamePort;
}

void GameModel::OnScoreChanged(const PlayerScores& scores) {
    if (auto* port = GamePortFor("UpdateScores")) port->UpdateScores(scores);
}

void GameModel::ValidateSelectedLine(PlayerID seat, DoneActionType, std::optional<LineModel> line,
                                     const std::function<void()>& finish) {
    if (!line) {
        GlobalLogger::LogWarning("ValidateSelectedLine :: a pick without a line is refused");
        return;
    }
    // TryAddLine both tests and records the line, so a refusal returns before anything is queued
    // or finish is called.
    if (!gameController.TryAddLine(*line).first) {
        GlobalLogger::Log("Line exists " + line->ToJson());
        return;
    }
    GlobalLogger::Log("WaitForSelect ");
    commandPort.SelectLine(seat, *line);
    if (finish) finish();
    GlobalLogger::Log("Line added " + line->ToJson());
}

bool GameModel::LoosePlayerHealth(PlayerID seat) {
    auto line = gameController.GetRandomLine();
    if (!line) {
        GlobalLogger::LogError("LoosePlayerHealth :: no free line is left for the timed-out turn");
        return false;
    }
    line->owner = seat;
    (void)gameController.TryAddLine(*line);
    commandPort.SelectLine(seat, *line);
    return true;
}

void GameModel::CheckForBox(PlayerID seat, const LineModel& line) {
    // ChangeTurn runs only when no box was closed, so a capture keeps the turn with the same seat.
    auto [closed, boxes] = gameController.CaptureBox(seat, line);
    if (closed && !boxes.empty()) {
        GlobalLogger::Log("CheckForBox box is available " + line.ToJson());
        commandPort.CaptureBox(seat, std::move(boxes));
        return;
    }
    GlobalLogger::Log("CheckForBox box is not available " + line.ToJson());
    commandPort.SelectPlayerTurn(gameController.ChangeTurn());
}

void GameModel::CheckForFinishGameOnCaptureBox(PlayerID seat) {
    // With 4 boxes on the board, 3 captured let the seat pick again and 4 end the game.
    if (gameController.CapturedBoxCount() != gameController.MaxBoxCount()) {
        commandPort.WaitForSelect(seat, {});
        return;
    }
    GlobalLogger::Log("CheckForFinishGame game finished" + std::string(PlayerIDName(seat)));
    commandPort.FinishGame(gameController.FindWinner());
}
