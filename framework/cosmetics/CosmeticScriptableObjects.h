/*
 * Holds the art of each cosmetic as plain data: most kinds expose a single SpriteRef, badges and
 * lines keep a list per seat, boards keep three separate pictures, and stickers keep a string key.
 * The fields are public, so the free from_json functions at the end can fill an asset without
 * being friends, while users read it through the const getters. Seat look-ups go through
 * detail::SpriteOfSeat, so the mapping from PlayerID to list entry is kept in one place.
 */
#pragma once
// The nine cosmetic kinds' data assets, one record kind per cosmetic kind.
#include <string>
#include <vector>

#include "framework/cosmetics/BaseCosmeticScriptableObject.h"

class AvatarCosmeticScriptableObject : public BaseCosmeticScriptableObject {
public:
    SpriteRef avatarSprite;
    [[nodiscard]] SpriteRef GetSprite() const { return avatarSprite; }
};

class FrameCosmeticScriptableObject : public BaseCosmeticScriptableObject {
public:
    SpriteRef frameSprite;
    [[nodiscard]] SpriteRef GetSprite() const { return frameSprite; }
};

class BannerCosmeticScriptableObject : public BaseCosmeticScriptableObject {
public:
    SpriteRef bannerSprite;
    [[nodiscard]] SpriteRef GetSprite() const { return bannerSprite; }
};

class LogoCosmeticScriptableObject : public BaseCosmeticScriptableObject {
public:
    SpriteRef logoSprite;
    [[nodiscard]] SpriteRef GetSprite() const { return logoSprite; }
};

// One picture per seat: entry i belongs to the seat whose PlayerID is i + 1.
class BadgeCosmeticScriptableObject : public BaseCosmeticScriptableObject {
public:
    std::vector<SpriteRef> spriteList;
    // Returns a vector of its own, so a caller may keep or reorder it without touching the asset's
    // list. Reading spriteList directly skips the ListOrFourEmpty step.
    [[nodiscard]] std::vector<SpriteRef> GetSpriteList() const { return detail::ListOrFourEmpty(spriteList); }
    [[nodiscard]] SpriteRef GetSpriteByPlayerID(PlayerID seat) const { return detail::SpriteOfSeat(spriteList, seat); }
};

class LineCosmeticScriptableObject : public BaseCosmeticScriptableObject {
public:
    // The two directions are independent lists with their own getters; nothing here ties their
    // lengths together.
    std::vector<SpriteRef> verticalSpriteList;
    std::vector<SpriteRef> horizontalSpriteList;
    [[nodiscard]] std::vector<SpriteRef> GetVerticalSpriteList() const {
        return detail::ListOrFourEmpty(verticalSpriteList);
    }
    [[nodiscard]] SpriteRef GetVerticalSprite(PlayerID seat) const {
        return detail::SpriteOfSeat(verticalSpriteList, seat);
    }
    [[nodiscard]] std::vector<SpriteRef> GetHorizontalSpriteList() const {
        return detail::ListOrFourEmpty(horizontalSpriteList);
    }
    [[nodiscard]] SpriteRef GetHorizontalSprite(PlayerID seat) const {
        return detail::SpriteOfSeat(horizontalSpriteList, seat);
    }
};

class BoardCosmeticScriptableObject : public BaseCosmeticScriptableObject {
public:
    SpriteRef gameBackgroundSprite;
    SpriteRef boardSprite;
    SpriteRef dotSprite;
    [[nodiscard]] SpriteRef GetGameBackgroundSprite() const { return gameBackgroundSprite; }
    [[nodiscard]] SpriteRef GetBoardSprite() const { return boardSprite; }
    [[nodiscard]] SpriteRef GetDotSprite() const { return dotSprite; }
};

class StickerCosmeticScriptableObject : public BaseCosmeticScriptableObject {
public:
    std::string prefab;  // the catalogue key of the animated sticker's template
    // Hands out a reference into this asset, so a caller that outlives the asset must copy the
    // string.
    [[nodiscard]] const std::string& GetPrefab() const { return prefab; }
};

class ChatCosmeticScriptableObject : public BaseCosmeticScriptableObject {
public:
    SpriteRef chatTextSprite;
    [[nodiscard]] SpriteRef GetSprite() const { return chatTextSprite; }
};

// nlohmann::json finds these by argument-dependent look-up, so they must stay in the same
// namespace as the asset types. The overload is picked by the static type, and a field added to a
// class keeps its default until the matching overload reads it.
void from_json(const nlohmann::json& j, AvatarCosmeticScriptableObject& asset);
void from_json(const nlohmann::json& j, FrameCosmeticScriptableObject& asset);
void from_json(const nlohmann::json& j, BannerCosmeticScriptableObject& asset);
void from_json(const nlohmann::json& j, LogoCosmeticScriptableObject& asset);
void from_json(const nlohmann::json& j, BadgeCosmeticScriptableObject& asset);
void from_json(const nlohmann::json& j, LineCosmeticScriptableObject& asset);
void from_json(const nlohmann::json& j, BoardCosmeticScriptableObject& asset);
void from_json(const nlohmann::json& j, StickerCosmeticScriptableObject& asset);
void from_json(const nlohmann::json& j, ChatCosmeticScriptableObject& asset);
