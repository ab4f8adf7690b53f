/*
 * Carries a drawn line to the game port. The constructor packs seat and line into the command's
 * record; Execute turns the seat number back into a PlayerID and hands over the done action.
 */
#include "board/SelectLineCommand.h"

#include "board/GameModel.h"

namespace {
SelectLineCommandData Record(PlayerID seat, LineModel line) {
    SelectLineCommandData record;
    record.PlayerID = ToNumber(seat);
    record.line = line;
    return record;
}
}  // namespace

SelectLineCommand::SelectLineCommand(GameModel& gameModel, int32_t number, PlayerID seat, LineModel line)
    : GameCommand(gameModel, "SelectLineCommand", number, Record(seat, line)) {}

void SelectLineCommand::Execute() {
    if (auto* port = gameModel.GamePortFor("SelectLine")) {
        port->SelectLine(static_cast<PlayerID>(data.PlayerID), data.line, DoneAction());
    }
}
