#pragma once
// An arena of the server's arena list; the fields the helpers and loaders read so far.
#include <cstdint>
#include <string>

#include "match/ArenaTypeEnum.h"

struct ArenaItem {
    std::string name;  // seats_boxes_mode, such as "4_8_2"
    ArenaTypeEnum arenaType = ArenaTypeEnum::Normal;
    int32_t boxCount = 0;
    int32_t playerCount = 0;
};
