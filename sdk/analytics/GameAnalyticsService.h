#pragma once
// The product-analytics service: design, resource, business and error events, one custom
// dimension, and remote configuration values.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/outbox/Outbox.h"

enum class GAResourceFlowType { Source, Sink };
enum class GAErrorSeverity { Debug, Info, Warning, Error, Critical };

class IGameAnalyticsService {
public:
    using Fields = nlohmann::ordered_json;  // custom fields sent with an event (an object)
    virtual ~IGameAnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetCustomDimension01(const std::string& value) = 0;
    virtual void NewDesignEvent(const std::string& eventId, const Fields& fields) = 0;
    virtual void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId, const Fields& fields) = 0;
    virtual void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                  const std::string& itemId, const std::string& cartType, const Fields& fields) = 0;
    virtual void NewErrorEvent(GAErrorSeverity severity, const std::string& message) = 0;
    // The remote configuration value of `key`; empty when absent.
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key) const = 0;
    // The whole configuration as a JSON object; a service without one gives "{}".
    virtual std::string GetRemoteConfigsContentAsString() const { return "{}"; }
};

// Desktop and test stand-in: records every event in an outbox; remote configuration values
// come from SetRemoteConfig (the desktop build reads them from a file in the data folder).
class GameAnalyticsStandin final : public IGameAnalyticsService {
public:
    explicit GameAnalyticsStandin(std::shared_ptr<Outbox> outbox) : outbox(std::move(outbox)) {}
    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    void SetCustomDimension01(const std::string& value) override;
    void NewDesignEvent(const std::string& eventId, const Fields& fields) override;
    void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId, const Fields& fields) override;
    void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                          const std::string& itemId, const std::string& cartType, const Fields& fields) override;
    void NewErrorEvent(GAErrorSeverity severity, const std::string& message) override;
    std::string GetRemoteConfigsValueAsString(const std::string& key) const override;
    std::string GetRemoteConfigsContentAsString() const override { return nlohmann::ordered_json(remoteConfig).dump(); }

    void SetRemoteConfig(std::map<std::string, std::string> values) { remoteConfig = std::move(values); }
    static constexpr const char* kService = "gameanalytics";

private:
    void Record(const std::string& call, nlohmann::ordered_json fields) { outbox->Record(kService, call, std::move(fields)); }
    std::shared_ptr<Outbox> outbox;
    bool initialized = false;
    std::map<std::string, std::string> remoteConfig;
};
