/*
 * Packs a seat and the boxes it closed into a log record, then passes both to the view with a done
 * action. The seat travels as a number and is cast back on the way out.
 */
#include "board/CaptureBoxCommand.h"

#include "board/GameModel.h"

namespace {
// Name and number stay unset here; the GameCommand constructor fills them in before it logs.
CaptureBoxCommandData Record(PlayerID seat, std::vector<BoxPosition> boxes) {
    CaptureBoxCommandData record;
    record.playerID = ToNumber(seat);
    record.boxList = std::move(boxes);
    return record;
}
}  // namespace

CaptureBoxCommand::CaptureBoxCommand(GameModel& gameModel, int32_t number, PlayerID seat,
                                     std::vector<BoxPosition> boxes)
    : GameCommand(gameModel, "CaptureBoxCommand", number, Record(seat, std::move(boxes))) {}

void CaptureBoxCommand::Execute() {
    if (auto* port = gameModel.GamePortFor("CaptureBox")) {
        port->CaptureBox(static_cast<PlayerID>(data.playerID), data.boxList, DoneAction());
    }
}
