// The rewarded ads' section of the game-server facade: the ad configuration, and the free-gem
// reward's eligibility and claim.
#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaError.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// "reward"."<key>" as an int; -1 when "reward" or the key is missing or null.
int32_t RewardAmount(const json& reply, const char* key) {
    // Absent and wrongly typed are kept apart: no reward gives -1, while a "reward" that is a
    // string or a list throws and fails the whole configuration.
    if (ServerJson::IsAbsent(reply, "reward")) return -1;
    const json& reward = reply.at("reward");
    if (!reward.is_object()) throw ServerJsonError("\"reward\" is not a JSON object");
    return ServerJson::ReadInt32(reward, key, -1);
}

// A null result means "services" is missing or null; an empty list in the reply gives an empty
// object instead. One malformed entry throws, so a partly read list is never returned.
std::shared_ptr<AdDistributionDatas> ReadServices(const json& reply) {
    if (ServerJson::IsAbsent(reply, "services")) return nullptr;
    auto services = std::make_shared<AdDistributionDatas>();
    const json& list = reply.at("services");
    if (!list.is_array()) throw ServerJsonError("\"services\" is not a list");
    for (const json& item : list) {
        if (!item.is_object()) throw ServerJsonError("an entry of \"services\" is not a JSON object");
        auto entry = std::make_shared<AdDistributionData>();
        entry->service = ServerJson::ReadInt32(item, "service", 0);
        entry->Chance = ServerJson::ReadInt32(item, "Chance", 0);
        entry->fallbackChance = ServerJson::ReadInt32(item, "fallback_chance", 0);
        services->data.push_back(std::move(entry));
    }
    return services;
}

}  // namespace

Task<std::string> NakamaManager::GetADConfigJson() { return CallRpcPayload(BackendRPCId::RPCIdGetADConfig, std::nullopt); }

// Throws on a malformed reply and leaves handling that to the caller. Absent amounts and an absent
// duration come back as -1.
ADConfigData NakamaManager::ProcessADConfigDataJson(const std::string& text) {
    const json reply = ServerJson::ParseObject(text, BackendRPCId::RPCIdGetADConfig);
    const int32_t coins = RewardAmount(reply, "coins");
    const int32_t gems = RewardAmount(reply, "gems");
    const int32_t duration = ServerJson::ReadInt32(reply, "duration_seconds", -1);
    auto services = ReadServices(reply);
    std::optional<VirtualCurrency> reward;
    if (coins > 0) reward = VirtualCurrency(CurrencyType::Coin, coins);
    // Runs after the coin test on purpose of order: with coins 50 and gems 5 the reward ends as 5
    // gems. If neither amount is above zero it stays empty.
    if (gems > 0) reward = VirtualCurrency(CurrencyType::Gem, gems);
    return ADConfigData(std::move(reward), duration, std::move(services));
}

Task<void> NakamaManager::GetADConfig() {
    // Taken before the await, because the facade may be destroyed while the reply is on its way;
    // the result is then dropped at the end.
    auto weak = weak_from_this();
    auto fetching = GetADConfigJson();
    const std::string text = co_await std::move(fetching);
    ADConfigData config;
    try {
        config = ProcessADConfigDataJson(text);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(BackendRPCId::RPCIdGetADConfig + ": " + e.what());
        // Parse failures of any kind are rethrown as one Decode error, and the previously stored
        // configuration stays as it was.
        throw NakamaException(NakamaError::Decode(BackendRPCId::RPCIdGetADConfig + ": " + e.what()));
    }
    if (auto self = weak.lock()) self->adConfigData = std::move(config);
}

// Returns whether a free ad may be watched now and, if not, how many seconds remain.
Task<std::pair<bool, std::chrono::duration<double>>> NakamaManager::IsFreeADEligible() {
    using Seconds = std::chrono::duration<double>;
    if (!adConfigData) {
        GlobalLogger::LogWarning("IsFreeADEligible asked before the ad configuration has loaded: not eligible");
        co_return std::pair{false, Seconds(kUnconfiguredWaitSeconds)};
    }
    // Zero stands for no claim yet, so no wait applies and the server is not asked for its time.
    if (ADClaimedTimeUnix == 0) co_return std::pair{true, Seconds::zero()};
    // Worked out in milliseconds before the await, so nothing after it reads a member. Claimed at
    // 1000 s with a duration of 3600 s gives 4600000; at a server time of 4000000 the wait is 600
    // s.
    const int64_t expiryMs = (ADClaimedTimeUnix + adConfigData->duration) * 1000;
    auto asking = GetServerTime();
    const int64_t serverMs = (co_await std::move(asking)).first;
    // A server time of 0 falls back to the device's clock, which is in seconds and is scaled to
    // match.
    const int64_t nowMs = serverMs != 0 ? serverMs : DateTime::UtcNow().ToUnixSeconds() * 1000;
    if (nowMs > expiryMs) co_return std::pair{true, Seconds::zero()};
    co_return std::pair{false, Seconds(static_cast<double>(expiryMs - nowMs) / 1000.0)};
}

Task<StatusTriple> NakamaManager::ClaimADReward() {
    return CallRpcStatus(BackendRPCId::RPCIdADClaimReward, std::nullopt, StatusMessages::Action());
}
