/*
 * Carries a change of turn to the game port: the seat is stored as a number at construction and
 * cast back to a PlayerID in Execute.
 */
#include "board/SelectPlayerTurnCommand.h"

#include "board/GameModel.h"

SelectPlayerTurnCommand::SelectPlayerTurnCommand(GameModel& gameModel, int32_t number, PlayerID seat)
    : GameCommand(gameModel, "SelectPlayerTurnCommand", number, SeatRecord<SelectPlayerTurnCommandData>(seat)) {}

void SelectPlayerTurnCommand::Execute() {
    if (auto* port = gameModel.GamePortFor("SelectPlayerTurn")) {
        port->SelectPlayerTurn(static_cast<PlayerID>(data.playerId), DoneAction());
    }
}
