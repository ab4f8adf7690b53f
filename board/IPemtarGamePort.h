#pragma once
// The view side of a game on the phone: the screen carries out each step on the board and the
// player bar and reports it done. Every done, and the pick handler, is called once per step,
// on the main thread; FinishGame has no done.
#include <functional>
#include <optional>
#include <vector>

#include "board/BoxPosition.h"
#include "board/DoneActionType.h"
#include "board/GameController.h"
#include "board/LineModel.h"
#include "board/PlayerID.h"

// Answers a wait: the seat, how the pick ended and the line (none when the time ran out).
using PickHandler = std::function<void(PlayerID, DoneActionType, std::optional<LineModel>)>;

class IPemtarGamePort {
public:
    virtual ~IPemtarGamePort() = default;

    virtual void StartGame(std::function<void()> done) = 0;
    virtual void SelectPlayerTurn(PlayerID seat, std::function<void()> done) = 0;
    virtual void WaitForSelect(PlayerID seat, PickHandler onPick, std::vector<LineModel> freeLines) = 0;
    virtual void SelectLine(PlayerID seat, LineModel line, std::function<void()> done) = 0;
    virtual void CaptureBox(PlayerID seat, std::vector<BoxPosition> boxes, std::function<void()> done) = 0;
    // The winner, or Player_Unspecified for a draw.
    virtual void FinishGame(PlayerID winner) = 0;
    virtual void UpdateScores(const PlayerScores& scores) = 0;
};
