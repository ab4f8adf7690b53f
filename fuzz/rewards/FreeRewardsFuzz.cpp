// Whatever the server sends as the free daily coins' claim message, a gift code's reply or the
// tutorial reward's table, the readers end in a value or an error value: nothing escapes and
// nothing crashes. A claim lists only what it grants; a redeemed code always has its list.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/GlobalLogger.h"
#include "rewards/FreeRewardsJson.h"
#include "server/StatusTriple.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)ReadStatusTriple(text, StatusMessages::DailyCoinClaim(), "fuzz");
    const auto claim = ReadDailyCoinClaim(text);
    if (claim.ok()) {
        for (const auto& reward : claim.value.Rewards()) {
            if (reward.Amount <= 0) std::abort();
        }
    }
    const auto gift = ReadGiftCodeReply(text);
    if (gift.ok() && gift.value.success != gift.value.rewards.has_value()) std::abort();
    (void)ReadVideoTutorialRewardData(text);
    return 0;
}
