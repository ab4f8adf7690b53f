// Whatever the server sends as the level table, the chests' configuration or the player's
// progression record, the readers end in a value or an error: nothing escapes but the readers'
// own errors and nothing crashes. A record that reads and sorts keeps every item.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "progression/PlayerProgressionState.h"
#include "progression/ProgressionRewardData.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto plain = nlohmann::json::parse(text, nullptr, false);
    if (!plain.is_discarded()) {
        try {
            const auto levels = plain.is_object() && plain.contains("levels") ? plain["levels"] : plain;
            (void)NakamaManager::ProcessLevelXPJson(levels);
        } catch (const std::runtime_error&) {
        }
    }

    const auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return 0;
    (void)ReadServerJson<std::map<std::string, ProgressionRewardData>>("fuzz", [&] {
        std::map<std::string, ProgressionRewardData> rewards;
        for (const auto& [name, reward] : parsed.items()) rewards[name] = reward.get<ProgressionRewardData>();
        return rewards;
    });
    auto record = ReadServerJson<PlayerProgressionState>("fuzz", [&] { return parsed.get<PlayerProgressionState>(); });
    if (!record.ok()) return 0;
    const size_t count = record.value.PlayerProgressionRewardItems ? record.value.PlayerProgressionRewardItems->Count() : 0;
    try {
        const auto sorted = NakamaManager::SortProgressionItems(record.value);
        if (sorted.PlayerProgressionRewardItems->Count() != count) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
