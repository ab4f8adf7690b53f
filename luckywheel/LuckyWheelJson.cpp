/*
 * Turns the server's wheel configuration, prizes and spin replies into the game's records, and
 * writes wheels and segments back as JSON. ReadLuckyWheels passes each wheel to ReadWheel, which
 * reads its segments with ReadRewardData, the reader a spin's prize also goes through. Missing
 * members become empty or default values, while a wheel or segment of the wrong shape throws.
 * Segments stay in the order they were read until SortByIndex rearranges them.
 */
#include "luckywheel/LuckyWheelJson.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// Lets a caller test for a member and read it in one condition. The pointer leads into object, so
// it must not outlive it.
const json* Member(const json& object, std::string_view key) {
    if (ServerJson::IsAbsent(object, key)) return nullptr;
    return &object.at(std::string(key));
}

LuckyWheel ReadWheel(const json& object, std::string_view what) {
    if (!object.is_object()) throw ServerJsonError(std::string(what) + " is not a JSON object");
    LuckyWheel wheel;
    if (const json* items = Member(object, "luckywheel_reward_items")) {
        if (!items->is_object()) throw ServerJsonError("\"luckywheel_reward_items\" is not a JSON object");
        for (const auto& [name, item] : items->items()) {
            // The key is the JSON member's name, not the segment's own "name", and nothing
            // compares the two. One bad segment throws and so rejects the whole configuration.
            wheel.LuckyWheelRewardDats.Set(name, LuckyWheelJson::ReadRewardData(item));
        }
    }
    if (!ServerJson::IsAbsent(object, "duration_seconds")) {
        wheel.DurationSeconds = ServerJson::ToInt64(object.at("duration_seconds"), "duration_seconds");
    }
    if (const json* cost = Member(object, "cost")) {
        if (!cost->is_object()) throw ServerJsonError("\"cost\" is not a JSON object");
        wheel.Cost = cost->get<VirtualCurrency>();
    }
    if (!ServerJson::IsAbsent(object, "price")) wheel.Price = ServerJson::ToInt32(object.at("price"), "price");
    // Unlike the optional fields above, a missing list cannot be told from an empty one
    // afterwards.
    wheel.PredefinedOnboardingLuckyWheelReward =
        ServerJson::ReadStringList(object, "predefined_onboarding_lucky_wheel_reward").value_or(std::vector<std::string>{});
    return wheel;
}

// The text of "message": a string as it is, any other value as its JSON, "{}" when missing.
std::string MessageText(const json& reply) {
    if (ServerJson::IsAbsent(reply, "message")) return "{}";
    const json& message = reply.at("message");
    // dump would put quotes and escapes around a string, so text is taken out directly; a message
    // of 5 becomes "5".
    return message.is_string() ? message.get<std::string>() : message.dump();
}

// Optional fields without a value are left out, while the segments and the onboarding list are
// written even when empty.
json WheelJson(const LuckyWheel& wheel) {
    json out = json::object();
    out["luckywheel_reward_items"] = LuckyWheelJson::ToJson(wheel.LuckyWheelRewardDats);
    if (wheel.DurationSeconds) out["duration_seconds"] = *wheel.DurationSeconds;
    if (wheel.Cost) out["cost"] = *wheel.Cost;
    if (wheel.Price) out["price"] = *wheel.Price;
    out["predefined_onboarding_lucky_wheel_reward"] = wheel.PredefinedOnboardingLuckyWheelReward;
    return out;
}

}  // namespace

namespace LuckyWheelJson {

LuckyWheels ReadLuckyWheels(std::string_view text) {
    const json reply = ServerJson::ParseObject(text, "lucky wheel configuration");
    LuckyWheels wheels;
    if (const json* common = Member(reply, "common_lw")) wheels.Common = ReadWheel(*common, "\"common_lw\"");
    if (const json* premium = Member(reply, "premium_lw")) wheels.Premium = ReadWheel(*premium, "\"premium_lw\"");
    return wheels;
}

LuckyWheelRewardData ReadRewardData(const json& object) {
    if (!object.is_object()) throw ServerJsonError("a lucky wheel segment is not a JSON object");
    LuckyWheelRewardData data;
    data.Name = ServerJson::ReadString(object, "name", "");
    if (const json* rewards = Member(object, "rewards")) {
        if (!rewards->is_array()) throw ServerJsonError("\"rewards\" is not a list");
        for (const json& reward : *rewards) {
            if (!reward.is_object()) throw ServerJsonError("an entry of \"rewards\" is not a JSON object");
            data.Rewards.push_back(reward.get<VirtualCurrency>());
        }
    }
    if (const json* chance = Member(object, "chance")) {
        // Tested first because the JSON library would otherwise throw its own exception type,
        // which a caller catching ServerJsonError could miss.
        if (!chance->is_number()) throw ServerJsonError("\"chance\" is not a number");
        data.Chance = chance->get<double>();
    }
    data.Chest = ServerJson::ReadBool(object, "chest", false);
    data.Index = ServerJson::ReadInt32(object, "index", 0);
    return data;
}

LuckyWheelRewardData ReadRewardDataText(std::string_view text) {
    return ReadRewardData(ServerJson::ParseObject(text, "lucky wheel prize"));
}

StatusTriple ReadSpinReply(std::string_view text) {
    const json reply = ServerJson::ParseObject(text, "lucky wheel spin");
    const auto status = reply.find("status");
    // Only the boolean true is a success: a status of 1 or "true" is read as a refusal. A success
    // reports 200 whatever "code" says.
    if (status != reply.end() && status->is_boolean() && status->get<bool>()) return {true, 200, MessageText(reply)};
    int code = 404;
    // A code sent as text or with a decimal point, such as "500" or 500.0, is passed over and
    // leaves 404.
    if (const auto found = reply.find("code"); found != reply.end() && found->is_number_integer()) {
        try {
            code = ServerJson::ToInt32(*found, "code");
        } catch (const ServerJsonError&) {
            // A code beyond 32 bits names nothing the game knows: the refusal reads as 404.
        }
    }
    return {false, code, MessageText(reply)};
}

void SortByIndex(LuckyWheel& wheel) {
    // The entries are sorted in a copy, since the dictionary's order is that in which its keys
    // were set. Clearing it and setting them again makes the sorted order its own: indexes 2, 0, 1
    // come back as 0, 1, 2.
    std::vector<std::pair<std::string, LuckyWheelRewardData>> entries(wheel.LuckyWheelRewardDats.begin(),
                                                                      wheel.LuckyWheelRewardDats.end());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second.Index < b.second.Index; });
    wheel.LuckyWheelRewardDats.Clear();
    for (auto& [name, data] : entries) wheel.LuckyWheelRewardDats.Set(name, std::move(data));
}

json ToJson(const LuckyWheelRewardData& data) {
    // Each inner pair starts with a string, which makes the library build an object here and not
    // an array.
    return json{{"name", data.Name}, {"rewards", data.Rewards}, {"chance", data.Chance}, {"chest", data.Chest},
                {"index", data.Index}};
}

json ToJson(const OrderedDictionary<std::string, LuckyWheelRewardData>& segments) {
    json out = json::object();
    for (const auto& [name, data] : segments) out[name] = ToJson(data);
    return out;
}

json ToJson(const LuckyWheels& wheels) {
    json out = json::object();
    // A missing wheel keeps its key with null, unlike the optional fields inside a wheel.
    out["common_lw"] = wheels.Common ? WheelJson(*wheels.Common) : json(nullptr);
    out["premium_lw"] = wheels.Premium ? WheelJson(*wheels.Premium) : json(nullptr);
    return out;
}

}  // namespace LuckyWheelJson
