#pragma once
// The one service through which the client reports what players do: product-analytics design,
// resource, business and error events with the remote configuration values, the mobile
// platform's purchase and custom events (once that platform is ready), the two attribution
// services' named events, and the first-time flags of the onboarding funnel.
//
// Nothing is queued or retried: each call hands its event to the service at once. An event name
// the attribution table does not map is ignored.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "framework/core/IService.h"
#include "framework/settings/Market.h"
#include "framework/settings/onboardingStates.h"
#include "sdk/analytics/AttributionServices.h"
#include "sdk/analytics/GameAnalyticsService.h"
#include "sdk/firebase/FirebaseServices.h"
#include "server/CurrencyType.h"

class NakamaManager;

// A parameter of a custom platform event: 64-bit integers and doubles keep their type, every
// other value is sent as its text.
using FirebaseParameter = std::variant<int64_t, int32_t, double, float, bool, std::string>;
using FirebaseParameters = std::vector<std::pair<std::string, FirebaseParameter>>;

class BIManager : public IService {
public:
    // In developer mode nothing is set up: the attribution maps stay empty and the analytics
    // service is not initialised.
    BIManager(Market market, bool developerMode);

    Market market = Market::Bazaar;
    std::map<std::string, AdTraceEvent> adTraceEvents;
    std::map<std::string, std::string> metricxEvents;  // event name to slug
    // Sent with every design, resource and business event: {"Store": market name}.
    nlohmann::ordered_json customFields = nlohmann::ordered_json::object();
    // The second attribution service's application token; its SDK takes it from its own set-up.
    std::string metrixToken;

    // The registered facade on each read; none before the first reset or after a clear.
    [[nodiscard]] static std::shared_ptr<NakamaManager> nakamaManager();

    // ---- Attribution
    void TrackAdTraceEvent(const std::string& name);
    void TrackAdTracePurchaseEvent(const std::string& name, float price, const std::string& transactionId);
    void TrackMetrixEvent(const std::string& name);
    void TrackMetrixPurchaseEvent(const std::string& name, float price);

    // ---- Product analytics
    // The id joins the parts up to the last non-empty one with ":" (earlier empty parts stay).
    void GameAnalyticsDesign(const std::string& category1, const std::string& category2 = {},
                             const std::string& category3 = {}, const std::string& category4 = {},
                             const std::string& category5 = {});
    void GameAnalyticsResource(bool source, CurrencyType resourceType, int amount, const std::string& itemType,
                               bool useLevelAsId, std::string itemId);
    // `amount` in hundredths, sent as whole dollars rounded half to even.
    void GameAnalyticsPurchase(float amount, const std::string& itemType, const std::string& itemId);
    void GameAnalyticsInfo(const std::string& text);
    [[nodiscard]] std::string GetRemoteConfigsValue(const std::string& key) const;
    // The whole remote configuration as text (the developer overlay shows it).
    [[nodiscard]] std::string GetRemoteConfigsContent() const;
    // The value read as JSON into T; T's default when it is empty, absent or not valid JSON.
    template <typename T>
    [[nodiscard]] T GetRemoteConfigsValue(const std::string& key) const;

    // ---- The mobile platform's analytics; dropped until FirebaseManager::IsInitialized
    void FirebasePurchase(float amount, const std::string& itemId, const std::string& transactionId);
    void FirebaseCostumeEvent(const std::string& eventName, const std::optional<FirebaseParameters>& parameters = {});

    // ---- Onboarding funnel: false when the step had been reported before on this installation.
    bool OnboardingActionHappened(onboardingStates step);

    // The id GameAnalyticsDesign sends for these parts.
    [[nodiscard]] static std::string DesignEventId(const std::string& category1, const std::string& category2,
                                                   const std::string& category3, const std::string& category4,
                                                   const std::string& category5);

private:
    std::shared_ptr<IGameAnalyticsService> gameAnalytics;
    std::shared_ptr<IAdTraceService> adTrace;
    std::shared_ptr<IMetrixService> metrix;
    std::shared_ptr<IFirebaseServices> firebase;
};

class BIManagerExtensions {
public:
    // True unless the remote configuration value "ArenaTest" is "TestCase".
    [[nodiscard]] static bool IsArenaTestDefault();
};

template <typename T>
T BIManager::GetRemoteConfigsValue(const std::string& key) const {
    const std::string value = GetRemoteConfigsValue(key);
    if (value.empty()) return T{};
    auto parsed = nlohmann::json::parse(value, nullptr, false);
    if (!parsed.is_discarded()) {
        try {
            return parsed.get<T>();
        } catch (const nlohmann::json::exception&) {
        }
    }
    GlobalLogger::LogWarning("BIManager: remote configuration value of " + key + " is not of the asked type");
    return T{};
}
