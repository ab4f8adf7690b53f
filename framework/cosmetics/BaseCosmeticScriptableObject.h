#pragma once
// The data asset of one cosmetic: its pictures and its names in English and Persian. Stored in
// the asset catalogue under the cosmetic's name (assets/data/<name>.json); picture fields hold
// sprite keys, resolved through the current catalogue when the asset is read.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/PlayerID.h"
#include "engine/world/Sprite.h"

using SpriteRef = std::shared_ptr<const Sprite>;

class BaseCosmeticScriptableObject {
public:
    virtual ~BaseCosmeticScriptableObject() = default;

    std::string nameEn;
    std::string fullNameEn;
    std::string nameFr;
    std::string fullNameFr;

    // The field's text; "" when it is missing or empty.
    [[nodiscard]] const std::string& NameEn() const { return nameEn; }
    [[nodiscard]] const std::string& FullNameEn() const { return fullNameEn; }
    [[nodiscard]] const std::string& NameFr() const { return nameFr; }
    [[nodiscard]] const std::string& FullNameFr() const { return fullNameFr; }
};

namespace detail {
void ReadCosmeticNames(const nlohmann::json& j, BaseCosmeticScriptableObject& asset);
// The sprite under the key in the current catalogue; null for an empty or missing key.
[[nodiscard]] SpriteRef ReadSprite(const nlohmann::json& j, const char* field);
[[nodiscard]] std::vector<SpriteRef> ReadSpriteList(const nlohmann::json& j, const char* field);
// The asset's own list, or four empty entries (a new list on every call) when it has none.
[[nodiscard]] std::vector<SpriteRef> ListOrFourEmpty(const std::vector<SpriteRef>& list);
// Entry seat - 1; null for no seat or a seat past the list.
[[nodiscard]] SpriteRef SpriteOfSeat(const std::vector<SpriteRef>& list, PlayerID seat);
}  // namespace detail
