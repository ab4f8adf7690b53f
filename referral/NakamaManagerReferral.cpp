// NakamaManager's referral section: the configuration, the code entry, the two checks, the
// reads of the stored records and the claims.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "referral/ReferralJson.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// The claim payload's kind for every reward of this configuration.
constexpr const char* kReferralRewardType = "referral";

// Runs one parse under ReadServerJson and unwraps its result with ValueOrThrow, so a malformed
// answer leaves the calling coroutine as an exception. The context string is the calling method's
// name.
template <typename T>
T ReadOrThrow(const char* context, const std::function<T()>& read) {
    return ReadServerJson<T>(context, read).ValueOrThrow();
}

}  // namespace

Task<std::string> NakamaManager::GetReferralRewardsConfigListItemsJson() {
    return CallRpcPayload(BackendRPCId::RPCIdReferralRewardsConfigListItems, std::nullopt);
}

// Turns the payload, one JSON object keyed by reward name, into the map the claims look rewards up
// in. A wrong shape throws and loses the whole read, while an entry with an unusable name or type
// is only left out. For example, an entry with a known type and "reward": {"coins": 50, "gems": 0}
// becomes one record whose list holds a single Coin amount of 50.
std::map<std::string, ClaimableRewardData> NakamaManager::ProcessReferralRewardsConfigListItemsJson(
    const std::string& payloadJson) {
    const json config = ServerJson::ParseObject(payloadJson, "referral configuration");
    std::map<std::string, ClaimableRewardData> rewards;
    for (const auto& [name, entry] : config.items()) {
        if (!entry.is_object()) throw ServerJsonError("the referral reward \"" + name + "\" is not a JSON object");
        const std::string typeText = ServerJson::ReadString(entry, "type", "");
        int32_t coins = 0;
        int32_t gems = 0;
        // With no "reward" both amounts stay 0, and the entry is still kept with an empty list.
        if (!ServerJson::IsAbsent(entry, "reward")) {
            const json& reward = entry.at("reward");
            if (!reward.is_object()) throw ServerJsonError("the reward of \"" + name + "\" is not a JSON object");
            coins = ServerJson::ReadInt32(reward, "coins", 0);
            gems = ServerJson::ReadInt32(reward, "gems", 0);
        }
        const ClaimableRewardType type = ParseClaimableRewardType(typeText);
        // The skip comes after the shape checks, so an entry of an unknown type still makes the
        // whole read throw when its "reward" is not an object.
        if (name.empty() || typeText.empty() || type == ClaimableRewardType::Unknown) continue;
        std::vector<VirtualCurrency> list;
        // Coins go in before gems, and the order matters to readers of the first element:
        // Popup_EnterReferralCode reports only that one to analytics. With 100 coins and 5 gems
        // the list is Coin 100, Gem 5, and 100 coins are reported. Zero and negative amounts add
        // nothing.
        if (coins > 0) list.emplace_back(CurrencyType::Coin, coins);
        if (gems > 0) list.emplace_back(CurrencyType::Gem, gems);
        rewards[name] = ClaimableRewardData(name, type, std::move(list));
    }
    return rewards;
}

// Replaces the held configuration as a whole. The text is parsed into a local first, so a read
// that throws leaves the earlier configuration in place, and the weak pointer covers a manager
// destroyed while the answer was on its way.
Task<void> NakamaManager::GetReferralRewardsConfigListItems() {
    std::weak_ptr<NakamaManager> self = weak_from_this();
    auto calling = GetReferralRewardsConfigListItemsJson();
    const std::string text = co_await std::move(calling);
    auto config = ReadOrThrow<std::map<std::string, ClaimableRewardData>>(
        "GetReferralRewardsConfigListItems", [&] { return ProcessReferralRewardsConfigListItemsJson(text); });
    if (auto alive = self.lock()) alive->claimableRewardDataReferralDictionary = std::move(config);
}

Task<StatusTriple> NakamaManager::ReferralEnterCode(std::string referralCode) {
    json payload{{"referral_code", std::move(referralCode)}};
    return CallRpcStatus(BackendRPCId::RPCIdReferralEnterCode, std::move(payload), StatusMessages::Action());
}

// The callers here run this check before ReferralCheckProgressionReward and go on to that one only
// when this one succeeds.
Task<StatusTriple> NakamaManager::ReferralCheckInvitedPlayers() {
    return CallRpcStatus(BackendRPCId::RPCIdReferralCheckInvitedPlayers, std::nullopt, StatusMessages::Action());
}

Task<StatusTriple> NakamaManager::ReferralCheckProgressionReward() {
    return CallRpcStatus(BackendRPCId::RPCIdReferralCheckProgressionReward, std::nullopt, StatusMessages::Action());
}

// Merges the stored records into the dictionary. When there is no stored text the dictionary stays
// untouched.
Task<void> NakamaManager::GetReferralInvitedPlayers() {
    std::weak_ptr<NakamaManager> self = weak_from_this();
    auto reading = GetReferralInvitedPlayersJson();
    const std::optional<std::string> text = co_await std::move(reading);
    if (!text) co_return;
    auto players = ReadOrThrow<std::map<std::string, ReferralInvitedPlayers>>(
        "GetReferralInvitedPlayers", [&] { return ReferralJson::ReadInvitedPlayers(*text); });
    auto alive = self.lock();
    if (!alive) co_return;
    // Overwrites or adds, and removes nothing: a player missing from the answer keeps the entry
    // held before.
    for (auto& [userId, player] : players) alive->invitedPlayersDictionary.insert_or_assign(userId, std::move(player));
}

// Merges by user in the same way as GetReferralInvitedPlayers, but each user's value is a whole
// list that replaces the held one: three items held and two in the answer leave two.
Task<void> NakamaManager::GetReferralRewards() {
    std::weak_ptr<NakamaManager> self = weak_from_this();
    auto reading = GetReferralRewardsJson();
    const std::optional<std::string> text = co_await std::move(reading);
    if (!text) co_return;
    auto rewards = ReadOrThrow<ReferralJson::UserRewards>("GetReferralRewards",
                                                          [&] { return ReferralJson::ReadRewards(*text); });
    auto alive = self.lock();
    if (!alive) co_return;
    for (auto& [userId, items] : rewards) alive->userRewardsDictionary.insert_or_assign(userId, std::move(items));
}

// Runs the two checks, then reads the reward notices, in that order, so that the notices are
// listed after the checks have finished. A refused first check skips only the second; the notices
// are read either way.
Task<void> NakamaManager::RefreshReferralRewards() {
    std::weak_ptr<NakamaManager> weak = weak_from_this();
    auto checking = ReferralCheckInvitedPlayers();
    const StatusTriple checked = co_await std::move(checking);
    auto self = weak.lock();
    if (!self) co_return;
    if (checked.success) {
        auto rewarding = self->ReferralCheckProgressionReward();
        // Gives up this coroutine's strong reference before the wait, so that the wait itself does
        // not keep the manager alive. It has to be locked again, and tested, before the next use.
        self.reset();
        (void)co_await std::move(rewarding);
        self = weak.lock();
        if (!self) co_return;
    }
    auto listing = self->GetAllNotificationsByCode(kReferralRewardsNotificationCode, 100);
    self.reset();
    auto notices = co_await std::move(listing);
    if (auto alive = weak.lock()) alive->referralClaimableRewardsNotifications = std::move(notices);
}

// Sends only which reward of which invited player is claimed, not its amounts. What was granted
// comes back in the status message, which ClaimReferralReward reads.
Task<StatusTriple> NakamaManager::ClaimClaimableReward(std::string invitedUserID, ClaimableRewardData claimableRewardData) {
    json payload{{"invited_user_id", std::move(invitedUserID)},
                 {"reward_name", claimableRewardData.Name},
                 {"reward_type", kReferralRewardType}};
    return CallRpcStatus(BackendRPCId::RPCIdClaimClaimableReward, std::move(payload),
                         StatusMessages::ClaimableRewardClaim());
}

// Claims one reward, deletes the notice that announced it and returns what the server granted. The
// result is nullopt when the server refuses or the manager is gone after a wait, and an empty list
// when the grant holds nothing countable. A name missing from the configuration, unreadable JSON
// or an unknown item throws.
Task<std::optional<std::vector<VirtualCurrency>>> NakamaManager::ClaimReferralReward(ReferralRewardItem referralRewardItem) {
    std::weak_ptr<NakamaManager> weak = weak_from_this();
    // Looked up before anything is sent, so an unknown name throws with no claim made. The
    // iterator must not be used after the wait below, because GetReferralRewardsConfigListItems
    // may have replaced the dictionary by then.
    const auto config = claimableRewardDataReferralDictionary.find(referralRewardItem.RewardName());
    if (config == claimableRewardDataReferralDictionary.end()) {
        throw NakamaException(NakamaError::Decode("ClaimReferralReward: no configuration of \"" +
                                                  referralRewardItem.RewardName() + "\""));
    }
    auto claiming = ClaimClaimableReward(referralRewardItem.UserID(), config->second);
    const StatusTriple claimed = co_await std::move(claiming);
    if (!claimed.success) {
        GlobalLogger::LogWarning("ClaimReferralReward refused: " + std::to_string(claimed.code) + " " + claimed.message);
        co_return std::nullopt;
    }
    auto self = weak.lock();
    if (!self) co_return std::nullopt;
    std::optional<std::string> noticeId;
    for (const auto& notice : self->referralClaimableRewardsNotifications) {
        // The code is tested before the content is parsed, since ReadRewardNotice throws through
        // ReadOrThrow on content it cannot read.
        if (notice.code != kReferralRewardsNotificationCode) continue;
        const auto read = ReadOrThrow<ReferralJson::RewardNotice>(
            "ClaimReferralReward", [&] { return ReferralJson::ReadRewardNotice(notice.content); });
        // Both parts have to match, because the same reward name can be waiting for several
        // invited players.
        if (read.rewardName == referralRewardItem.RewardName() && read.invitedUserId == referralRewardItem.UserID()) {
            // The id is copied out because the list may be replaced during the wait for the
            // deletion.
            noticeId = notice.id;
            break;
        }
    }
    // Without a matching notice there is nothing to delete, and the claim still counts.
    if (noticeId) {
        auto deleting = self->DeleteNotificationId(*noticeId);
        self.reset();
        co_await std::move(deleting);
        self = weak.lock();
        if (!self) co_return std::nullopt;
    }
    // The amounts come from the server's answer to this claim and not from the configuration found
    // above.
    const auto grant = ReadOrThrow<ReferralJson::ClaimGrant>("ClaimReferralReward",
                                                             [&] { return ReferralJson::ReadClaimGrant(claimed.message); });
    std::vector<VirtualCurrency> rewards;
    if (grant.coins && *grant.coins > 0) rewards.emplace_back(CurrencyType::Coin, *grant.coins);
    if (grant.gems && *grant.gems > 0) rewards.emplace_back(CurrencyType::Gem, *grant.gems);
    if (grant.inventoryItem) {
        const auto* item = self->inventoryItemDictionary.Find(*grant.inventoryItem);
        // Two cases are tested: the catalogue has no such key, or it has the key with an empty
        // entry.
        if (!item || !*item) {
            throw NakamaException(NakamaError::Decode("ClaimReferralReward: the catalogue has no \"" +
                                                      *grant.inventoryItem + "\""));
        }
        // An item is carried by its name with the amount 0; Popup_Referral::Claim counts whatever
        // is neither coins nor gems as 1.
        rewards.emplace_back((*item)->CurrencyType, *grant.inventoryItem, 0);
    }
    co_return rewards;
}
