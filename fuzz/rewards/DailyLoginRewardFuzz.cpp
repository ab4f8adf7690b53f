// Whatever the server sends as the daily login reward's table, a notice's records or a claim's
// reply, the readers end in a value or an error value: nothing escapes and nothing crashes. A
// table that reads keeps one entry per milestone of its object, in its order.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "rewards/DailyLoginRewardJson.h"
#include "server/StatusTriple.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)ReadStatusTriple(text, StatusMessages::DailyLoginRewardClaim(), "fuzz");
    const auto records = ReadDailyLoginRewardRecords(text);
    if (records.ok()) (void)AcceptsDailyLoginRewardRecords(&records.value, records.value);
    const auto table = ReadDailyLoginRewardData(text);
    if (table.ok()) {
        const auto parsed = nlohmann::ordered_json::parse(text);
        const auto milestones = parsed.find("daily_login_milestone_rewards");
        const size_t expected = milestones == parsed.end() || milestones->is_null() ? 0 : milestones->size();
        if (table.value.DailyLoginMilestoneRewards.size() != expected) std::abort();
        for (const auto& [milestone, rewards] : table.value.DailyLoginMilestoneRewards) {
            (void)table.value.MilestoneRewardsOf(milestone);
            (void)rewards;
        }
    }
    return 0;
}
