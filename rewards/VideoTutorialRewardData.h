#pragma once
// The tutorial-video reward's table, as the configuration call sends it, and the record the
// server stores (Rewards/video_tutorial_reward) once the reward has been claimed. The client
// only asks whether that record exists; its content is never read.
#include <cstdint>
#include <vector>

#include "server/VirtualCurrency.h"

struct VideoTutorialRewardData {
    std::vector<VirtualCurrency> Rewards;  // "rewards"

    friend bool operator==(const VideoTutorialRewardData&, const VideoTutorialRewardData&) = default;
};

struct VideoTutorialRecord {
    int64_t ClaimedDateUnixTime = 0;  // "claimed_date_unix_time"
};
