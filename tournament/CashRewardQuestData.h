#pragma once
// One quest definition of the tournament's quest configuration, kept by its id for the life of
// the game-server facade. A player's quest points at it by id; the definition gives the rewards
// the row shows and the label that picks its background.
#include <cstdint>
#include <vector>

#include "tournament/CashRewardQuestType.h"

struct CashRewardQuestData {
    int32_t QuestID = 0;       // "quest_id"
    int32_t QuestGroupID = 0;  // "quest_group_id"
    std::vector<int32_t> Goal;  // "goal"; the player's own quest carries the goal that is shown
    bool IsStreak = false;      // "is_streak"
    CashRewardQuestType Type = CashRewardQuestType::PlayMatches;  // "type"
    int32_t CRCAmount = 0;      // "crc_amount": the base CRC reward
    int32_t CRCMultiplier = 0;  // "crc_multiplier"
    int32_t KeyAmount = 0;      // "key_amount": keys the quest gives
    CashRewardQuestLabel Label = CashRewardQuestLabel::Easy;  // "label"

    friend bool operator==(const CashRewardQuestData&, const CashRewardQuestData&) = default;
};
