#pragma once
// The content of a one-page tutorial (a data asset under the tutorial's name): its title, the
// line that tells the player a tap closes the page, and its steps in display order. Picture
// fields hold sprite keys, resolved through the current catalogue when the asset is read.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/world/Sprite.h"

struct CascadeTutorialStep {
    std::string text;
    std::string indexString;  // the step's number as displayed
    std::shared_ptr<const Sprite> icon;
    std::shared_ptr<const Sprite> bG;  // a background for this row, or none
};

struct CascadeTutorialData {
    std::string titleKey;
    std::string exitTextKey;
    std::vector<CascadeTutorialStep> steps;
};

// "steps" is required (a page without steps is a broken asset); the texts default to empty.
void from_json(const nlohmann::json& j, CascadeTutorialStep& step);
void from_json(const nlohmann::json& j, CascadeTutorialData& data);
