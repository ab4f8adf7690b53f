#include "board/OfflinePort.h"

#include <memory>

#include "board/CaptureBoxCommand.h"
#include "board/FinishGameCommand.h"
#include "board/GameModel.h"
#include "board/SelectLineCommand.h"
#include "board/SelectPlayerTurnCommand.h"
#include "board/StartPemtarGameCommand.h"
#include "board/WaitForSelectCommand.h"

namespace {

// Builds the command with the next number and queues it with the rule step that follows it.
// The step captures the model, which owns the queue and so outlives every command in it.
template <typename Command, typename... Args>
void Queue(GameModel& model, std::function<void()> next, Args&&... args) {
    CommandManager& manager = *model.Commands();
    auto command = std::make_shared<Command>(model, manager.GetCommandNumber(), std::forward<Args>(args)...);
    if (next) command->RegisterOnComplete(std::move(next));
    manager.AddCommand(std::move(command));
}

}  // namespace

void OfflinePort::StartGame() {
    GameModel& model = gameModel;
    Queue<StartPemtarGameCommand>(model, [&model] {
        model.CommandPort().SelectPlayerTurn(model.Controller().ChangeTurn());
    });
}

void OfflinePort::SelectPlayerTurn(PlayerID seat) {
    GameModel& model = gameModel;
    Queue<SelectPlayerTurnCommand>(
        model, [&model, seat] { model.CommandPort().WaitForSelect(seat, {}); }, seat);
}

void OfflinePort::WaitForSelect(PlayerID, std::vector<LineModel>) {
    // No completion: the pick handler ends the wait.
    Queue<WaitForSelectCommand>(gameModel, {}, gameModel.Controller().CurrentPlayerID());
}

void OfflinePort::SelectLine(PlayerID seat, LineModel line) {
    GameModel& model = gameModel;
    Queue<SelectLineCommand>(
        model, [&model, seat, line] { model.CheckForBox(seat, line); }, model.Controller().CurrentPlayerID(), line);
}

void OfflinePort::CaptureBox(PlayerID seat, std::vector<BoxPosition> boxes) {
    GameModel& model = gameModel;
    Queue<CaptureBoxCommand>(
        model, [&model, seat] { model.CheckForFinishGameOnCaptureBox(seat); }, model.Controller().CurrentPlayerID(),
        std::move(boxes));
}

void OfflinePort::FinishGame(PlayerID winner) {
    // The result is the last step: the command never finishes, so nothing follows it.
    Queue<FinishGameCommand>(gameModel, {}, winner);
}
