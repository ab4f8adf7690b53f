#pragma once
// SIGTERM and SIGINT end the game the way closing its window does: the loop quits with status
// 0, so the exit save runs and the links socket goes. A window gets them from SDL as a quit
// event; a headless run has no such event, so it reads them here. A second signal while the
// game is still ending stops it at once, as the default would.
#include "engine/MainLoop.h"

class QuitSignals {
public:
    // Takes the signals from the first line of main on: one that comes while the window, the
    // sound or the assets are being set up is kept, and the loop ends on its first frame.
    // Installed before SDL starts, it keeps SDL from putting handlers of its own in their place.
    static void TakeEarly();
    explicit QuitSignals(MainLoop& loop);
    ~QuitSignals();  // the default handling comes back
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signal that asked the game to end; 0 when none did.
    [[nodiscard]] static int Received();

private:
    LoopHook hook;
};
