#pragma once
// The data asset of a cosmetic from its kind and name. A name that the build's list of its kind
// lacks (a cosmetic newer than the build, an empty name, another letter case) loads the kind's
// first listed cosmetic, so every profile, reward and preview shows a picture of the right kind.
// The results are complete when handed back. Each cosmetic is read from the catalogue once and
// then served from memory for the life of the loader (one service registry).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "economy/InventoryItem.h"
#include "engine/Task.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticDataScriptableObject.h"
#include "framework/cosmetics/CosmeticScriptableObjects.h"
#include "framework/core/IService.h"

class CosmeticLoader : public IService {
public:
    CosmeticLoader() = default;
    CosmeticLoader(std::shared_ptr<AssetLoader> assetLoader, std::shared_ptr<const CosmeticDataScriptableObject> cosmeticData)
        : assetLoader(std::move(assetLoader)), cosmeticData(std::move(cosmeticData)) {}

    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<const CosmeticDataScriptableObject> cosmeticData;

    [[nodiscard]] bool IsAvatarPackIncludedInBuild(const std::string& name) const;
    [[nodiscard]] bool IsFramePackIncludedInBuild(const std::string& name) const;
    [[nodiscard]] bool IsBannerPackIncludedInBuild(const std::string& name) const;
    [[nodiscard]] bool IsLogoPackIncludedInBuild(const std::string& name) const;
    [[nodiscard]] bool IsBadgePackIncludedInBuild(const std::string& name) const;
    [[nodiscard]] bool IsLinePackIncludedInBuild(const std::string& name) const;
    [[nodiscard]] bool IsBoardPackIncludedInBuild(const std::string& name) const;
    [[nodiscard]] bool IsStickerPackIncludedInBuild(const std::string& name) const;
    [[nodiscard]] bool IsChatPackIncludedInBuild(const std::string& name) const;

    // Empty when the catalogue holds no asset under the key, and (with a log line) when the
    // kind's list is empty, so there is no fallback to take.
    [[nodiscard]] Task<std::shared_ptr<const AvatarCosmeticScriptableObject>> GetAvatarData(const std::string& name);
    [[nodiscard]] Task<std::shared_ptr<const FrameCosmeticScriptableObject>> GetFrameData(const std::string& name);
    [[nodiscard]] Task<std::shared_ptr<const BannerCosmeticScriptableObject>> GetBannerData(const std::string& name);
    [[nodiscard]] Task<std::shared_ptr<const LogoCosmeticScriptableObject>> GetLogoData(const std::string& name);
    [[nodiscard]] Task<std::shared_ptr<const BadgeCosmeticScriptableObject>> GetBadgeData(const std::string& name);
    [[nodiscard]] Task<std::shared_ptr<const LineCosmeticScriptableObject>> GetLineData(const std::string& name);
    [[nodiscard]] Task<std::shared_ptr<const BoardCosmeticScriptableObject>> GetBoardData(const std::string& name);
    [[nodiscard]] Task<std::shared_ptr<const StickerCosmeticScriptableObject>> GetStickerData(const std::string& name);
    [[nodiscard]] Task<std::shared_ptr<const ChatCosmeticScriptableObject>> GetChatData(const std::string& name);

    // By kind: a kind outside Avatar..Chat gives empty without loading anything.
    [[nodiscard]] Task<std::shared_ptr<const BaseCosmeticScriptableObject>> LoadAndInstantiateType(
        InventoryItemType type, const std::string& name);
    [[nodiscard]] Task<std::shared_ptr<const BaseCosmeticScriptableObject>> LoadAndInstantiateType(
        const InventoryItem& item);

private:
    using NameList = std::vector<std::string> CosmeticDataScriptableObject::*;

    [[nodiscard]] bool IsIncluded(NameList list, const std::string& name) const;
    // The catalogue key for a name: the name when listed, else the list's first entry; none
    // (with a log line) when the list is empty or there is no build data.
    [[nodiscard]] std::optional<std::string> KeyFor(NameList list, const char* kind, const std::string& name) const;
    template <typename T>
    [[nodiscard]] Task<std::shared_ptr<const T>> Load(NameList list, const char* kind, const std::string& name);

    // The cosmetics read so far, by record kind and catalogue key; a failed read is not kept.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const BaseCosmeticScriptableObject>> loaded;
};
