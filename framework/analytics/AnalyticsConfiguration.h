#pragma once
// The attribution services' set-up: each named event's token for one service and slug for the
// other, the second service's application token, and the token the test object sends. Kept in
// the data asset "AnalyticsConfiguration" so that no token lives in the code.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AttributionEventConfig {
    std::string name;          // "app_open"
    std::string adTraceToken;  // six characters
    std::string metrixSlug;    // five lower-case letters
};

struct AnalyticsConfiguration {
    std::vector<AttributionEventConfig> attributionEvents;
    std::string metrixToken;
    std::string testObjectAdTraceToken;

    static constexpr const char* kAssetKey = "AnalyticsConfiguration";
    // The data asset from the current asset catalogue; empty (with an error line) when there is
    // no catalogue or the asset cannot be read, so every attribution event is then ignored.
    [[nodiscard]] static std::shared_ptr<const AnalyticsConfiguration> Load();
};

void from_json(const nlohmann::json& json, AttributionEventConfig& config);
void from_json(const nlohmann::json& json, AnalyticsConfiguration& config);
