// JSON of the progression records: a chest of the configuration and the player's record.
#include <charconv>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "progression/PlayerProgressionState.h"
#include "progression/ProgressionRewardData.h"
#include "server/ServerJson.h"

using json = nlohmann::ordered_json;

void to_json(json& out, const ProgressionRewardData& data) {
    out = json{{"name", data.Name}, {"level", data.Level}, {"rewards", data.Rewards}};
}

// Missing members take their defaults, while a value that is not an object, or rewards that are
// not a list, throws.
void from_json(const json& in, ProgressionRewardData& data) {
    if (!in.is_object()) throw ServerJsonError("a progression reward is not a JSON object");
    data.Name = ServerJson::ReadString(in, "name", "");
    data.Level = ServerJson::ReadInt32(in, "level", 0);
    // Cleared before the early return, so an object that is read into again does not keep its
    // former rewards.
    data.Rewards.clear();
    if (ServerJson::IsAbsent(in, "rewards")) return;
    const json& rewards = in.at("rewards");
    if (!rewards.is_array()) throw ServerJsonError("a progression reward's \"rewards\" is not a list");
    for (const auto& reward : rewards) data.Rewards.push_back(reward.get<VirtualCurrency>());
}

void to_json(json& out, const PlayerProgressionRewardItem& item) {
    out = json{{"reward_name", item.RewardName},
               {"is_claimed", item.IsClaimed},
               {"claimed_date_unix_time", item.ClaimedDateUnixTime}};
}

// A missing claim flag reads as not claimed, which makes the chest count as still open in
// GetFirstUnclaimedLevel.
void from_json(const json& in, PlayerProgressionRewardItem& item) {
    if (!in.is_object()) throw ServerJsonError("a progression item is not a JSON object");
    item.RewardName = ServerJson::ReadString(in, "reward_name", "");
    item.IsClaimed = ServerJson::ReadBool(in, "is_claimed", false);
    item.ClaimedDateUnixTime = ServerJson::ReadInt64(in, "claimed_date_unix_time", 0);
}

void to_json(json& out, const PlayerProgressionState& state) {
    // Null stands for a record without an item dictionary; a dictionary that is present but empty
    // is written as {} instead.
    json items = nullptr;
    if (state.PlayerProgressionRewardItems) {
        items = json::object();
        for (const auto& [name, item] : *state.PlayerProgressionRewardItems) items[name] = item;
    }
    out = json{{"player_progression_reward_items", items}, {"last_checked_level", state.LastCheckedLevel}};
}

void from_json(const json& in, PlayerProgressionState& state) {
    if (!in.is_object()) throw ServerJsonError("the progression record is not a JSON object");
    state.LastCheckedLevel = ServerJson::ReadInt32(in, "last_checked_level", 0);
    state.PlayerProgressionRewardItems.reset();
    if (ServerJson::IsAbsent(in, "player_progression_reward_items")) return;
    const json& items = in.at("player_progression_reward_items");
    if (!items.is_object()) throw ServerJsonError("the progression record's items are not a JSON object");
    // Items are gathered in a local dictionary and moved in at the end. If one of them throws, the
    // state is left with no items rather than some of them, though its last checked level has
    // already been replaced.
    OrderedDictionary<std::string, PlayerProgressionRewardItem> read;
    for (const auto& [name, item] : items.items()) read.Set(name, item.get<PlayerProgressionRewardItem>());
    state.PlayerProgressionRewardItems = std::move(read);
}

// Reads the number after the last underscore: "progression_12" gives 12 and "a_b_7" gives 7.
// "chest", "progression_" and "progression_7x" give nothing.
std::optional<int32_t> ProgressionRewardLevel(const std::string& rewardName) {
    const auto underscore = rewardName.rfind('_');
    if (underscore == std::string::npos) return std::nullopt;
    const char* first = rewardName.data() + underscore + 1;
    const char* last = rewardName.data() + rewardName.size();
    int32_t level = 0;
    const auto [end, error] = std::from_chars(first, last, level);
    // The whole tail must be a number that fits 32 bits: 3000000000 is refused as out of range, as
    // is a leading plus or space. A minus sign is accepted, so callers can receive a negative
    // level.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return level;
}
