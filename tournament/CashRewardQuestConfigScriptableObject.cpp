/*
 * Reads the quest info asset from JSON, turning sprite keys into sprites during the read, and
 * finds an entry by using the quest type's number as its index.
 */
#include "tournament/CashRewardQuestConfigScriptableObject.h"

#include "engine/assets/AssetCatalogue.h"

namespace {

// An empty key or an absent catalogue gives a null sprite instead of failing the read.
std::shared_ptr<const Sprite> SpriteOf(const nlohmann::json& j, const char* key) {
    const std::string name = j.value(key, "");
    auto* catalogue = AssetCatalogue::Current();
    return name.empty() || !catalogue ? nullptr : catalogue->LoadSprite(name);
}

}  // namespace

// Both bounds are tested because a type can hold a number outside the enumeration: with four
// entries, -1 and 4 give null. The pointer refers into the vector and lasts only while that is
// unchanged.
const CashRewardQuestInfo* CashRewardQuestConfigScriptableObject::InfoOf(CashRewardQuestType type) const {
    const auto at = static_cast<int32_t>(type);
    if (at < 0 || static_cast<size_t>(at) >= questInfos.size()) return nullptr;
    return &questInfos[static_cast<size_t>(at)];
}

void from_json(const nlohmann::json& j, CashRewardQuestInfo& info) {
    info.Type = static_cast<CashRewardQuestType>(j.value("Type", 0));
    info.Icon = SpriteOf(j, "Icon");
    info.Info = j.value("Info", "");
    info.StreakIcon = SpriteOf(j, "StreakIcon");
    info.StreakInfo = j.value("StreakInfo", "");
}

void from_json(const nlohmann::json& j, CashRewardQuestConfigScriptableObject& asset) {
    asset.questInfos = j.at("questInfos").get<std::vector<CashRewardQuestInfo>>();
}
