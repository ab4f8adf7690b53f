/*
 * Declares the command that stores a seat and a line until it is executed.
 */
#pragma once
// Shows a line being drawn.
#include "board/GameCommand.h"
#include "board/LineModel.h"

class SelectLineCommand final : public GameCommand<SelectLineCommandData> {
public:
    SelectLineCommand(GameModel& gameModel, int32_t number, PlayerID seat, LineModel line);

    void Execute() override;
};
