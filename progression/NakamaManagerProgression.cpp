// NakamaManager's progression section: the chests' configuration, the server's check of the
// player's level, the claim, and the player's record read from storage and sorted by level.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// The reward that IsThereAnyUnClaimedProgressionReward passes over, claimed or not.
constexpr const char* kFirstReward = "progression_1";

// One entry that cannot be converted refuses the whole configuration. The result is a std::map, so
// it is ordered by name as text and not by level: "progression_10" comes before "progression_2".
std::map<std::string, ProgressionRewardData> ReadProgressionConfig(const std::string& text) {
    const json reply = ServerJson::ParseObject(text, "progression configuration");
    std::map<std::string, ProgressionRewardData> rewards;
    for (const auto& [name, data] : reply.items()) rewards[name] = data.get<ProgressionRewardData>();
    return rewards;
}

}  // namespace

Task<std::string> NakamaManager::GetProgressionConfigJson() {
    // Copied before the test and the wait, so that the socket used for the call stays alive even
    // if the manager's member changes meanwhile.
    std::shared_ptr<NakamaSocket> calling = socket;
    if (!calling) throw NakamaException(NakamaError::Disconnected("no socket"));
    auto sending = calling->Rpc(BackendRPCId::RPCIdGetProgressionConfig);
    auto reply = co_await std::move(sending);
    co_return std::move(reply).ValueOrThrow().payload;
}

// The configuration is converted in full before it is stored; a failure throws and leaves the
// dictionary held as it was. The weak reference is taken before the wait because the manager may
// be gone when the reply arrives.
Task<void> NakamaManager::GetProgressionConfig() {
    std::weak_ptr<NakamaManager> self = weak_from_this();
    auto reading = GetProgressionConfigJson();
    const std::string text = co_await std::move(reading);
    auto rewards = ReadServerJson<std::map<std::string, ProgressionRewardData>>(
        "GetProgressionConfig", [&] { return ReadProgressionConfig(text); });
    auto value = std::move(rewards).ValueOrThrow();
    if (auto alive = self.lock()) alive->progressionRewardDataDictionary = std::move(value);
}

Task<bool> NakamaManager::ProgressionCheck() {
    auto calling = CallRpc(BackendRPCId::RPCIdProgressionCheck, std::nullopt);
    const json reply = co_await std::move(calling);
    GlobalLogger::Log("ProgressionCheck response : " + reply.dump());
    const auto status = reply.find("status");
    // A missing or null status counts as "no". A status of another type than bool is a decoding
    // error instead, so a changed reply is not mistaken for a refusal.
    if (status == reply.end() || status->is_null()) co_return false;
    if (!status->is_boolean()) throw NakamaException(NakamaError::Decode("progression_check: \"status\" is no bool"));
    co_return status->get<bool>();
}

Task<StatusTriple> NakamaManager::ProgressionClaimReward(std::string name) {
    // The nested braces make an object with one member, such as {"progression": "progression_3"},
    // and not an array.
    json payload{{"progression", std::move(name)}};
    return CallRpcStatus(BackendRPCId::RPCIdProgressionClaimReward, std::move(payload),
                         StatusMessages::ProgressionClaim());
}

// Rebuilds the dictionary in ascending level order, compared as numbers: levels 10, 2 and 1 become
// 1, 2 and 10. The state is taken by value, so a throw leaves the caller's stored record
// untouched. IsThereAnyUnClaimedProgressionReward relies on this order to name the lowest level
// first.
PlayerProgressionState NakamaManager::SortProgressionItems(PlayerProgressionState state) {
    if (!state.PlayerProgressionRewardItems) throw std::runtime_error("the progression record has no items");
    using Entry = std::pair<std::string, PlayerProgressionRewardItem>;
    std::vector<std::pair<int32_t, Entry>> keyed;
    for (auto& entry : *state.PlayerProgressionRewardItems) {
        const auto level = ProgressionRewardLevel(entry.second.RewardName);
        if (!level) throw std::runtime_error("the progression item \"" + entry.first + "\" names no level");
        // The level is worked out once per item and kept beside it for the sort. The items are
        // moved out, so the dictionary in state is not usable again until the sorted one replaces
        // it.
        keyed.emplace_back(*level, std::move(entry));
    }
    // Stable, so that items of the same level keep the order in which the record lists them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    OrderedDictionary<std::string, PlayerProgressionRewardItem> sorted;
    for (auto& [level, entry] : keyed) sorted.Set(entry.first, std::move(entry.second));
    state.PlayerProgressionRewardItems = std::move(sorted);
    return state;
}

Task<std::optional<PlayerProgressionState>> NakamaManager::GetPlayerProgressionState() {
    GlobalLogger::Log("GetPlayerProgressionState called");
    std::weak_ptr<NakamaManager> self = weak_from_this();
    auto reading = ReadUserStorageObjects(StorageObjectCollectionName::KRewards, StorageObjectCollectionKeyName::KProgression);
    const std::vector<StorageObject> objects = co_await std::move(reading);
    // A player without a record gets nullopt, and the state held by the manager is not cleared.
    // When there are objects, the first one is read.
    if (objects.empty()) {
        GlobalLogger::Log("GetPlayerProgressionState empty");
        co_return std::nullopt;
    }
    GlobalLogger::Log("GetPlayerProgressionState " + objects.front().value);
    auto read = ReadServerJson<PlayerProgressionState>("GetPlayerProgressionState", [&] {
        return ServerJson::ParseObject(objects.front().value, "progression record").get<PlayerProgressionState>();
    });
    // The whole record is read and sorted before it replaces the one held: a record that fails
    // either step leaves the previous one as it was.
    PlayerProgressionState state = SortProgressionItems(std::move(read).ValueOrThrow());
    // Copied, because the same state is also returned; the caller gets it even when the manager is
    // gone.
    if (auto alive = self.lock()) alive->playerProgressionState = state;
    co_return state;
}

// Returns the key of the first unclaimed item in the stored order. With "progression_1" unclaimed,
// "progression_2" claimed and "progression_3" unclaimed, the result is true with "progression_3".
std::pair<bool, std::optional<std::string>> NakamaManager::IsThereAnyUnClaimedProgressionReward() const {
    // Before a record has been read there is nothing to report, so the answer is false and not an
    // error.
    if (!playerProgressionState || !playerProgressionState->PlayerProgressionRewardItems) return {false, std::nullopt};
    for (const auto& [name, item] : *playerProgressionState->PlayerProgressionRewardItems) {
        if (name == kFirstReward) continue;
        if (!item.IsClaimed) return {true, name};
    }
    return {false, std::nullopt};
}
