#pragma once
// Reading the daily login reward's table and the pushed state records from the server's JSON,
// and the rule by which a pushed record replaces the one held.
#include <string_view>

#include "rewards/DailyLoginRewardData.h"
#include "rewards/DailyLoginRewardRecords.h"
#include "sdk/nakama/NakamaResult.h"

// A missing list is empty; a day or milestone key that is no decimal number, or a reward that
// is no currency object, makes the whole table an error (logged).
[[nodiscard]] NakamaResult<DailyLoginRewardData> ReadDailyLoginRewardData(std::string_view text);
// Missing members keep their defaults; a member of the wrong type makes it an error (logged).
[[nodiscard]] NakamaResult<DailyLoginRewardRecords> ReadDailyLoginRewardRecords(std::string_view text);

// The first record is always taken and an equal date replaces the held one; only a strictly
// older record is refused (and stays on the server).
[[nodiscard]] inline bool AcceptsDailyLoginRewardRecords(const DailyLoginRewardRecords* held,
                                                         const DailyLoginRewardRecords& incoming) {
    return !held || incoming.CalculationUnixDate >= held->CalculationUnixDate;
}
