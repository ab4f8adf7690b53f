#pragma once
// The player's tournament state as the server sends it in the "message" of the join, quest and
// claim replies: whether the tournament is on for the player, the stage, keys and CRC, the
// tournament's dates, the quests' refresh time, the chests opened and the current quests.
#include <cstdint>
#include <optional>
#include <vector>

#include "server/DateTime.h"
#include "tournament/CashRewardQuestType.h"

// One quest of the player's.
struct CashRewardPlayerQuestData {
    int32_t Goal = 0;           // "goal": the target count
    int32_t Progress = 0;       // "progress"
    bool IsCompleted = false;   // "is_completed": done and waiting to be claimed
    int32_t StartProgress = 0;  // "start_progress"
    bool IsStreak = false;      // "is_streak": the streak picture and text
    CashRewardQuestType QuestType = CashRewardQuestType::PlayMatches;  // "quest_type"
    int32_t ID = 0;             // "id": the definition's QuestID, also sent when claiming

    friend bool operator==(const CashRewardPlayerQuestData&, const CashRewardPlayerQuestData&) = default;
};

struct PlayerCashRewardData {
    bool IsActive = false;  // "is_active"
    int32_t CRC = 0;        // "crc"
    int32_t Stage = 0;      // "stage", from 1: chest rewards are read at Stage - 1
    int32_t Keys = 0;       // "keys" gathered toward the current chest
    // Unix seconds. Kept in 64 bits: a 32-bit second count runs out in 2038.
    int64_t TournamentEndDate = 0;    // "tournament_end_date"
    int64_t TournamentStartDate = 0;  // "tournament_start_date"
    // "quest_refresh_time" as the server wrote it; the next refresh is one day later, its date
    // and clock time read as the phone's local time.
    DateTime QuestRefreshTime = DateTime::MinValue();
    int32_t ClaimedChests = 0;  // "claimed_chests": also the index of the current chest
    std::vector<CashRewardPlayerQuestData> Quests;  // "quests", in the server's order

    friend bool operator==(const PlayerCashRewardData&, const PlayerCashRewardData&) = default;
};

// The answer of a quest read or a claim: (true, 200, the state) when the server accepted it,
// else (false, its "code" or 404, none).
struct PlayerCashRewardReply {
    bool success = false;
    int32_t code = 404;
    std::optional<PlayerCashRewardData> data;

    friend bool operator==(const PlayerCashRewardReply&, const PlayerCashRewardReply&) = default;
};
