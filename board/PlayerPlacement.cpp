/*
 * Both layouts come from one calculation, since the offline one is the online one seen from seat
 * 1. Seat names are worked out apart from the layout, from the seat number, the platform and, for
 * bots, the player count.
 */
#include "board/PlayerPlacement.h"

namespace {

// Clockwise from the bottom left. The index is the number of seats after the own one, so the order
// must stay.
constexpr PlayerPlaceId kCorners[] = {PlayerPlaceId::DownLeft, PlayerPlaceId::UpLeft, PlayerPlaceId::UpRight,
                                      PlayerPlaceId::DownRight};

}  // namespace

std::optional<PlayerPlacement> OfflinePlacement(int32_t playerCount) {
    return OnlinePlacement(playerCount, PlayerID::Player_One);
}

std::optional<PlayerPlacement> OnlinePlacement(int32_t playerCount, PlayerID ownSeat) {
    const int32_t own = ToNumber(ownSeat);
    if ((playerCount != 2 && playerCount != 4) || own < 1 || own > playerCount) return std::nullopt;
    PlayerPlacement placement;
    if (playerCount == 2) {
        placement[PlayerPlaceId::DownLeft] = ownSeat;
        placement[PlayerPlaceId::UpRight] = own == 1 ? PlayerID::Player_Two : PlayerID::Player_One;
        return placement;
    }
    // Counts on from the own seat and wraps after 4: with own seat 3 the corners get 3, 4, 1, 2.
    for (int32_t i = 0; i < 4; ++i) placement[kCorners[i]] = static_cast<PlayerID>((own - 1 + i) % 4 + 1);
    return placement;
}

std::string OfflineSeatName(GamePlatform platform, int32_t playerCount, PlayerID seat) {
    const int32_t number = ToNumber(seat);
    // These names do not depend on the player count.
    if (platform == GamePlatform::OfflineLocal) {
        switch (number) {
            case 2: return "بازیکن یک";
            case 3: return "بازیکن دو";
            case 4: return "بازیکن سه";
            default: return "";
        }
    }
    if (playerCount == 2) return number == 2 ? "ربات یک" : "";
    switch (number) {
        case 2: return "ربات دو";
        case 3: return "ربات سه";
        case 4: return "ربات چهار";
        default: return "";
    }
}
