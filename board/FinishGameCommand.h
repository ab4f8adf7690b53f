#pragma once
// Shows the result. It has no done, so it never finishes and nothing runs after it.
#include "board/GameCommand.h"
#include "board/PlayerID.h"

class FinishGameCommand final : public GameCommand<FinishGameCommandData> {
public:
    FinishGameCommand(GameModel& gameModel, int32_t number, PlayerID winner);

    void Execute() override;
};
