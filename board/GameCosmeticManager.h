#pragma once
// The cosmetics every seat of one match wears, loaded when the match starts and read for the
// rest of it: each seat's avatar, frame, badge, line skin and board skin. The board draws each
// seat's lines and badges with that seat's skins, and the board itself with the local seat's.
//
// Every entry is an asset: a name the build does not list, or one whose asset is missing, gets
// the kind's first listed cosmetic, and a kind with nothing to fall back on gets a blank asset
// (no pictures), each with a log line, so the board never meets an empty entry.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/AvatarData.h"
#include "board/PlayerID.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/cosmetics/CosmeticScriptableObjects.h"

class GameCosmeticManager final : public WeakReferable {
public:
    // Finds the cosmetic loader in the service registry.
    GameCosmeticManager();
    explicit GameCosmeticManager(std::shared_ptr<CosmeticLoader> loader);

    std::map<PlayerID, AvatarData> AvatarDataDictionary;
    int32_t PlayerNumber = 0;
    std::map<PlayerID, std::shared_ptr<const AvatarCosmeticScriptableObject>> AvatarCosmeticDataDictionary;
    std::map<PlayerID, std::shared_ptr<const FrameCosmeticScriptableObject>> FrameCosmeticDataDictionary;
    std::map<PlayerID, std::shared_ptr<const BadgeCosmeticScriptableObject>> BadgeCosmeticDataDictionary;
    std::map<PlayerID, std::shared_ptr<const LineCosmeticScriptableObject>> LineCosmeticDataDictionary;
    std::map<PlayerID, std::shared_ptr<const BoardCosmeticScriptableObject>> BoardCosmeticDataDictionary;

    // Loads every seat's five cosmetics, seat by seat in seat order, one load after another:
    // avatar, frame, badge, line, board. Every map is filled when the task completes.
    [[nodiscard]] Task<void> Setup(std::map<PlayerID, AvatarData> avatarDataDictionary, int32_t playerNumber);

    // A seat that was not set up gets a blank asset (logged): callers ask only for the match's seats.
    [[nodiscard]] std::shared_ptr<const AvatarCosmeticScriptableObject> GetAvatarCosmeticScriptableObject(PlayerID seat) const;
    [[nodiscard]] std::shared_ptr<const FrameCosmeticScriptableObject> GetFrameCosmeticScriptableObject(PlayerID seat) const;
    [[nodiscard]] std::shared_ptr<const BadgeCosmeticScriptableObject> GetBadgeCosmeticScriptableObject(PlayerID seat) const;
    [[nodiscard]] std::shared_ptr<const LineCosmeticScriptableObject> GetLineCosmeticScriptableObject(PlayerID seat) const;
    [[nodiscard]] std::shared_ptr<const BoardCosmeticScriptableObject> GetBoardCosmeticScriptableObject(PlayerID seat) const;

    // How one kind is loaded: its name for log lines and its list of the build's names.
    struct Kind {
        const char* name;
        std::vector<std::string> CosmeticDataScriptableObject::*list;
    };
    template <typename T>
    using Getter = Task<std::shared_ptr<const T>> (CosmeticLoader::*)(const std::string&);

private:
    template <typename T>
    using SeatMap = std::map<PlayerID, std::shared_ptr<const T>>;
    template <typename T>
    static Task<bool> Fill(WeakRef<GameCosmeticManager> self, SeatMap<T> GameCosmeticManager::*map,
                           std::shared_ptr<CosmeticLoader> loader, Getter<T> get, Kind kind, PlayerID seat,
                           std::string name);

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
};
