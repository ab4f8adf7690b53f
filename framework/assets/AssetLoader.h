#pragma once
// Sprites and data assets from the asset catalogue by key. Keys are formed from enumeration
// member names or fixed texts; sprites are cached by key for the loader's life, data assets are
// loaded anew each time. Every load except LoadCosmeticScriptableObjectAsync is complete when
// the call returns.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Task.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/world/Sprite.h"
#include "framework/assets/AddressableAsset.h"
#include "framework/cosmetics/CosmeticScriptableObjects.h"
#include "framework/core/IService.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"
#include "framework/assets/StarTypeEnum.h"
#include "groups/GroupAvatarEnum.h"
#include "match/ArenaItem.h"
#include "social/FriendStatus.h"

template <typename T>
struct DataAssetLoad {
    AssetHandle<T> handle;
    std::shared_ptr<const T> asset;  // empty when the catalogue holds nothing under the key
};

class AssetLoader : public IService {
public:
    std::vector<AddressableAsset<Sprite>> spriteList;

    // ---- Sprites (cached; empty when the catalogue holds nothing under the key) ---------------
    std::shared_ptr<const Sprite> GetSprite(const std::string& key);
    std::shared_ptr<const Sprite> GetStarBadgeSprite(StarTypeEnum star);
    std::shared_ptr<const Sprite> GetShopIconSprite(ShopCurrencyTypeEnum icon);
    std::shared_ptr<const Sprite> GetCoin() { return GetSprite("Coin"); }
    std::shared_ptr<const Sprite> GetGem() { return GetSprite("Gem"); }
    std::shared_ptr<const Sprite> GetXP() { return GetSprite("XP"); }
    std::shared_ptr<const Sprite> GetCRC() { return GetSprite("CRC"); }
    std::shared_ptr<const Sprite> GetFriendStatusSprite_UiIcon(FriendStatus status);
    std::shared_ptr<const Sprite> GetArenaTypeIconSprite(const ArenaItem& arena);
    std::shared_ptr<const Sprite> GetGroupAvatar(GroupAvatarEnum avatar);
    // Draws a picture from Apple to Tractor, hands it back in `avatar` and returns its sprite.
    std::shared_ptr<const Sprite> GetRandomGroupAvatar(GroupAvatarEnum& avatar);

    // ---- Data assets (not cached; each call loads and blocks until it has) --------------------
    template <typename T>
    [[nodiscard]] DataAssetLoad<T> GetDataAsset(const std::string& key);
    // The board layout asset of a board of N boxes a side.
    [[nodiscard]] static std::string PemtarPresenterConfigKey(int boxCount);
    template <typename T>
    [[nodiscard]] DataAssetLoad<T> GetPemtarPresenterConfigScriptableObject(int boxCount) {
        return GetDataAsset<T>(PemtarPresenterConfigKey(boxCount));
    }
    template <typename T>
    [[nodiscard]] DataAssetLoad<T> GetCascadeTutorial(const std::string& key) {
        return GetDataAsset<T>(key);
    }
    template <typename T>
    [[nodiscard]] DataAssetLoad<T> GetCashRewardQuestConfigScriptableObject() {
        return GetDataAsset<T>("CashRewardQuestConfigScriptableObject");
    }
    [[nodiscard]] DataAssetLoad<AvatarCosmeticScriptableObject> GetAvatarCosmeticScriptableObject(
        const std::string& avatarName) {
        return GetDataAsset<AvatarCosmeticScriptableObject>(avatarName);
    }

    // ---- Cosmetic data assets ------------------------------------------------------------------
    // Loads on the spot: the task is complete when handed back. Any failure gives empty.
    template <typename T>
    [[nodiscard]] Task<std::shared_ptr<const T>> LoadCosmeticScriptableObject(const std::string& name);
    // Waits for the catalogue on the main loop; a failed load gives empty with a log line.
    template <typename T>
    [[nodiscard]] Task<std::shared_ptr<const T>> LoadCosmeticScriptableObjectAsync(std::string name);

    // ---- Release -------------------------------------------------------------------------------
    // Gives back every cache entry's handle; the entries stay.
    void OnPanelPirnGame_Close();
    void UnLoadSprites();
    // Templates are built by the catalogue on demand and hold no handle: nothing to give back.
    void UnLoadGameObjects() {}
    void PrintAll_AddressableAsset() const {}
    void PrintAll_AddressableAsset_Sprite() const {}

private:
    template <typename T>
    static Task<std::shared_ptr<const T>> AwaitCosmetic(AssetHandle<T> handle, std::string name);
    [[nodiscard]] static AssetCatalogue* Catalogue();
};

template <typename T>
DataAssetLoad<T> AssetLoader::GetDataAsset(const std::string& key) {
    auto* catalogue = Catalogue();
    if (!catalogue) return {};
    DataAssetLoad<T> load;
    load.handle = catalogue->LoadDataAsync<T>(key);
    load.asset = load.handle.WaitForCompletion();
    return load;
}

template <typename T>
Task<std::shared_ptr<const T>> AssetLoader::LoadCosmeticScriptableObject(const std::string& name) {
    std::shared_ptr<const T> asset;
    try {
        if (auto* catalogue = Catalogue()) {
            auto handle = catalogue->LoadDataAsync<T>(name);
            asset = handle.WaitForCompletion();
        }
    } catch (const std::exception&) {
        asset = nullptr;  // any failure of the load is an empty result
    }
    return FromResult(std::move(asset));
}

template <typename T>
Task<std::shared_ptr<const T>> AssetLoader::LoadCosmeticScriptableObjectAsync(std::string name) {
    auto* catalogue = Catalogue();
    if (!catalogue) return FromResult(std::shared_ptr<const T>{});
    AssetHandle<T> handle;
    try {
        handle = catalogue->LoadDataAsync<T>(name);
    } catch (const std::exception&) {
        return FromResult(std::shared_ptr<const T>{});
    }
    return AwaitCosmetic<T>(std::move(handle), std::move(name));
}

template <typename T>
Task<std::shared_ptr<const T>> AssetLoader::AwaitCosmetic(AssetHandle<T> handle, std::string name) {
    auto asset = co_await handle.ToTask();
    if (handle.Status() != AsyncOperationStatus::Succeeded) {
        GlobalLogger::LogError("Failed to load asset at address: " + name);
        co_return nullptr;
    }
    co_return asset;
}
