/*
 * Fills a GameConfig from parsed JSON when nlohmann converts to that type. Top-level scalars go
 * through Read, which touches its target only after a successful conversion, so one bad field does
 * not stop the others. The progression list takes a separate path with quiet defaults and is
 * rebuilt from nothing.
 */
#include "framework/settings/GameConfig.h"

#include <type_traits>

#include "engine/JsonNumber.h"
#include "framework/core/GlobalLogger.h"

namespace {

template <typename T>
void Read(const nlohmann::json& j, const char* field, T& into) {
    const auto it = j.find(field);
    if (it == j.end()) {
        GlobalLogger::LogWarning(std::string("GameConfig: no \"") + field + "\"; the default is kept");
        return;
    }
    try {
        // bool counts as arithmetic in C++, so it is excluded here and takes the plain get, which
        // throws on a number: "developerMode": 1 is logged and leaves the flag as it was.
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            into = JsonNumberAs<T>(*it, field);
        } else {
            into = it->get<T>();
        }
    } catch (const nlohmann::json::exception&) {
        GlobalLogger::LogWarning(std::string("GameConfig: \"") + field + "\" has the wrong type; the default is kept");
    }
}

ProgressionReward ReadReward(const nlohmann::json& j) {
    ProgressionReward reward;
    reward.rewardName = j.value("rewardName", std::string{});
    reward.unlockAtLevel = JsonValueOr(j, "unlockAtLevel", 0);
    reward.unlockKey = static_cast<UnlockableSectionName>(JsonValueOr(j, "unlockKey", 0));
    reward.activateRewardType = static_cast<ActivateRewardType>(JsonValueOr(j, "activateRewardType", 0));
    reward.rewardIconChest = j.value("rewardIconChest", std::string{});
    return reward;
}

}  // namespace

void from_json(const nlohmann::json& j, GameConfig& config) {
    Read(j, "clientVersion", config.clientVersion);
    Read(j, "clientVersionCode", config.clientVersionCode);
    Read(j, "gameplayVersionCode", config.gameplayVersionCode);
    // Enums are read through an integer that starts at the current value. If "market" is absent,
    // Read leaves the integer alone and the cast gives back the same market.
    int32_t market = static_cast<int32_t>(config.market);
    Read(j, "market", market);
    config.market = static_cast<Market>(market);
    Read(j, "developerMode", config.developerMode);
    int32_t level = static_cast<int32_t>(config.logLevel);
    Read(j, "logLevel", level);
    config.logLevel = static_cast<LogLevel>(level);
    Read(j, "manifestMyket", config.manifestMyket);
    Read(j, "manifestBazaar", config.manifestBazaar);
    Read(j, "manifestZarinpal", config.manifestZarinpal);
    Read(j, "manifestWebsite", config.manifestWebsite);
    // Clearing first makes a second read into the same config replace the list, not append to it.
    // A missing "progressions" leaves it empty without a log line.
    config.progressions.clear();
    for (const auto& p : j.value("progressions", nlohmann::json::array())) {
        Progression progression;
        progression.level = JsonValueOr(p, "level", 0);
        for (const auto& r : p.value("progressionRewardsList", nlohmann::json::array())) {
            progression.progressionRewardsList.push_back(ReadReward(r));
        }
        config.progressions.push_back(std::move(progression));
    }
}
