#pragma once
// The game model's own port: every request takes the next command number, builds its command,
// registers the rule step that follows it and queues it.
#include "board/ICommandPort.h"

class GameModel;

class OfflinePort final : public ICommandPort {
public:
    explicit OfflinePort(GameModel& gameModel) : gameModel(gameModel) {}

    void StartGame() override;
    void SelectPlayerTurn(PlayerID seat) override;
    // Both arguments are ignored: the wait is for the current seat, with the free lines of the
    // moment it starts.
    void WaitForSelect(PlayerID seat, std::vector<LineModel> freeLines) override;
    void SelectLine(PlayerID seat, LineModel line) override;
    void CaptureBox(PlayerID seat, std::vector<BoxPosition> boxes) override;
    void FinishGame(PlayerID winner) override;

private:
    GameModel& gameModel;  // owns this port
};
