// NakamaManager's section of the free daily coins, gift codes and the tutorial-video reward:
// one remote call each, the reward table's fetch and the eligibility read.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Task.h"
#include "framework/core/GlobalLogger.h"
#include "rewards/FreeRewardsJson.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"

// Sends no payload. On success the triple's message is itself JSON, which the caller passes to
// ReadDailyCoinClaim.
Task<StatusTriple> NakamaManager::ClaimDailyReward() {
    return CallRpcStatus(BackendRPCId::RPCIdClaimDailyReward, std::nullopt, StatusMessages::DailyCoinClaim());
}

// A refused code comes back as a normal result with success false; an unreadable reply throws, so
// callers must handle both.
Task<GiftCodeRedemption> NakamaManager::RedeemGiftCode(std::string code) {
    // The JSON writer encodes the code, quotes and backslashes included, exactly as typed.
    nlohmann::ordered_json payload{{"code", std::move(code)}};
    auto calling = CallRpcPayload(BackendRPCId::RPCIdRedeemGiftCode, std::move(payload));
    const std::string reply = co_await std::move(calling);
    co_return ReadGiftCodeReply(reply).ValueOrThrow();
}

Task<std::string> NakamaManager::GetVideoTutorialRewardConfigJson() {
    return CallRpcPayload(BackendRPCId::RPCIdGetVideoTutorialRewardConfig, std::nullopt);
}

// The new table replaces the held one only after it has been fetched and parsed. A failure in
// either throws first and leaves the earlier table in place.
Task<void> NakamaManager::GetVideoTutorialRewardConfig() {
    std::weak_ptr<NakamaManager> weak = weak_from_this();
    auto asking = GetVideoTutorialRewardConfigJson();
    const std::string text = co_await std::move(asking);
    auto table = std::make_shared<VideoTutorialRewardData>(ReadVideoTutorialRewardData(text).ValueOrThrow());
    // The manager may have gone during the wait, so it is reached through the weak pointer and the
    // table is dropped if nobody holds it.
    if (auto self = weak.lock()) self->videoTutorialRewardData = std::move(table);
}

// Takes the raw payload instead of using CallRpcStatus, so that the reply can be logged before it
// is read; a reply that can't be read is then already in the log.
Task<StatusTriple> NakamaManager::ClaimVideoTutorialReward() {
    auto calling = CallRpcPayload(BackendRPCId::RPCIdClaimVideoTutorialReward, std::nullopt);
    const std::string reply = co_await std::move(calling);
    GlobalLogger::Log("ClaimVideoTutorialReward " + reply);
    co_return ReadStatusTriple(reply, StatusMessages::TutorialVideoClaim(), BackendRPCId::RPCIdClaimVideoTutorialReward)
        .ValueOrThrow();
}

// Eligibility is the absence of a stored object under the reward's key: no objects gives true, one
// gives false. What the object holds is not looked at.
Task<bool> NakamaManager::IsVideoTutorialRewardEligible() {
    GlobalLogger::Log("IsVideoTutorialRewardEligible called");
    auto reading = ReadUserStorageObjects(StorageObjectCollectionName::KRewards,
                                          StorageObjectCollectionKeyName::KVideoTutorialReward);
    const std::vector<StorageObject> objects = co_await std::move(reading);
    co_return objects.empty();
}
