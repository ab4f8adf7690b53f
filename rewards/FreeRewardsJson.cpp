/*
 * Turns three server texts into typed results. Each reader hands ReadServerJson a lambda that
 * parses the text into a JSON object and fills a fresh value; a ServerJsonError thrown on the way
 * takes the place of that value, so callers test the result before using it. Gift codes and the
 * tutorial table share one reward-list reader, while the daily claim reads plain coin and gem
 * counts.
 */
#include "rewards/FreeRewardsJson.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

std::vector<VirtualCurrency> ReadRewardList(const json& list) {
    std::vector<VirtualCurrency> rewards;
    rewards.reserve(list.size());
    for (const auto& item : list) {
        // One bad entry fails the whole list, so a caller gets the complete list or an error, not
        // the rewards read before it.
        if (!item.is_object()) throw ServerJsonError("a reward is not a JSON object");
        rewards.push_back(item.get<VirtualCurrency>());
    }
    return rewards;
}

}  // namespace

NakamaResult<DailyCoinClaim> ReadDailyCoinClaim(std::string_view message) {
    return ReadServerJson<DailyCoinClaim>("ClaimDailyReward", [message] {
        const json reply = ServerJson::ParseObject(message, "the daily reward's message");
        DailyCoinClaim claim;
        // A reply without a reward is still a valid claim: coins and gems keep their defaults and
        // the duration is read all the same.
        if (!ServerJson::IsAbsent(reply, "reward")) {
            const json& reward = reply.at("reward");
            if (!reward.is_object()) throw ServerJsonError("\"reward\" is not a JSON object");
            claim.coins = ServerJson::ReadInt32(reward, "coins", -1);
            claim.gems = ServerJson::ReadInt32(reward, "gems", -1);
        }
        claim.durationSeconds = ServerJson::ReadInt64(reply, "duration_seconds", DailyCoinClaim::kDefaultDurationSeconds);
        return claim;
    });
}

NakamaResult<GiftCodeRedemption> ReadGiftCodeReply(std::string_view payload) {
    return ReadServerJson<GiftCodeRedemption>("RedeemGiftCode", [payload] {
        const json reply = ServerJson::ParseObject(payload, "the gift code's reply");
        GiftCodeRedemption result;
        if (!ServerJson::ReadBool(reply, "status", false)) {
            // A refused code is an ordinary result, not an error: success stays false and the
            // server's code, or 404, tells why.
            result.status = ServerJson::ReadInt32(reply, "code", 404);
            return result;
        }
        const auto found = reply.find("message");
        if (found == reply.end()) throw ServerJsonError("a redeemed code's reply has no \"message\"");
        json list = *found;
        if (list.is_string()) {
            // With exceptions off, malformed text parses to a discarded value, which the next line
            // turns into an error of this reader's own. The text "null" parses to a JSON null and
            // meets the null check below.
            list = json::parse(list.get<std::string>(), nullptr, false);
            if (list.is_discarded()) throw ServerJsonError("the reward list is no JSON");
        }
        result.status = 200;
        if (list.is_null()) return result;
        if (!list.is_array()) throw ServerJsonError("the reward list is not a JSON list");
        result.rewards = ReadRewardList(list);
        // Set only once the list has been read; an empty list, "[]", still counts as redeemed.
        result.success = true;
        return result;
    });
}

NakamaResult<VideoTutorialRewardData> ReadVideoTutorialRewardData(std::string_view text) {
    return ReadServerJson<VideoTutorialRewardData>("VideoTutorialRewardData", [text] {
        const json table = ServerJson::ParseObject(text, "the tutorial-video reward table");
        VideoTutorialRewardData data;
        if (!ServerJson::IsAbsent(table, "rewards")) {
            const json& list = table.at("rewards");
            if (!list.is_array()) throw ServerJsonError("\"rewards\" is not a list");
            data.Rewards = ReadRewardList(list);
        }
        return data;
    });
}
