#pragma once
// The level-indexed progression table: which sections and rewards a level has unlocked. For now
// it keeps the build's table; its answers come with the progression work.
#include <utility>
#include <vector>

#include "framework/IService.h"
#include "progression/Progression.h"

class ProgressionManager : public IService {
public:
    explicit ProgressionManager(std::vector<Progression> progressions) : progressions(std::move(progressions)) {}

    std::vector<Progression> progressions;
};
