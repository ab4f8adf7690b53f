#pragma once
// Which seat sits in which screen corner of the player bar. The player holding the phone is
// always at the bottom left; the other seats follow clockwise in seat order. Two-seat games use
// the bottom-left and top-right corners only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "board/GamePlatform.h"
#include "board/PlayerID.h"

enum class PlayerPlaceId : int32_t {
    DownLeft = 0,
    UpLeft = 1,
    UpRight = 2,
    DownRight = 3,
};

using PlayerPlacement = std::map<PlayerPlaceId, PlayerID>;

// A game on the phone: seat 1 is the player holding it. None for a count other than 2 or 4.
[[nodiscard]] std::optional<PlayerPlacement> OfflinePlacement(int32_t playerCount);
// A match seen from `ownSeat`. None when the count is not 2 or 4 or the own seat is not a seat
// of the match.
[[nodiscard]] std::optional<PlayerPlacement> OnlinePlacement(int32_t playerCount, PlayerID ownSeat);
// The display name of a seat the phone plays for (seats 2 to 4): bots are named by number among
// the bots, people sharing the phone by number among the guests.
[[nodiscard]] std::string OfflineSeatName(GamePlatform platform, int32_t playerCount, PlayerID seat);
