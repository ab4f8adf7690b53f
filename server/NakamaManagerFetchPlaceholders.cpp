// The placeholders of the bulk fetch's later steps: each asks the server for what its step
// reads and keeps nothing, so that until a section's own operation is installed the login still
// calls the server in its order and stops where the server fails.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sdk/nakama/NakamaClient.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"

namespace {

using Hooks = NakamaManager::FetchHooks;

Task<void> CallOnly(std::shared_ptr<NakamaManager> nakama, std::string id) {
    auto calling = nakama->CallRpc(std::move(id), std::nullopt);
    nakama.reset();
    (void)co_await std::move(calling);
}

Hooks::Step Procedure(const std::string& id) {
    return [id](NakamaManager& nakama) { return CallOnly(nakama.shared_from_this(), id); };
}

Hooks::StatusStep StatusProcedure(const std::string& id) {
    return [id](NakamaManager& nakama) { return nakama.CallRpcStatus(id, std::nullopt, StatusMessages::Action()); };
}

Task<bool> StatusFlag(std::shared_ptr<NakamaManager> nakama, std::string id) {
    auto calling = nakama->CallRpc(std::move(id), std::nullopt);
    nakama.reset();
    const auto reply = co_await std::move(calling);
    const auto status = reply.find("status");
    co_return status != reply.end() && status->is_boolean() && status->get<bool>();
}

Task<void> ReadStorage(std::shared_ptr<NakamaManager> nakama, std::string collection, std::string key) {
    auto reading = nakama->ReadUserStorageObjects(std::move(collection), std::move(key));
    nakama.reset();
    (void)co_await std::move(reading);
}

}  // namespace

NakamaManager::FetchHooks NakamaManager::FetchHooks::Placeholders() {
    using Id = BackendRPCId;
    FetchHooks hooks;
    hooks.GetADConfig = Procedure(Id::RPCIdGetADConfig);
    hooks.GetArenaTypeItems = Procedure(Id::RPCIdGetArenaDataConfig);
    hooks.GetLevelXP = Procedure(Id::RPCIdLevelXPItems);
    hooks.GetInventoryItems = Procedure(Id::RPCIdListInventoryItems);
    hooks.GetGroupConfig = Procedure(Id::RPCIdGetGroupConfig);
    hooks.GetReferralRewardsConfigListItems = Procedure(Id::RPCIdReferralRewardsConfigListItems);
    hooks.ReferralCheckInvitedPlayers = StatusProcedure(Id::RPCIdReferralCheckInvitedPlayers);
    hooks.ReferralCheckProgressionReward = StatusProcedure(Id::RPCIdReferralCheckProgressionReward);
    hooks.GetAllNotificationsByCode = [](NakamaManager& nakama, int32_t code, int32_t pageSize) {
        return nakama.GetAllNotificationsByCode(code, pageSize);
    };
    hooks.GetLuckyWheelConfig = Procedure(Id::RPCIdGetLuckyWheelConfig);
    hooks.GetDailyLoginRewardConfig = Procedure(Id::RPCIdGetDailyLoginRewardConfig);
    hooks.GetVideoTutorialRewardConfig = Procedure(Id::RPCIdGetVideoTutorialRewardConfig);
    hooks.GetProgressionConfig = Procedure(Id::RPCIdGetProgressionConfig);
    hooks.ProgressionCheck = [](NakamaManager& nakama) {
        return StatusFlag(nakama.shared_from_this(), BackendRPCId::RPCIdProgressionCheck);
    };
    hooks.GetPlayerProgressionState = [](NakamaManager& nakama) {
        return ReadStorage(nakama.shared_from_this(), StorageObjectCollectionName::KRewards,
                           StorageObjectCollectionKeyName::KProgression);
    };
    hooks.IsThereAnyUnClaimedProgressionReward = [](NakamaManager&) {
        return std::pair<bool, std::optional<std::string>>{false, std::nullopt};
    };
    hooks.GetEmailVerificationDataConfig = Procedure(Id::RPCIdGetEmailVerificationDataConfig);
    hooks.GetMmrDataConfig = Procedure(Id::RPCIdGetMMRData);
    hooks.GetDeveloperAnnouncementData = Procedure(Id::RPCIdGetDeveloperAnnouncementData);
    hooks.GetCashRewardQuestsConfig = Procedure(Id::RPCIdGetCashRewardQuestsConfig);
    hooks.GetCashRewardChestConfig = Procedure(Id::RPCIdGetCashRewardChestConfig);
    hooks.GetPhoneNumberRequests = Procedure(Id::RpcIdGetPhoneNumberRequests);
    // Presence and direct chat are the friends' section's, and the rejoin of a stored match the
    // match section's, installed by the composition root; without them nothing is done.
    return hooks;
}
