#pragma once
// Makes a bot's moves in a game on the phone: the pick is handed over one second of game time
// after the wait starts, as the bot's line (the hint line with the bot's strength as its
// chance, else a random free line). A pick still pending when the bot or its game goes is
// dropped, never delivered.
#include "board/GameModel.h"
#include "board/IPemtarGamePort.h"
#include "board/PlayerID.h"
#include "engine/Cancellation.h"

class OfflineBot {
public:
    static constexpr double PickDelaySeconds = 1.0;

    explicit OfflineBot(GameModel& gameModel);
    ~OfflineBot() { lifetime.Cancel(); }
    OfflineBot(const OfflineBot&) = delete;
    OfflineBot& operator=(const OfflineBot&) = delete;

    // Schedules the seat's pick on the main loop; strength in percent (0 to 100).
    void Play(PlayerID seat, float strength, PickHandler onPick);

private:
    GameModel& gameModel;
    CancellationSource lifetime;  // linked to the game's: cancelled when either goes
};
