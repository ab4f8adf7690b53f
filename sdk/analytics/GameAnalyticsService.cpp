/*
 * Turns each analytics call into a named record with a JSON object of its arguments, passed to the
 * outbox through the private Record helper. Recording does not depend on Initialize having run;
 * the flag it sets serves IsInitialized alone. Remote configuration is separate and is answered
 * from the map given to SetRemoteConfig.
 */
#include "sdk/analytics/GameAnalyticsService.h"

namespace {
const char* SeverityName(GAErrorSeverity severity) {
    switch (severity) {
        case GAErrorSeverity::Debug: return "debug";
        case GAErrorSeverity::Info: return "info";
        case GAErrorSeverity::Warning: return "warning";
        case GAErrorSeverity::Error: return "error";
        case GAErrorSeverity::Critical: return "critical";
    }
    // Reached only by a value outside the named severities, such as one cast from an integer.
    return "info";
}
}  // namespace

void GameAnalyticsStandin::Initialize() {
    initialized = true;
    // An explicit empty object is passed because a default-built JSON value would be null. A
    // repeated call is recorded again.
    Record("initialize", nlohmann::ordered_json::object());
}

void GameAnalyticsStandin::SetCustomDimension01(const std::string& value) {
    Record("custom_dimension_01", {{"value", value}});
}

void GameAnalyticsStandin::NewDesignEvent(const std::string& eventId, const Fields& fields) {
    // The custom fields stay nested under their own key, so one that is itself called "event_id"
    // cannot replace the event's id.
    Record("design", {{"event_id", eventId}, {"fields", fields}});
}

void GameAnalyticsStandin::NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                            const std::string& itemType, const std::string& itemId,
                                            const Fields& fields) {
    // The JSON value holds the float amount as a double, so 0.1f becomes about 0.100000001 while
    // 0.5f stays exact.
    Record("resource", {{"flow", flow == GAResourceFlowType::Source ? "source" : "sink"},
                        {"currency", currency},
                        {"amount", amount},
                        {"item_type", itemType},
                        {"item_id", itemId},
                        {"fields", fields}});
}

void GameAnalyticsStandin::NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                            const std::string& itemId, const std::string& cartType,
                                            const Fields& fields) {
    Record("business", {{"currency", currency},
                        {"amount", amount},
                        {"item_type", itemType},
                        {"item_id", itemId},
                        {"cart_type", cartType},
                        {"fields", fields}});
}

void GameAnalyticsStandin::NewErrorEvent(GAErrorSeverity severity, const std::string& message) {
    Record("error", {{"severity", SeverityName(severity)}, {"message", message}});
}

std::string GameAnalyticsStandin::GetRemoteConfigsValueAsString(const std::string& key) const {
    auto it = remoteConfig.find(key);
    // A key stored with empty text gives the same result as an absent key, so callers cannot tell
    // the two apart.
    return it == remoteConfig.end() ? std::string() : it->second;
}
