#pragma once
// One entry of the free-rewards dialog as data: its Persian title and description, its icon,
// and the picture a time-based card shows inside itself. The six entries live in
// assets/data/FreeDailyRewards.json, listed by their FreeDailyRewardType value.
#include <string>
#include <vector>

struct FreeDailyReward {
    std::string title;
    std::string descreption;
    std::string icon;    // sprite key
    std::string visual;  // sprite key of the picture a time-based card holds
};

namespace FreeDailyRewards {

// The entries by type value; an entry the file lacks is empty. Read once per asset folder.
[[nodiscard]] const std::vector<FreeDailyReward>& Load();

}  // namespace FreeDailyRewards
