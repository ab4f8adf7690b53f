#pragma once
// Shows the boxes a line has closed.
#include <vector>

#include "board/BoxPosition.h"
#include "board/GameCommand.h"

class CaptureBoxCommand final : public GameCommand<CaptureBoxCommandData> {
public:
    CaptureBoxCommand(GameModel& gameModel, int32_t number, PlayerID seat, std::vector<BoxPosition> boxes);

    void Execute() override;
};
