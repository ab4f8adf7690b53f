#pragma once
// A dot of the board; the board view makes one per dot and colours it by its seat.
#include <cstdint>

#include "board/PlayerID.h"

class DotModel {
public:
    DotModel(int32_t x, int32_t y) : x(x), y(y) {}

    [[nodiscard]] PlayerID GetPlayerID() const { return playerID; }
    void SetPlayerID(PlayerID seat) { playerID = seat; }

    int32_t x;
    int32_t y;

private:
    PlayerID playerID = PlayerID::Player_Unspecified;
};
