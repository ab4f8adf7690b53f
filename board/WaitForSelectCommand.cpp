#include "board/WaitForSelectCommand.h"

#include <memory>

#include "board/GameModel.h"

WaitForSelectCommand::WaitForSelectCommand(GameModel& gameModel, int32_t number, PlayerID seat)
    : GameCommand(gameModel, "WaitForSelectCommand", number, SeatRecord<WaitForSelectCommandData>(seat)) {}

void WaitForSelectCommand::Execute() {
    auto* port = gameModel.GamePortFor("WaitForSelect");
    if (!port) return;
    // Held weakly: a bot's or a timer's answer that arrives after the game has gone does nothing.
    PickHandler onPick = [weak = weak_from_this()](PlayerID seat, DoneActionType action,
                                                   std::optional<LineModel> line) {
        if (auto self = std::static_pointer_cast<WaitForSelectCommand>(weak.lock())) {
            self->OnPick(seat, action, std::move(line));
        }
    };
    port->WaitForSelect(static_cast<PlayerID>(data.playerId), std::move(onPick),
                        gameModel.Controller().GetNotConnectedLines());
}

void WaitForSelectCommand::OnPick(PlayerID seat, DoneActionType action, std::optional<LineModel> line) {
    // A second answer to a wait that has ended (a tap racing the turn timer) would draw a
    // second line in the same turn.
    if (IsFinished()) {
        GlobalLogger::LogWarning("WaitForSelectCommand :: a pick after the wait ended is ignored");
        return;
    }
    GlobalLogger::Log("WaitForSelectCommand :: WaitForSelect");
    if (action == DoneActionType::Clicked) {
        gameModel.ValidateSelectedLine(seat, action, std::move(line), [this] { FinishWithNoOnComplete(); });
        return;
    }
    if (gameModel.LoosePlayerHealth(seat)) FinishWithNoOnComplete();
}
