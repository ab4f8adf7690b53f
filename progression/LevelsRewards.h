#pragma once
// A holder of one level's path items, for screens that list a level's items on their own.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "progression/Progression.h"

class Image;

class LevelsRewards : public Component {
public:
    WeakRef<Image> iconLevels;  // editor-set
    int32_t level = 0;
    std::vector<ProgressionReward> progressionReward;

    void SetupLevels(int32_t level, std::vector<ProgressionReward> rewards) {
        this->level = level;
        progressionReward = std::move(rewards);
    }
};
