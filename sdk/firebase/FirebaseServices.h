#pragma once
// The mobile platform's app services: a dependency check that must pass before anything else,
// product analytics (named events with ordered parameters), crash collection with custom keys,
// and push messaging (a registration token and incoming messages).
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Task.h"
#include "sdk/outbox/Outbox.h"

enum class FirebaseDependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                                      UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating,
                                      UnavailableOther };
const char* FirebaseDependencyStatusName(FirebaseDependencyStatus status);

class IFirebaseServices {
public:
    virtual ~IFirebaseServices() = default;
    virtual void SetLogLevelVerbose() = 0;
    [[nodiscard]] virtual Task<FirebaseDependencyStatus> CheckAndFixDependencies() = 0;

    // Analytics. `parameters` is an object whose members are sent in order.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) = 0;

    // Crash collection.
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;  // the crash reports' user

    // Messaging. The handlers are cleared by passing empty functions; their owner must do so
    // before it goes.
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    virtual void SetTokenReceivedHandler(std::function<void(const std::string& token)> handler) = 0;
    virtual void SetMessageReceivedHandler(std::function<void(const nlohmann::json& message)> handler) = 0;
    [[nodiscard]] virtual Task<std::string> GetToken() = 0;
};

// Desktop and test stand-in. The dependency check answers with the scripted status (Available
// by default) on the next frame; the token is a per-installation value given at construction.
class FirebaseStandin final : public IFirebaseServices {
public:
    FirebaseStandin(std::shared_ptr<Outbox> outbox, std::string pushToken);
    void SetLogLevelVerbose() override;
    Task<FirebaseDependencyStatus> CheckAndFixDependencies() override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) override;
    void SetCrashlyticsCollectionEnabled(bool enabled) override;
    void SetReportUncaughtExceptionsAsFatal(bool fatal) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& userId) override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    void SetTokenReceivedHandler(std::function<void(const std::string&)> handler) override;
    void SetMessageReceivedHandler(std::function<void(const nlohmann::json&)> handler) override;
    Task<std::string> GetToken() override;

    // Scripting for tests.
    void SetDependencyStatus(FirebaseDependencyStatus status) { dependencyStatus = status; }
    void SetDependencyCheckThrows(bool throws) { dependencyCheckThrows = throws; }
    void DeliverToken(const std::string& token);
    void DeliverMessage(const nlohmann::json& message);

    static constexpr const char* kService = "firebase";

private:
    std::shared_ptr<Outbox> outbox;
    std::string pushToken;
    FirebaseDependencyStatus dependencyStatus = FirebaseDependencyStatus::Available;
    bool dependencyCheckThrows = false;
    std::function<void(const std::string&)> onToken;
    std::function<void(const nlohmann::json&)> onMessage;
};
