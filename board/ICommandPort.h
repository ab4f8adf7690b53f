#pragma once
// The model side's requests of a game on the phone: each one queues the command of one step.
#include <vector>

#include "board/BoxPosition.h"
#include "board/LineModel.h"
#include "board/PlayerID.h"

class ICommandPort {
public:
    virtual ~ICommandPort() = default;

    virtual void StartGame() = 0;
    virtual void SelectPlayerTurn(PlayerID seat) = 0;
    virtual void WaitForSelect(PlayerID seat, std::vector<LineModel> freeLines) = 0;
    virtual void SelectLine(PlayerID seat, LineModel line) = 0;
    virtual void CaptureBox(PlayerID seat, std::vector<BoxPosition> boxes) = 0;
    // The winner, or Player_Unspecified for a draw.
    virtual void FinishGame(PlayerID winner) = 0;
};
