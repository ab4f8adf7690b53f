#pragma once
// The result screen's inputs for a few finished matches, and the client's scene to open it in
// with a facade whose own-profile read answers with a given level.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/AvatarData.h"
#include "match/ArenaItem.h"
#include "match/Panel_MatchResult.h"
#include "tests/match/result/PickerFixture.h"

namespace result_fixture {

inline AvatarData Seat(PlayerID seat, const std::string& id, const std::string& name, int32_t level = 6) {
    NakamaUserData profile(id, id, name, "", level);
    return AvatarData(profile, seat, 0, 3);
}

inline ArenaItem Arena(const std::string& name, int32_t players) {
    ArenaItem arena;
    arena.name = name;
    arena.playerCount = players;
    arena.virtualCurrencyWinnerFirst = {VirtualCurrency(CurrencyType::Coin, 100), VirtualCurrency(CurrencyType::XP, 40)};
    arena.virtualCurrencyWinnerSecond = {VirtualCurrency(CurrencyType::Coin, 50), VirtualCurrency(CurrencyType::XP, 25)};
    arena.virtualCurrencyLooser = {VirtualCurrency(CurrencyType::XP, 10)};
    return arena;
}

inline std::map<PlayerID, AvatarData> TwoSeats() {
    return {{PlayerID::Player_One, Seat(PlayerID::Player_One, "self-id", "من")},
            {PlayerID::Player_Two, Seat(PlayerID::Player_Two, "sara", "سارا", 9)}};
}

inline std::map<PlayerID, AvatarData> FourSeats() {
    return {{PlayerID::Player_One, Seat(PlayerID::Player_One, "self-id", "من")},
            {PlayerID::Player_Two, Seat(PlayerID::Player_Two, "arash", "آرش", 4)},
            {PlayerID::Player_Three, Seat(PlayerID::Player_Three, "neda", "ندا", 11)},
            {PlayerID::Player_Four, Seat(PlayerID::Player_Four, "kian", "کیان", 8)}};
}

}  // namespace result_fixture

// Opens the screen and runs its set-up: the own profile is cached at `previousLevel` and comes
// back from the read at `newLevel`.
inline Panel_MatchResult& OpenResult(SceneDriver& driver, const ArenaItem& arena, GameFinishState state,
                                     std::map<PlayerID, AvatarData> seats, MatchRanking ranking, PlayerRank rank,
                                     int32_t newLevel = 6, int32_t previousLevel = 6) {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) nakama = FillPickerCatalogue(driver);
    nakama->selfNakamaUserData = std::make_shared<NakamaUserData>("self-id", "self", "من", "", previousLevel);
    auto& screen = driver.OpenScreen<Panel_MatchResult>();
    screen.readSelfProfile = [nakama, newLevel]() -> Task<std::shared_ptr<NakamaUserData>> {
        auto updated = std::make_shared<NakamaUserData>("self-id", "self", "من", "", newLevel);
        nakama->selfNakamaUserData = updated;
        co_return updated;
    };
    screen.Setup(MatchmakerData(arena), state, std::move(seats), PlayerID::Player_One, std::move(ranking), rank).Forget();
    driver.Frames(2);
    return screen;
}
