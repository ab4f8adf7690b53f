#pragma once
// The build configuration: the data asset "GameConfig" (assets/data/GameConfig.json). A value
// that is missing or of the wrong type keeps its default, with a log line naming it.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/LogLevel.h"
#include "framework/settings/Market.h"
#include "progression/Progression.h"

struct GameConfig {
    std::string clientVersion;
    int32_t clientVersionCode = 0;
    int32_t gameplayVersionCode = 0;
    ::Market market = ::Market::Website;
    bool developerMode = false;
    std::vector<Progression> progressions;
    LogLevel logLevel = LogLevel::Log;
    // Carried for the build; nothing reads them while the game runs.
    std::string manifestMyket;
    std::string manifestBazaar;
    std::string manifestZarinpal;
    std::string manifestWebsite;
};

void from_json(const nlohmann::json& j, GameConfig& config);
