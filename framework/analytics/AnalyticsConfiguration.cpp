/*
 * Turns the attribution data asset into an AnalyticsConfiguration. Load gives an empty one instead
 * of null when the catalogue or the asset is missing, so its caller needs no check.
 */
#include "framework/analytics/AnalyticsConfiguration.h"

#include "engine/assets/AssetCatalogue.h"
#include "framework/core/GlobalLogger.h"

void from_json(const nlohmann::json& json, AttributionEventConfig& config) {
    // at() throws on a missing key, so one incomplete event fails the whole asset, not just that
    // entry.
    config.name = json.at("name").get<std::string>();
    config.adTraceToken = json.at("adTraceToken").get<std::string>();
    config.metrixSlug = json.at("metrixSlug").get<std::string>();
}

void from_json(const nlohmann::json& json, AnalyticsConfiguration& config) {
    config.attributionEvents = json.at("attributionEvents").get<std::vector<AttributionEventConfig>>();
    // An absent token becomes empty text, but a value of another type still throws.
    config.metrixToken = json.value("metrixToken", "");
    config.testObjectAdTraceToken = json.value("testObjectAdTraceToken", "");
}

std::shared_ptr<const AnalyticsConfiguration> AnalyticsConfiguration::Load() {
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue) {
        GlobalLogger::LogError("AnalyticsConfiguration: no asset catalogue, attribution events are off");
        return std::make_shared<AnalyticsConfiguration>();
    }
    // Blocks until the asset is loaded, so the result can be used at once.
    auto handle = catalogue->LoadDataAsync<AnalyticsConfiguration>(kAssetKey);
    auto config = handle.WaitForCompletion();
    // The catalogue has logged why the asset failed.
    return config ? config : std::make_shared<AnalyticsConfiguration>();
}
