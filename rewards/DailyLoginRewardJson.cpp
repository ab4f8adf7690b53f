/*
 * Turns server JSON text into the reward table and the state records. The helpers throw
 * ServerJsonError on a bad shape, and ReadServerJson, which runs each reader, gives the caller a
 * NakamaResult instead, so one bad entry costs the whole table. Parsing goes through ordered_json
 * because a plain nlohmann json object sorts its keys, which would lose the milestone order.
 */
#include "rewards/DailyLoginRewardJson.h"

#include <charconv>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

std::vector<VirtualCurrency> ReadRewards(const json& list, std::string_view what) {
    // Null counts as no rewards; any other value that is not an array is an error.
    if (list.is_null()) return {};
    if (!list.is_array()) throw ServerJsonError(std::string(what) + " is not a list");
    std::vector<VirtualCurrency> rewards;
    rewards.reserve(list.size());
    for (const auto& item : list) rewards.push_back(item.get<VirtualCurrency>());
    return rewards;
}

// A day or milestone written as an object key: decimal digits only, within int32.
int32_t ReadKey(const std::string& key) {
    int32_t value = 0;
    const char* end = key.data() + key.size();
    auto [stop, error] = std::from_chars(key.data(), end, value);
    // The whole key must be used up: "7" gives 7, while "7a" stops early, "+7" does not parse and
    // "99999999999" is out of range.
    if (key.empty() || error != std::errc() || stop != end) throw ServerJsonError("\"" + key + "\" is not a day number");
    return value;
}

// The object's entries in the server's order.
std::vector<std::pair<int32_t, std::vector<VirtualCurrency>>> ReadTrack(const json& table, const char* key) {
    std::vector<std::pair<int32_t, std::vector<VirtualCurrency>>> track;
    if (ServerJson::IsAbsent(table, key)) return track;
    const json& object = table.at(key);
    if (!object.is_object()) throw ServerJsonError(std::string("\"") + key + "\" is not a JSON object");
    // The key goes along as the name for the error message, so a bad list can be traced to its day
    // or milestone.
    for (const auto& [name, rewards] : object.items()) track.emplace_back(ReadKey(name), ReadRewards(rewards, name));
    return track;
}

}  // namespace

NakamaResult<DailyLoginRewardData> ReadDailyLoginRewardData(std::string_view text) {
    return ReadServerJson<DailyLoginRewardData>("DailyLoginRewardData", [text] {
        const json table = ServerJson::ParseObject(text, "the daily login reward table");
        DailyLoginRewardData data;
        for (auto& [day, rewards] : ReadTrack(table, "daily_login_streak_rewards")) {
            // A later key with the same number wins: "07" after "7" replaces the rewards of day 7.
            // The milestone list below would keep both.
            data.DailyLoginStreakRewards[day] = std::move(rewards);
        }
        data.DailyLoginMilestoneRewards = ReadTrack(table, "daily_login_milestone_rewards");
        if (!ServerJson::IsAbsent(table, "welcome_back_rewards")) {
            data.WelcomeBackRewards = ReadRewards(table.at("welcome_back_rewards"), "\"welcome_back_rewards\"");
        }
        return data;
    });
}

NakamaResult<DailyLoginRewardRecords> ReadDailyLoginRewardRecords(std::string_view text) {
    return ReadServerJson<DailyLoginRewardRecords>("DailyLoginRewardRecords", [text] {
        const json content = ServerJson::ParseObject(text, "the daily login records");
        DailyLoginRewardRecords records;
        records.TotalDaysActive = ServerJson::ReadInt64(content, "total_days_active", 0);
        records.LoginStreakRewardTrack = ServerJson::ReadInt32(content, "login_streak_reward_track", 0);
        records.DaysActiveRewardTrack = ServerJson::ReadInt32(content, "days_active_reward_track", 0);
        records.EligibleLoginStreak = ServerJson::ReadBool(content, "eligible_login_streak", false);
        records.EligibleDaysActive = ServerJson::ReadBool(content, "eligible_days_active", false);
        records.CalculationUnixDate = ServerJson::ReadInt64(content, "calculation_unix_date", 0);
        // An absent key reads as false without an error, so this spelling must stay exactly as the
        // server sends it.
        records.EligibleWelcomeBackReward = ServerJson::ReadBool(content, "eligable_wellcome_back_reward", false);
        return records;
    });
}
