/*
 * Turns enumeration values, arenas and board sizes into catalogue keys and serves the sprites
 * behind them. The sprite getters all end in GetSprite, which keeps one entry per key in
 * spriteList and blocks until a new load finishes. Closing the game panel releases the catalogue
 * handles but leaves the cached sprites in the list.
 */
#include "framework/assets/AssetLoader.h"

#include <algorithm>

#include "engine/Random.h"

// Logs an error on each call without a catalogue and returns null, which callers must test.
AssetCatalogue* AssetLoader::Catalogue() {
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue) GlobalLogger::LogError("AssetLoader: no asset catalogue");
    return catalogue;
}

std::shared_ptr<const Sprite> AssetLoader::GetSprite(const std::string& key) {
    // The first entry of the key decides: a live sprite is served, a dead entry is dropped and
    // the key loaded again, so a failed key never holds more than one entry.
    const auto it = std::find_if(spriteList.begin(), spriteList.end(), [&](const auto& e) { return e.Name == key; });
    if (it != spriteList.end()) {
        if (it->Tobject) return it->Tobject;
        spriteList.erase(it);
    }
    AddressableAsset<Sprite> entry;
    // Set even when the load fails; Tobject is what tells a usable entry from a dead one.
    entry.IsLoaded = true;
    entry.Name = key;
    if (auto* catalogue = Catalogue()) {
        entry.OperationHandle = catalogue->LoadSpriteAsync(key);
        entry.Tobject = entry.OperationHandle.WaitForCompletion();
    }
    spriteList.push_back(entry);
    return entry.Tobject;
}

std::shared_ptr<const Sprite> AssetLoader::GetStarBadgeSprite(StarTypeEnum star) { return GetSprite(MemberName(star)); }

std::shared_ptr<const Sprite> AssetLoader::GetShopIconSprite(ShopCurrencyTypeEnum icon) {
    return GetSprite(MemberName(icon));
}

std::shared_ptr<const Sprite> AssetLoader::GetFriendStatusSprite_UiIcon(FriendStatus status) {
    return GetSprite(MemberName(status) + "_UI_Icon");
}

// The arena name picks the key: "4_8_0" gives ArenaType_NormalFour, "4_8_2" gives
// ArenaType_TeamFour, and other names fall back to ArenaType_NormalTwo.
std::shared_ptr<const Sprite> AssetLoader::GetArenaTypeIconSprite(const ArenaItem& arena) {
    std::string key = "ArenaType_NormalTwo";
    if (arena.name == "4_8_0") key = "ArenaType_NormalFour";
    else if (arena.name == "4_8_2") key = "ArenaType_TeamFour";
    GlobalLogger::Log("GetArenaTypeIconSprite " + key);
    return GetSprite(key);
}

std::shared_ptr<const Sprite> AssetLoader::GetGroupAvatar(GroupAvatarEnum avatar) {
    return GetSprite("Group_Avatar_" + MemberName(avatar));
}

std::shared_ptr<const Sprite> AssetLoader::GetRandomGroupAvatar(GroupAvatarEnum& avatar) {
    // MAX_PLUS_ONE serves as the upper bound of the draw and is not itself a picture.
    avatar = static_cast<GroupAvatarEnum>(Random::Shared().Range(0, static_cast<int>(GroupAvatarEnum::MAX_PLUS_ONE)));
    return GetGroupAvatar(avatar);
}

// A boxCount of 8 gives "PemtarPresenterConfigScriptableObject_8x8".
std::string AssetLoader::PemtarPresenterConfigKey(int boxCount) {
    const std::string n = std::to_string(boxCount);
    return "PemtarPresenterConfigScriptableObject_" + n + "x" + n;
}

void AssetLoader::OnPanelPirnGame_Close() {
    GlobalLogger::Log("\n");
    UnLoadSprites();
    GlobalLogger::Log("\n------\n");
    UnLoadGameObjects();
}

// Only the handles are given back. Each entry keeps its shared pointer, so GetSprite goes on
// serving the sprite without a new load.
void AssetLoader::UnLoadSprites() {
    for (auto& entry : spriteList) {
        if (entry.OperationHandle.IsValid()) entry.OperationHandle.Release();
    }
}
