#pragma once
// A game on the phone, model side: the rules, the command queue and the port through which each
// rule step queues the next command. The view side (the offline screen) owns the model and is
// set with SetGamePort before the game starts.
#include <cstdint>
#include <memory>
#include <optional>

#include "board/CommandManager.h"
#include "board/DoneActionType.h"
#include "board/GameController.h"
#include "board/IPemtarGamePort.h"
#include "board/OfflinePort.h"
#include "board/PemtarConfig.h"
#include "engine/Cancellation.h"

class GameModel {
public:
    GameModel(const PemtarConfig& config, int32_t playerNumber);
    ~GameModel() { lifetime.Cancel(); }
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    void SetGamePort(IPemtarGamePort& port) { gamePort = &port; }
    void OnScoreChanged(const PlayerScores& scores);

    // A chosen line: drawn and shown when it is free, refused with a log line otherwise (the
    // wait goes on). `finish` ends the wait without a completion.
    void ValidateSelectedLine(PlayerID seat, DoneActionType action, std::optional<LineModel> line,
                              const std::function<void()>& finish);
    // The turn time ran out: a random free line is drawn for the seat. False (logged) when no
    // line is free, which a game with boxes left never meets.
    [[nodiscard]] bool LoosePlayerHealth(PlayerID seat);
    // After a line is shown: scores the boxes it closed, then the capture or the next turn.
    void CheckForBox(PlayerID seat, const LineModel& line);
    // After a capture is shown: the same seat moves again, or the game ends.
    void CheckForFinishGameOnCaptureBox(PlayerID seat);

    [[nodiscard]] OfflinePort& CommandPort() { return commandPort; }
    [[nodiscard]] GameController& Controller() { return gameController; }
    [[nodiscard]] const GameController& Controller() const { return gameController; }
    // Shared so the pump can hold it weakly: a pump that outlives the game does nothing.
    [[nodiscard]] const std::shared_ptr<CommandManager>& Commands() const { return commandManager; }
    // The view side; null (with an error logged for `step`) while none is set.
    [[nodiscard]] IPemtarGamePort* GamePortFor(const char* step) const;
    // Cancelled when the model goes: work scheduled for this game (a bot's pick) is owned by it.
    [[nodiscard]] CancellationToken Lifetime() const { return lifetime.Token(); }
    [[nodiscard]] int32_t PlayerNumber() const { return playerNumber; }
    [[nodiscard]] const PemtarConfig& Config() const { return config; }

private:
    PemtarConfig config;
    int32_t playerNumber;
    std::shared_ptr<CommandManager> commandManager;
    OfflinePort commandPort;
    IPemtarGamePort* gamePort = nullptr;  // the view side, which owns this model
    GameController gameController;
    CancellationSource lifetime;
};
