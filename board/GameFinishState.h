#pragma once
// A game's outcome for the player holding the phone. The member names are the stored ones.
#include <cstdint>

enum class GameFinishState : int32_t {
    Looser = -1,
    Tie = 0,
    Winner = 1,
};
