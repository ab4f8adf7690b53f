#pragma once
// A seat at the board. Stored and sent as a 32-bit number; 0 is no seat, and as the result of a
// game it means a draw.
#include <cstdint>
#include <string_view>

enum class PlayerID : int32_t {
    Player_Unspecified = 0,
    Player_One = 1,    // red
    Player_Two = 2,    // blue
    Player_Three = 3,  // green
    Player_Four = 4,   // yellow
};

// The member's name, as the log lines write a seat.
[[nodiscard]] constexpr std::string_view PlayerIDName(PlayerID seat) {
    switch (seat) {
        case PlayerID::Player_Unspecified: return "Player_Unspecified";
        case PlayerID::Player_One: return "Player_One";
        case PlayerID::Player_Two: return "Player_Two";
        case PlayerID::Player_Three: return "Player_Three";
        case PlayerID::Player_Four: return "Player_Four";
    }
    return "Player_Unspecified";
}

[[nodiscard]] constexpr int32_t ToNumber(PlayerID seat) { return static_cast<int32_t>(seat); }
