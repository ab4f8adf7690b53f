// The lucky wheel's section of the game-server facade: the configuration, the spin, and whether
// the free spin is due by the server's clock.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "framework/core/GlobalLogger.h"
#include "luckywheel/LuckyWheelJson.h"
#include "sdk/nakama/NakamaError.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

Task<std::string> NakamaManager::GetLuckyWheelConfigJson() {
    return CallRpcPayload(BackendRPCId::RPCIdGetLuckyWheelConfig, std::nullopt);
}

// Takes a weak reference before the first wait and touches the manager afterwards only through it,
// so a manager destroyed during the request is not written to. A reply that does not read is
// logged and thrown on as a decode error, and the configuration stored earlier stays in place.
Task<void> NakamaManager::GetLuckyWheelConfig() {
    auto weak = weak_from_this();
    auto fetching = GetLuckyWheelConfigJson();
    const std::string text = co_await std::move(fetching);
    auto wheels = std::make_shared<LuckyWheels>();
    try {
        *wheels = LuckyWheelJson::ReadLuckyWheels(text);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(BackendRPCId::RPCIdGetLuckyWheelConfig + ": " + e.what());
        throw NakamaException(NakamaError::Decode(BackendRPCId::RPCIdGetLuckyWheelConfig + ": " + e.what()));
    }
    // A missing common wheel is not an error for the caller: the configuration is stored all the
    // same, so its readers have to test Common themselves.
    if (wheels->Common) {
        LuckyWheelJson::SortByIndex(*wheels->Common);
    } else {
        GlobalLogger::LogError("GetLuckyWheelConfig: the configuration has no common wheel");
    }
    // Swaps the pointer and leaves the old object alone, so a screen that copied the earlier
    // pointer keeps a whole configuration.
    if (auto self = weak.lock()) self->luckyWheels = std::move(wheels);
}

// Only the reading of the reply is turned into a decode error; what the call itself throws passes
// through unchanged.
Task<StatusTriple> NakamaManager::LuckyWheelSpin() {
    auto asking = CallRpcPayload(BackendRPCId::RPCIdLuckyWheelSpin, std::nullopt);
    const std::string text = co_await std::move(asking);
    try {
        auto result = LuckyWheelJson::ReadSpinReply(text);
        GlobalLogger::Log("LuckyWheelSpin response : " + nlohmann::ordered_json::parse(text).dump());
        co_return result;
    } catch (const std::exception& e) {
        GlobalLogger::LogError(BackendRPCId::RPCIdLuckyWheelSpin + ": " + e.what());
        throw NakamaException(NakamaError::Decode(BackendRPCId::RPCIdLuckyWheelSpin + ": " + e.what()));
    }
}

std::optional<int64_t> NakamaManager::LuckyWheelDurationSeconds() const {
    if (!luckyWheels || !luckyWheels->Common) return std::nullopt;
    return luckyWheels->Common->DurationSeconds;
}

Task<bool> NakamaManager::IsFreeLuckyWheelEligible() {
    auto weak = weak_from_this();
    auto reading = GetFreeLuckyWheelLastClaimedTime();
    const int64_t claimed = co_await std::move(reading);
    // Zero stands for no claim yet: the spin is free without asking for the server's time, and the
    // stored claim time is left as it was.
    if (claimed == 0) co_return true;
    auto self = weak.lock();
    if (!self) co_return false;
    const auto duration = self->LuckyWheelDurationSeconds();
    if (!duration) {
        GlobalLogger::LogError("GetFreeLuckyWheelEligible luckyWheels.Common.DurationSeconds is null");
        co_return false;
    }
    self.reset();
    auto timing = GetServerTime();
    const auto serverTime = co_await std::move(timing);
    self = weak.lock();
    if (!self) co_return false;
    self->freeLuckyWheelLastClaimedTime = DateTime::FromUnixSeconds(claimed).ToLocalTime();
    // Strictly later: with a claim at 1000 and a duration of 3600, the spin is still not free at
    // 4600 exactly.
    co_return serverTime.second.instant > self->freeLuckyWheelLastClaimedTime.instant + std::chrono::seconds(*duration);
}

std::optional<std::chrono::seconds> NakamaManager::GetFreeRemainingTime() const {
    const auto duration = LuckyWheelDurationSeconds();
    if (!duration) return std::nullopt;
    // Works from the server time already held and asks for nothing. Rounding up makes 0.2 s left
    // count as 1, so a countdown does not end early; past the due time the result can be zero or
    // negative.
    return std::chrono::ceil<std::chrono::seconds>(
        (freeLuckyWheelLastClaimedTime.instant + std::chrono::seconds(*duration)) - ServerTime.second.instant);
}
