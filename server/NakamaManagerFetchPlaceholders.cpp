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

// Every notification of the player, a page at a time, keeping those with the code.
Task<std::vector<Notification>> NotificationsByCode(std::shared_ptr<NakamaManager> nakama, int32_t code,
                                                    int32_t pageSize) {
    std::shared_ptr<NakamaClient> client = nakama->client;
    if (!client || !nakama->session) throw NakamaException(NakamaError::Transport("not logged in"));
    const NakamaSession session = *nakama->session;
    nakama.reset();
    // A bound on the pages: a server that keeps giving new cursors does not hold the login.
    constexpr int kMaxPages = 100;
    std::vector<Notification> found;
    std::string cursor;
    for (int page = 0; page < kMaxPages; ++page) {
        auto listing = client->ListNotifications(session, pageSize, cursor);
        NotificationList list = (co_await std::move(listing)).ValueOrThrow();
        for (auto& notification : list.notifications) {
            if (notification.code == code) found.push_back(std::move(notification));
        }
        if (list.notifications.size() < static_cast<size_t>(pageSize) || list.cacheableCursor.empty() ||
            list.cacheableCursor == cursor) {
            break;
        }
        cursor = std::move(list.cacheableCursor);
    }
    co_return found;
}

Task<void> Nothing() { co_return; }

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
        return NotificationsByCode(nakama.shared_from_this(), code, pageSize);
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
    // Presence and chat come with the friends' section. The rejoin of a stored match is the
    // match section's, installed by the composition root; without it nothing is rejoined.
    hooks.FollowAllFriends = [](NakamaManager&) { return Nothing(); };
    hooks.JoinDirectChatAllMutualFriend = [](NakamaManager&) { return Nothing(); };
    return hooks;
}
