/*
 * Fills the cosmetic records from JSON. The from_json overloads are what the JSON library calls
 * for each record type, and they share the helpers for names, single pictures and picture lists.
 * Sprite keys are resolved while reading, so the catalogue must be current by then; without one
 * the pictures stay null and the names are still read.
 */
#include "framework/cosmetics/CosmeticScriptableObjects.h"

#include "engine/assets/AssetCatalogue.h"

void detail::ReadCosmeticNames(const nlohmann::json& j, BaseCosmeticScriptableObject& asset) {
    // A missing or null name reads as "", never as a missing value.
    const auto text = [&](const char* field) {
        const auto it = j.find(field);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string{};
    };
    asset.nameEn = text("nameEn");
    asset.fullNameEn = text("fullNameEn");
    asset.nameFr = text("nameFr");
    asset.fullNameFr = text("fullNameFr");
}

SpriteRef detail::ReadSprite(const nlohmann::json& j, const char* field) {
    const auto it = j.find(field);
    // The string test must come before get_ref, which throws when the value has another type.
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return nullptr;
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(it->get<std::string>()) : nullptr;
}

std::vector<SpriteRef> detail::ReadSpriteList(const nlohmann::json& j, const char* field) {
    std::vector<SpriteRef> list;
    const auto it = j.find(field);
    if (it == j.end() || !it->is_array()) return list;
    auto* catalogue = AssetCatalogue::Current();
    for (const auto& key : *it) {
        const bool named = key.is_string() && !key.get_ref<const std::string&>().empty();
        // An unusable entry becomes null and is not dropped, so later pictures keep their
        // positions. For example, "a", "", "c" gives three entries with the middle one null, and
        // seat 3 still finds "c".
        list.push_back(named && catalogue ? catalogue->LoadSprite(key.get<std::string>()) : nullptr);
    }
    return list;
}

std::vector<SpriteRef> detail::ListOrFourEmpty(const std::vector<SpriteRef>& list) {
    // The four entries are null pointers. A list with at least one entry is returned as it is,
    // even when shorter than four.
    return list.empty() ? std::vector<SpriteRef>(4) : list;
}

SpriteRef detail::SpriteOfSeat(const std::vector<SpriteRef>& list, PlayerID seat) {
    // The seat is widened to a signed type before the subtraction, so seat 0 becomes -1 and is
    // rejected by the range test. With four entries, seat 1 reads index 0, seat 4 reads index 3
    // and seat 5 gives null.
    const auto index = static_cast<int64_t>(ToNumber(seat)) - 1;
    return index >= 0 && index < static_cast<int64_t>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

namespace {

// The names and the one picture of a single-picture kind.
template <typename T>
void ReadOnePicture(const nlohmann::json& j, T& asset, SpriteRef T::*picture, const char* field) {
    detail::ReadCosmeticNames(j, asset);
    // The pointer to member says which field of the record receives the sprite, so one template
    // serves records whose picture fields have different names.
    asset.*picture = detail::ReadSprite(j, field);
}

}  // namespace

void from_json(const nlohmann::json& j, AvatarCosmeticScriptableObject& asset) {
    ReadOnePicture(j, asset, &AvatarCosmeticScriptableObject::avatarSprite, "avatarSprite");
}

void from_json(const nlohmann::json& j, FrameCosmeticScriptableObject& asset) {
    ReadOnePicture(j, asset, &FrameCosmeticScriptableObject::frameSprite, "frameSprite");
}

void from_json(const nlohmann::json& j, BannerCosmeticScriptableObject& asset) {
    ReadOnePicture(j, asset, &BannerCosmeticScriptableObject::bannerSprite, "bannerSprite");
}

void from_json(const nlohmann::json& j, LogoCosmeticScriptableObject& asset) {
    ReadOnePicture(j, asset, &LogoCosmeticScriptableObject::logoSprite, "logoSprite");
}

void from_json(const nlohmann::json& j, BadgeCosmeticScriptableObject& asset) {
    detail::ReadCosmeticNames(j, asset);
    asset.spriteList = detail::ReadSpriteList(j, "spriteList");
}

void from_json(const nlohmann::json& j, LineCosmeticScriptableObject& asset) {
    detail::ReadCosmeticNames(j, asset);
    // The two lists are read independently, so their lengths can differ.
    asset.verticalSpriteList = detail::ReadSpriteList(j, "verticalSpriteList");
    asset.horizontalSpriteList = detail::ReadSpriteList(j, "horizontalSpriteList");
}

void from_json(const nlohmann::json& j, BoardCosmeticScriptableObject& asset) {
    detail::ReadCosmeticNames(j, asset);
    asset.gameBackgroundSprite = detail::ReadSprite(j, "gameBackgroundSprite");
    asset.boardSprite = detail::ReadSprite(j, "boardSprite");
    asset.dotSprite = detail::ReadSprite(j, "dotSprite");
}

void from_json(const nlohmann::json& j, StickerCosmeticScriptableObject& asset) {
    detail::ReadCosmeticNames(j, asset);
    const auto it = j.find("prefab");
    // The prefab stays a text key and is not resolved here, unlike the sprites. A missing or
    // non-string value gives "".
    asset.prefab = it != j.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

void from_json(const nlohmann::json& j, ChatCosmeticScriptableObject& asset) {
    ReadOnePicture(j, asset, &ChatCosmeticScriptableObject::chatTextSprite, "chatTextSprite");
}
