/*
 * Turns a cosmetic's kind and name into its data asset. Each typed getter names its asset type,
 * its name list and a word for the log, and passes them to Load. Load has KeyFor settle on a
 * listed name, looks in the memory of earlier reads, and goes to the asset loader only when
 * nothing is found there. LoadAndInstantiateType picks the getter at run time and hands the result
 * back as the base type.
 */
#include "framework/cosmetics/CosmeticLoader.h"

#include <algorithm>

#include "framework/core/GlobalLogger.h"

namespace {

using Data = CosmeticDataScriptableObject;

// Tasks of different asset types are unrelated types even though their pointers convert, so this
// coroutine awaits the typed task and returns its pointer as the base. The task is taken by value
// so that the coroutine owns it while waiting.
template <typename T>
Task<std::shared_ptr<const BaseCosmeticScriptableObject>> AsBase(Task<std::shared_ptr<const T>> load) {
    co_return co_await std::move(load);
}

}  // namespace

// The pointer to member selects the kind's list. The comparison is exact, so letter case counts,
// and without build data no name is included.
bool CosmeticLoader::IsIncluded(NameList list, const std::string& name) const {
    if (!cosmeticData) return false;
    const auto& names = (*cosmeticData).*list;
    return std::find(names.begin(), names.end(), name) != names.end();
}

// With a list of "red" and "blue", "blue" gives "blue", while "Blue" or an empty name gives "red".
// The check for an empty list must come before front(), which is undefined on an empty vector.
std::optional<std::string> CosmeticLoader::KeyFor(NameList list, const char* kind, const std::string& name) const {
    if (IsIncluded(list, name)) return name;
    if (!cosmeticData || ((*cosmeticData).*list).empty()) {
        GlobalLogger::LogError(std::string("CosmeticLoader: the build lists no ") + kind + " to fall back on for \"" +
                               name + "\"");
        return std::nullopt;
    }
    return ((*cosmeticData).*list).front();
}

template <typename T>
Task<std::shared_ptr<const T>> CosmeticLoader::Load(NameList list, const char* kind, const std::string& name) {
    const auto key = KeyFor(list, kind, name);
    // With no key or no asset loader the caller still gets a finished task, holding a null
    // pointer.
    if (!key || !assetLoader) return FromResult(std::shared_ptr<const T>{});
    // The slot uses the resolved key and not the requested name, so all unlisted names of a kind
    // share the fallback's entry. The type is part of it because two kinds may list the same name.
    std::pair<std::type_index, std::string> slot{typeid(T), *key};
    if (auto it = loaded.find(slot); it != loaded.end()) {
        // The downcast is valid because an entry is stored under the type it was loaded as.
        return FromResult(std::static_pointer_cast<const T>(it->second));
    }
    auto load = assetLoader->LoadCosmeticScriptableObject<T>(*key);  // complete when handed back
    // Only a finished, non-null result is stored, so a cosmetic that could not be read is tried
    // again on the next request.
    if (load.IsCompleted() && load.GetResult()) loaded.emplace(std::move(slot), load.GetResult());
    return load;
}

// These report only whether a name is listed. A false answer does not mean the matching getter
// returns nothing, since the getter falls back to the first listed name.
bool CosmeticLoader::IsAvatarPackIncludedInBuild(const std::string& n) const { return IsIncluded(&Data::avatarCosmeticNameList, n); }
bool CosmeticLoader::IsFramePackIncludedInBuild(const std::string& n) const { return IsIncluded(&Data::frameCosmeticNameList, n); }
bool CosmeticLoader::IsBannerPackIncludedInBuild(const std::string& n) const { return IsIncluded(&Data::bannerCosmeticNameList, n); }
bool CosmeticLoader::IsLogoPackIncludedInBuild(const std::string& n) const { return IsIncluded(&Data::logoCosmeticNameList, n); }
bool CosmeticLoader::IsBadgePackIncludedInBuild(const std::string& n) const { return IsIncluded(&Data::badgeCosmeticNameList, n); }
bool CosmeticLoader::IsLinePackIncludedInBuild(const std::string& n) const { return IsIncluded(&Data::lineCosmeticNameList, n); }
bool CosmeticLoader::IsBoardPackIncludedInBuild(const std::string& n) const { return IsIncluded(&Data::boardCosmeticNameList, n); }
bool CosmeticLoader::IsStickerPackIncludedInBuild(const std::string& n) const { return IsIncluded(&Data::stickerCosmeticNameList, n); }
bool CosmeticLoader::IsChatPackIncludedInBuild(const std::string& n) const { return IsIncluded(&Data::chatCosmeticNameList, n); }

// In each getter the asset type and the list must belong to the same kind. The compiler cannot
// check this, as all the lists have one type, and a mismatch would look up names of another kind.
Task<std::shared_ptr<const AvatarCosmeticScriptableObject>> CosmeticLoader::GetAvatarData(const std::string& name) {
    return Load<AvatarCosmeticScriptableObject>(&Data::avatarCosmeticNameList, "avatar", name);
}
Task<std::shared_ptr<const FrameCosmeticScriptableObject>> CosmeticLoader::GetFrameData(const std::string& name) {
    return Load<FrameCosmeticScriptableObject>(&Data::frameCosmeticNameList, "frame", name);
}
Task<std::shared_ptr<const BannerCosmeticScriptableObject>> CosmeticLoader::GetBannerData(const std::string& name) {
    return Load<BannerCosmeticScriptableObject>(&Data::bannerCosmeticNameList, "banner", name);
}
Task<std::shared_ptr<const LogoCosmeticScriptableObject>> CosmeticLoader::GetLogoData(const std::string& name) {
    return Load<LogoCosmeticScriptableObject>(&Data::logoCosmeticNameList, "logo", name);
}
Task<std::shared_ptr<const BadgeCosmeticScriptableObject>> CosmeticLoader::GetBadgeData(const std::string& name) {
    return Load<BadgeCosmeticScriptableObject>(&Data::badgeCosmeticNameList, "badge", name);
}
Task<std::shared_ptr<const LineCosmeticScriptableObject>> CosmeticLoader::GetLineData(const std::string& name) {
    return Load<LineCosmeticScriptableObject>(&Data::lineCosmeticNameList, "line", name);
}
Task<std::shared_ptr<const BoardCosmeticScriptableObject>> CosmeticLoader::GetBoardData(const std::string& name) {
    return Load<BoardCosmeticScriptableObject>(&Data::boardCosmeticNameList, "board", name);
}
Task<std::shared_ptr<const StickerCosmeticScriptableObject>> CosmeticLoader::GetStickerData(const std::string& name) {
    return Load<StickerCosmeticScriptableObject>(&Data::stickerCosmeticNameList, "sticker", name);
}
Task<std::shared_ptr<const ChatCosmeticScriptableObject>> CosmeticLoader::GetChatData(const std::string& name) {
    return Load<ChatCosmeticScriptableObject>(&Data::chatCosmeticNameList, "chat", name);
}

// The fallback for unlisted names applies here too, as every case goes through its typed getter. A
// new kind needs a case of its own, or it ends in the default and gives null.
Task<std::shared_ptr<const BaseCosmeticScriptableObject>> CosmeticLoader::LoadAndInstantiateType(InventoryItemType type,
                                                                                                 const std::string& name) {
    switch (type) {
        case InventoryItemType::Avatar: return AsBase(GetAvatarData(name));
        case InventoryItemType::Frame: return AsBase(GetFrameData(name));
        case InventoryItemType::Banner: return AsBase(GetBannerData(name));
        case InventoryItemType::Logo: return AsBase(GetLogoData(name));
        case InventoryItemType::Badge: return AsBase(GetBadgeData(name));
        case InventoryItemType::Line: return AsBase(GetLineData(name));
        case InventoryItemType::Board: return AsBase(GetBoardData(name));
        case InventoryItemType::Sticker: return AsBase(GetStickerData(name));
        case InventoryItemType::Chat: return AsBase(GetChatData(name));
        default: return FromResult(std::shared_ptr<const BaseCosmeticScriptableObject>{});
    }
}

Task<std::shared_ptr<const BaseCosmeticScriptableObject>> CosmeticLoader::LoadAndInstantiateType(const InventoryItem& item) {
    return LoadAndInstantiateType(item.ItemType, item.ItemName);
}
