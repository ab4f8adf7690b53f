/*
 * Carries out the follow-up to a daily login claim. The reveal takes the rewards and a callback;
 * when it closes, the player's data is requested again and then the caller's callback runs. The
 * analytics and the log line work from their arguments alone.
 */
#include "rewards/DailyLoginRewardClaims.h"

#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

namespace {

void ReloadPlayerData() {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) return;
    auto reloading = nakama->GetSelfNakamaUserData();
    nakama.reset();
    FireAndForget(reloading);
}

}  // namespace

namespace DailyLoginRewardClaims {

void OpenReward(std::vector<VirtualCurrency> rewards, std::function<void()> afterClose) {
    auto* coordinator = ClientCoordinator::Instance();
    auto* reveal = coordinator ? coordinator->OpenPopup<Popup_Reward>(true) : nullptr;
    if (!reveal) return;
    reveal->Setup(std::move(rewards), [afterClose = std::move(afterClose)] {
        // The reload is started but not awaited, so afterClose must not count on the new data
        // being there.
        ReloadPlayerData();
        if (afterClose) afterClose();
    }, false);
}

void SendAnalytics(BIManager* biManager, const NakamaManager* nakama, const std::string& claim,
                   const std::vector<VirtualCurrency>& rewards) {
    if (!biManager) return;
    // Level 0 is sent when there is no manager or no own data.
    const int32_t level = nakama && nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0;
    biManager->GameAnalyticsDesign("Daily login", "Claim", claim, std::to_string(level));
    for (const auto& reward : rewards) {
        biManager->GameAnalyticsResource(true, reward.Type, reward.Amount, "LoginReward", true, "");
    }
}

// For prefix "Claim", success, code 0 and message "ok" the line reads "Claim status : True, code :
// 0, message : ok".
std::string StatusLine(const std::string& prefix, const StatusTriple& result) {
    return prefix + " status : " + (result.success ? "True" : "False") + ", code : " + std::to_string(result.code) +
           ", message : " + result.message;
}

}  // namespace DailyLoginRewardClaims
