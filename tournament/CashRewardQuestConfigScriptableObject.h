#pragma once
// The quest info asset: the picture and the text of each quest type, one entry per
// CashRewardQuestType in the enumeration's order. The texts are formats whose "{0}" takes the
// quest's goal; streak quests have a picture and a text of their own. Picture fields hold sprite
// keys, resolved through the current catalogue when the asset is read.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/world/Sprite.h"
#include "tournament/CashRewardQuestType.h"

struct CashRewardQuestInfo {
    CashRewardQuestType Type = CashRewardQuestType::PlayMatches;  // not read: the entry's place is its type
    std::shared_ptr<const Sprite> Icon;
    std::string Info;
    std::shared_ptr<const Sprite> StreakIcon;
    std::string StreakInfo;
};

struct CashRewardQuestConfigScriptableObject {
    static constexpr const char* kAssetKey = "CashRewardQuestConfigScriptableObject";
    std::vector<CashRewardQuestInfo> questInfos;

    // The entry of `type`; none for a type beyond the asset's entries.
    [[nodiscard]] const CashRewardQuestInfo* InfoOf(CashRewardQuestType type) const;
};

// "questInfos" is required; an entry's texts and pictures default to empty.
void from_json(const nlohmann::json& j, CashRewardQuestInfo& info);
void from_json(const nlohmann::json& j, CashRewardQuestConfigScriptableObject& asset);
