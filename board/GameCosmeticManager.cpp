/*
 * Fills one map per cosmetic kind with an asset for each seat, then answers lookups by seat from
 * those maps. Setup walks the seats and runs Fill once per kind; Fill awaits LoadOrFallBack, which
 * tries the requested name, then the kind's first listed name, then a blank asset, and stores the
 * result. The getters share Lookup, which loads nothing, so Setup has to complete before they are
 * used. The manager can be destroyed while a load is pending, so the coroutines keep what they
 * need themselves and reach it weakly.
 */
#include "board/GameCosmeticManager.h"

#include <optional>
#include <utility>
#include <vector>

#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"

namespace {

using Data = CosmeticDataScriptableObject;
using Kind = GameCosmeticManager::Kind;
template <typename T>
using Getter = GameCosmeticManager::Getter<T>;

// Pairs a log name with a member pointer to the kind's name list, so one template serves all five
// kinds.
const Kind kAvatarKind{"avatar", &Data::avatarCosmeticNameList};
const Kind kFrameKind{"frame", &Data::frameCosmeticNameList};
const Kind kBadgeKind{"badge", &Data::badgeCosmeticNameList};
const Kind kLineKind{"line", &Data::lineCosmeticNameList};
const Kind kBoardKind{"board", &Data::boardCosmeticNameList};

// The asset under `name`; else the kind's first listed one; else a blank asset of the kind.
template <typename T>
Task<std::shared_ptr<const T>> LoadOrFallBack(std::shared_ptr<CosmeticLoader> loader, Getter<T> get, Kind kind,
                                              PlayerID seat, std::string name) {
    std::shared_ptr<const T> asset;
    if (loader) asset = co_await ((*loader).*get)(name);
    if (asset) co_return asset;
    std::optional<std::string> first;
    // A missing loader, missing cosmetic data or an empty list leaves first unset; front() on an
    // empty vector would be undefined.
    if (loader && loader->cosmeticData && !((*loader->cosmeticData).*kind.list).empty()) {
        first = ((*loader->cosmeticData).*kind.list).front();
    }
    // A first name equal to the requested one has just failed, so it is not loaded again. With "a"
    // and "b" listed, a failed "c" retries with "a", while a failed "a" goes straight to the
    // blank; "b" is tried in neither case.
    if (first && *first != name) {
        GlobalLogger::LogWarning("GameCosmeticManager: no " + std::string(kind.name) + " asset \"" + name + "\" for " +
                                 std::string(PlayerIDName(seat)) + "; using \"" + *first + "\"");
        asset = co_await ((*loader).*get)(*first);
        if (asset) co_return asset;
    }
    GlobalLogger::LogError("GameCosmeticManager: no " + std::string(kind.name) + " to show for " +
                           std::string(PlayerIDName(seat)) + " (\"" + name + "\"); it is drawn blank");
    co_return std::make_shared<const T>();
}

template <typename T>
std::shared_ptr<const T> Lookup(const std::map<PlayerID, std::shared_ptr<const T>>& map, PlayerID seat,
                                const char* kind) {
    if (auto it = map.find(seat); it != map.end() && it->second) return it->second;
    GlobalLogger::LogWarning("GameCosmeticManager: " + std::string(PlayerIDName(seat)) + " has no " + kind +
                             "; it is drawn blank");
    // One blank per asset type, created on the first miss and shared by later ones, which works
    // because callers get it as const.
    static const auto blank = std::make_shared<const T>();
    return blank;
}

}  // namespace

GameCosmeticManager::GameCosmeticManager() : GameCosmeticManager(ServiceLocator::TryFind<CosmeticLoader>()) {}

// A null loader is accepted: Setup still runs, and each load then ends in a blank asset with its
// own error line.
GameCosmeticManager::GameCosmeticManager(std::shared_ptr<CosmeticLoader> loader) : cosmeticLoader(std::move(loader)) {
    GlobalLogger::Log("GameCosmeticManager");
    if (!cosmeticLoader) GlobalLogger::LogError("GameCosmeticManager: the service registry holds no cosmetic loader");
}

// Loads one seat's cosmetic of one kind into its map; false when the manager went meanwhile.
template <typename T>
Task<bool> GameCosmeticManager::Fill(WeakRef<GameCosmeticManager> self, SeatMap<T> GameCosmeticManager::*map,
                                     std::shared_ptr<CosmeticLoader> loader, Getter<T> get, Kind kind, PlayerID seat,
                                     std::string name) {
    // Nothing of the manager is touched until this await is over, which is why Fill is static and
    // takes the map as a member pointer. No suspension lies between the check of the weak
    // reference and the store.
    auto asset = co_await LoadOrFallBack<T>(std::move(loader), get, kind, seat, std::move(name));
    auto* manager = self.Get();
    if (!manager) co_return false;
    (manager->*map)[seat] = std::move(asset);
    co_return true;
}

// The dictionary is taken by value, so the coroutine's own copy outlives the manager; the loop and
// the reference p read that copy, not the member.
Task<void> GameCosmeticManager::Setup(std::map<PlayerID, AvatarData> avatarDataDictionary, int32_t playerNumber) {
    auto self = WeakRef(this);
    AvatarDataDictionary = avatarDataDictionary;
    PlayerNumber = playerNumber;
    auto loader = cosmeticLoader;
    for (const auto& [seat, avatar] : avatarDataDictionary) {
        const NakamaUserData& p = avatar.nakamaUserData;
        // False means the manager is gone, so the remaining loads are dropped. An absent name is
        // passed as an empty string and takes the same route as any other.
        if (!co_await Fill<AvatarCosmeticScriptableObject>(self, &GameCosmeticManager::AvatarCosmeticDataDictionary,
                                                           loader, &CosmeticLoader::GetAvatarData,
                                                           kAvatarKind, seat, p.AvatarName.value_or("")))
            co_return;
        if (!co_await Fill<FrameCosmeticScriptableObject>(self, &GameCosmeticManager::FrameCosmeticDataDictionary,
                                                          loader, &CosmeticLoader::GetFrameData,
                                                          kFrameKind, seat, p.Frame.value_or("")))
            co_return;
        if (!co_await Fill<BadgeCosmeticScriptableObject>(self, &GameCosmeticManager::BadgeCosmeticDataDictionary,
                                                          loader, &CosmeticLoader::GetBadgeData,
                                                          kBadgeKind, seat, p.Badge.value_or("")))
            co_return;
        if (!co_await Fill<LineCosmeticScriptableObject>(self, &GameCosmeticManager::LineCosmeticDataDictionary,
                                                         loader, &CosmeticLoader::GetLineData,
                                                         kLineKind, seat, p.Line.value_or("")))
            co_return;
        if (!co_await Fill<BoardCosmeticScriptableObject>(self, &GameCosmeticManager::BoardCosmeticDataDictionary,
                                                          loader, &CosmeticLoader::GetBoardData,
                                                          kBoardKind, seat, p.Board.value_or("")))
            co_return;
    }
}

std::shared_ptr<const AvatarCosmeticScriptableObject> GameCosmeticManager::GetAvatarCosmeticScriptableObject(PlayerID seat) const {
    return Lookup(AvatarCosmeticDataDictionary, seat, "avatar");
}
std::shared_ptr<const FrameCosmeticScriptableObject> GameCosmeticManager::GetFrameCosmeticScriptableObject(PlayerID seat) const {
    return Lookup(FrameCosmeticDataDictionary, seat, "frame");
}
std::shared_ptr<const BadgeCosmeticScriptableObject> GameCosmeticManager::GetBadgeCosmeticScriptableObject(PlayerID seat) const {
    return Lookup(BadgeCosmeticDataDictionary, seat, "badge");
}
std::shared_ptr<const LineCosmeticScriptableObject> GameCosmeticManager::GetLineCosmeticScriptableObject(PlayerID seat) const {
    return Lookup(LineCosmeticDataDictionary, seat, "line");
}
std::shared_ptr<const BoardCosmeticScriptableObject> GameCosmeticManager::GetBoardCosmeticScriptableObject(PlayerID seat) const {
    return Lookup(BoardCosmeticDataDictionary, seat, "board");
}
