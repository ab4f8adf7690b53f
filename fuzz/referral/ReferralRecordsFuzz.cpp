// Whatever the server sends as the referral configuration, the stored invited players and
// rewards, a reward's notice or a claim's reply, the readers end in a value or ServerJsonError:
// nothing else escapes and nothing crashes. A configuration that reads grants only amounts above
// 0, coins before gems; every record is filed under its own user id.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/GlobalLogger.h"
#include "referral/ReferralJson.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"
#include "server/StatusTriple.h"

namespace {

template <typename Read>
void Survives(Read read) {
    try {
        read();
    } catch (const ServerJsonError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);

    Survives([&] {
        for (const auto& [name, reward] : NakamaManager::ProcessReferralRewardsConfigListItemsJson(text)) {
            if (name.empty() || reward.Name != name || reward.Type == ClaimableRewardType::Unknown) std::abort();
            if (reward.Rewards.size() > 2) std::abort();
            for (const auto& currency : reward.Rewards) {
                if (currency.Amount <= 0) std::abort();
            }
            if (reward.Rewards.size() == 2 && reward.Rewards[0].Type != CurrencyType::Coin) std::abort();
        }
    });
    Survives([&] {
        for (const auto& [userId, player] : ReferralJson::ReadInvitedPlayers(text)) {
            if (player.UserID != userId) std::abort();
            const auto progression = static_cast<int32_t>(player.ReferralProgression);
            if (progression < 0 || progression > 7) std::abort();
        }
    });
    Survives([&] {
        for (const auto& [userId, items] : ReferralJson::ReadRewards(text)) {
            for (const auto& [name, item] : items) {
                if (item.UserID() != userId || item.RewardName() != name) std::abort();
            }
        }
    });
    Survives([&] { (void)ReferralJson::ReadRewardNotice(text); });
    const auto claimed = ReadStatusTriple(text, StatusMessages::ClaimableRewardClaim(), "fuzz");
    if (claimed.ok() && claimed.value.success) Survives([&] { (void)ReferralJson::ReadClaimGrant(claimed.value.message); });
    return 0;
}
