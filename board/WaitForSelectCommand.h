#pragma once
// Waits for the seat's pick: the view side (a tap, a bot, or the turn timer) answers through the
// pick handler, and the loop's rule step decides whether the wait ends.
#include <optional>

#include "board/DoneActionType.h"
#include "board/GameCommand.h"
#include "board/LineModel.h"
#include "board/PlayerID.h"

class WaitForSelectCommand final : public GameCommand<WaitForSelectCommandData> {
public:
    WaitForSelectCommand(GameModel& gameModel, int32_t number, PlayerID seat);

    void Execute() override;
    [[nodiscard]] std::string Name() const override { return "WaitForSelectCommand"; }

private:
    void OnPick(PlayerID seat, DoneActionType action, std::optional<LineModel> line);
};
