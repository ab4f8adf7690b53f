/*
 * Supplies the login fetch with its progression steps as small functions that take the
 * NakamaManager. Three pass the manager's own task on; the configuration and the player's record
 * go through coroutines that await the read and then log the result as JSON.
 */
#include "progression/ProgressionFetchers.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"

namespace {

using json = nlohmann::ordered_json;

Task<void> ReadConfig(std::weak_ptr<NakamaManager> weak) {
    auto self = weak.lock();
    if (!self) co_return;
    auto reading = self->GetProgressionConfig();
    // The strong reference is dropped before the wait, so this coroutine does not keep the manager
    // alive during the read; it locks again afterwards and ends quietly if the manager has gone.
    self.reset();
    co_await std::move(reading);
    self = weak.lock();
    if (!self || !self->progressionRewardDataDictionary) co_return;
    json map = json::object();
    for (const auto& [name, data] : *self->progressionRewardDataDictionary) map[name] = data;
    GlobalLogger::Log("progressionRewardDataDictionary : " + map.dump());
}

Task<void> ReadState(std::weak_ptr<NakamaManager> weak) {
    auto self = weak.lock();
    if (!self) co_return;
    auto reading = self->GetPlayerProgressionState();
    self.reset();
    // The log uses the awaited result, so the manager need not be locked again.
    const auto state = co_await std::move(reading);
    GlobalLogger::Log("playerProgressionState : " + (state ? json(*state).dump() : std::string("null")));
}

}  // namespace

void InstallProgressionFetchers(NakamaManager::FetchHooks& hooks) {
    hooks.GetLevelXP = [](NakamaManager& n) { return n.GetLevelXP(); };
    hooks.GetProgressionConfig = [](NakamaManager& n) { return ReadConfig(n.weak_from_this()); };
    hooks.ProgressionCheck = [](NakamaManager& n) { return n.ProgressionCheck(); };
    hooks.GetPlayerProgressionState = [](NakamaManager& n) { return ReadState(n.weak_from_this()); };
    hooks.IsThereAnyUnClaimedProgressionReward = [](NakamaManager& n) {
        return n.IsThereAnyUnClaimedProgressionReward();
    };
}
