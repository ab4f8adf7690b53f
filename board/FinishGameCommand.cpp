/*
 * Keeps the winning seat as a number in the record and casts it back to a PlayerID for the view.
 */
#include "board/FinishGameCommand.h"

#include "board/GameModel.h"

FinishGameCommand::FinishGameCommand(GameModel& gameModel, int32_t number, PlayerID winner)
    : GameCommand(gameModel, "FinishGameCommand", number, SeatRecord<FinishGameCommandData>(winner)) {}

void FinishGameCommand::Execute() {
    if (auto* port = gameModel.GamePortFor("FinishGame")) port->FinishGame(static_cast<PlayerID>(data.playerId));
}
