/*
 * Reads the reward entries from the asset folder's JSON list into six fixed slots held in function
 * statics, and hands out that same vector until the asset root changes.
 */
#include "luckywheel/FreeDailyReward.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.h"
#include "framework/core/GlobalLogger.h"

namespace FreeDailyRewards {

namespace {
constexpr size_t kEntries = 6;
}

const std::vector<FreeDailyReward>& Load() {
    static std::filesystem::path root;
    static std::vector<FreeDailyReward> entries;
    auto* catalogue = AssetCatalogue::Current();
    const auto here = catalogue ? catalogue->Root() : AssetCatalogue::DefaultRoot();
    if (!entries.empty() && root == here) return entries;
    root = here;
    // Filled before parsing, so callers can index all six slots even when the read fails or the
    // list is short: a list of four leaves slots 4 and 5 empty.
    entries.assign(kEntries, {});
    std::ifstream file(here / "data" / "FreeDailyRewards.json");
    // The last argument turns exceptions off, so a missing or malformed file gives a discarded
    // value, which is not an array.
    const auto list = nlohmann::json::parse(file, nullptr, false);
    if (!list.is_array()) {
        GlobalLogger::LogError("FreeDailyRewards.json is missing or not a list");
        return entries;
    }
    for (size_t i = 0; i < kEntries && i < list.size(); ++i) {
        const auto& item = list[i];
        if (!item.is_object()) continue;
        entries[i] = {item.value("title", ""), item.value("descreption", ""), item.value("icon", ""), item.value("visual", "")};
    }
    return entries;
}

}  // namespace FreeDailyRewards
