#pragma once
// One seat of a match: the player's public profile, the seat, the boxes taken and the hearts
// left. The player bar, the seat cosmetics and both game screens share it.
#include <cstdint>
#include <utility>

#include "board/PlayerID.h"
#include "server/NakamaUserData.h"

struct AvatarData {
    NakamaUserData nakamaUserData;
    PlayerID playerID = PlayerID::Player_Unspecified;
    int32_t score = 0;
    int32_t health = 3;  // games on the phone start with three; online the server's value

    AvatarData() = default;
    AvatarData(NakamaUserData nakamaUserData, PlayerID playerID, int32_t score, int32_t health)
        : nakamaUserData(std::move(nakamaUserData)), playerID(playerID), score(score), health(health) {}
};
