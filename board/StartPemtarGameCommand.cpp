/*
 * Tells the game port to start the game, passing the done action; the command's record carries no
 * seat or line.
 */
#include "board/StartPemtarGameCommand.h"

#include "board/GameModel.h"

StartPemtarGameCommand::StartPemtarGameCommand(GameModel& gameModel, int32_t number)
    : GameCommand(gameModel, "StartPemtarGameCommand", number, CommandData{}) {}

void StartPemtarGameCommand::Execute() {
    if (auto* port = gameModel.GamePortFor("StartGame")) port->StartGame(DoneAction());
}
