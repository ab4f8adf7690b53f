#pragma once
// The kind of game being played.
#include <cstdint>
#include <string_view>

enum class GamePlatform : int32_t {
    None = 0,
    OfflineBot = 1,    // on the phone, against bots
    OfflineLocal = 2,  // on the phone, people passing it around
    Online = 3,
    Spectate = 4,
};

[[nodiscard]] constexpr std::string_view GamePlatformName(GamePlatform platform) {
    switch (platform) {
        case GamePlatform::None: return "None";
        case GamePlatform::OfflineBot: return "OfflineBot";
        case GamePlatform::OfflineLocal: return "OfflineLocal";
        case GamePlatform::Online: return "Online";
        case GamePlatform::Spectate: return "Spectate";
    }
    return "None";
}
