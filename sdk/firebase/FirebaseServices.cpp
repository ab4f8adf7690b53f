/*
 * Stands in for the app services by writing settings, events and keys to the outbox under one
 * service name. The dependency check and the token request are coroutines that answer a frame
 * later from values held here. Messages and new tokens arrive only through DeliverMessage and
 * DeliverToken, which call the stored handlers directly.
 */
#include "sdk/firebase/FirebaseServices.h"

#include <stdexcept>

const char* FirebaseDependencyStatusName(FirebaseDependencyStatus status) {
    switch (status) {
        case FirebaseDependencyStatus::Available: return "Available";
        case FirebaseDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case FirebaseDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case FirebaseDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case FirebaseDependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case FirebaseDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case FirebaseDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case FirebaseDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum, since the switch names each member.
    return "UnavailableOther";
}

// `outbox` must not be null: the recording calls go straight to it.
FirebaseStandin::FirebaseStandin(std::shared_ptr<Outbox> outbox, std::string pushToken)
    : outbox(std::move(outbox)), pushToken(std::move(pushToken)) {}

void FirebaseStandin::SetLogLevelVerbose() { outbox->Record(kService, "log_level", {{"level", "verbose"}}); }

Task<FirebaseDependencyStatus> FirebaseStandin::CheckAndFixDependencies() {
    // Answered a frame later, as the real check continues on the main thread afterwards.
    auto status = dependencyStatus;
    // Both scripted values are copied before the wait, so changing them meanwhile does not alter a
    // check already waiting, and no member is read after it.
    bool throws = dependencyCheckThrows;
    co_await NextFrame();
    if (throws) throw std::runtime_error("dependency check failed");
    co_return status;
}

void FirebaseStandin::SetAnalyticsCollectionEnabled(bool enabled) {
    outbox->Record(kService, "analytics_collection", {{"enabled", enabled}});
}

// The parameters are nested as one object, and ordered_json keeps them in the order they were
// added.
void FirebaseStandin::LogEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    outbox->Record(kService, "event", {{"name", name}, {"parameters", parameters}});
}

void FirebaseStandin::SetCrashlyticsCollectionEnabled(bool enabled) {
    outbox->Record(kService, "crash_collection", {{"enabled", enabled}});
}

void FirebaseStandin::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    outbox->Record(kService, "uncaught_exceptions_fatal", {{"fatal", fatal}});
}

void FirebaseStandin::SetCustomKey(const std::string& key, const std::string& value) {
    outbox->Record(kService, "custom_key", {{"key", key}, {"value", value}});
}

void FirebaseStandin::SetUserId(const std::string& userId) {
    outbox->Record(kService, "user_id", {{"user_id", userId}});
}

void FirebaseStandin::SetTokenRegistrationOnInitEnabled(bool enabled) {
    outbox->Record(kService, "token_registration_on_init", {{"enabled", enabled}});
}

// Replaces the earlier handler; there is one at a time.
void FirebaseStandin::SetTokenReceivedHandler(std::function<void(const std::string&)> handler) {
    onToken = std::move(handler);
}

void FirebaseStandin::SetMessageReceivedHandler(std::function<void(const nlohmann::json&)> handler) {
    onMessage = std::move(handler);
}

Task<std::string> FirebaseStandin::GetToken() {
    // Copied before the wait: a token delivered during that frame shows only in a later GetToken.
    auto token = pushToken;
    co_await NextFrame();
    co_return token;
}

void FirebaseStandin::DeliverToken(const std::string& token) {
    // Stored before the handler runs, so a GetToken started from the handler already sees the new
    // token.
    pushToken = token;
    if (onToken) onToken(token);
}

void FirebaseStandin::DeliverMessage(const nlohmann::json& message) {
    // Without a handler the message is dropped, not kept for a later one.
    if (onMessage) onMessage(message);
}
