#pragma once
// What the daily login dialogs share around a claim: the reward reveal over the current dialogs
// (its rewards not yet counted in the wallet, the player's data reloaded when it closes), the
// analytics of a claim, and the status line of the log.
#include <functional>
#include <string>
#include <vector>

#include "server/StatusTriple.h"
#include "server/VirtualCurrency.h"

class BIManager;
class NakamaManager;

namespace DailyLoginRewardClaims {

void OpenReward(std::vector<VirtualCurrency> rewards, std::function<void()> afterClose);
// "Daily login", "Claim", `claim` and the player's level; one resource event per reward.
void SendAnalytics(BIManager* biManager, const NakamaManager* nakama, const std::string& claim,
                   const std::vector<VirtualCurrency>& rewards);
[[nodiscard]] std::string StatusLine(const std::string& prefix, const StatusTriple& result);

}  // namespace DailyLoginRewardClaims
