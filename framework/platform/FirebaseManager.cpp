/*
 * Brings up the app services in one coroutine: it checks the platform's dependencies, switches the
 * collectors on, hooks up the two handlers and then asks for the first push token. The ready flag
 * and the token live in function-local statics, so the static getters answer without an instance
 * and the values outlast any one component. The token has two writers, the first request and the
 * token handler, and the latest write wins. Failed starts go to the log and through ReportFailure.
 */
#include "framework/platform/FirebaseManager.h"

#include <exception>

#include "engine/LogText.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/PlatformServices.h"
#include "framework/platform/SentryManager.h"
#include "framework/core/ServiceLocator.h"

namespace {

bool& Initialized() {
    static bool initialized = false;
    return initialized;
}

// Empty means no token has arrived yet, which stays distinct from a token that is an empty string.
std::optional<std::string>& Token() {
    static std::optional<std::string> token;
    return token;
}

void SetInitialized(bool value) {
    Initialized() = value;
    GlobalLogger::Log(std::string("FirebaseManager IsInitialized : ") + (value ? "True" : "False"));
}

// Each receiver is looked up on its own and skipped when it is not registered, so a missing one
// does not keep the report from the other. Writing to the log is left to the caller.
void ReportFailure(const std::string& sentryMessage, bool fatal, const std::string& designEvent) {
    if (auto sentry = ServiceLocator::TryFind<SentryManager>()) {
        if (fatal) {
            sentry->CaptureMessageFatal(sentryMessage);
        } else {
            sentry->CaptureMessageWarning(sentryMessage);
        }
    }
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Investigate", "Firebase", designEvent);
}

// Stores the token when it comes; holds only the platform service.
Task<void> AwaitFirstToken(std::shared_ptr<IFirebaseServices> firebase) {
    auto token = co_await firebase->GetToken();
    Token() = token;
    // The token addresses this device's pushes: it stays out of the log.
    GlobalLogger::Log("FirebaseManager GetTokenAsync : a token of " + std::to_string(token.size()) + " characters");
}

}  // namespace

FirebaseManager::FirebaseManager() : firebase(PlatformServices::Shared().firebase) {}

bool FirebaseManager::IsInitialized() { return Initialized(); }

const std::optional<std::string>& FirebaseManager::PushToken() { return Token(); }

void FirebaseManager::ResetForTests() {
    Initialized() = false;
    Token().reset();
}

void FirebaseManager::OnStart() {
    // Developer mode wins over IsActive: with both true the start is refused, and DisableService
    // then turns IsActive off as well.
    if (!IsActive || developerMode) {
        DisableService();
        return;
    }
    FireAndForget(StartTask([this] { return EnableService(); }));
}

// The service is shared and can outlive this component, so both handlers are replaced by empty
// ones. The static flag and token keep their values.
void FirebaseManager::OnDestroyed() {
    firebase->SetTokenReceivedHandler({});
    firebase->SetMessageReceivedHandler({});
}

void FirebaseManager::DisableService() {
    GlobalLogger::Log("FirebaseManager DisableService");
    IsActive = false;
    Initialized() = false;
}

Task<void> FirebaseManager::EnableService() {
    GlobalLogger::Log("FirebaseManager EnableService");
    IsActive = true;
    auto services = firebase;  // the frame keeps its own handle
    services->SetLogLevelVerbose();
    FirebaseDependencyStatus status = FirebaseDependencyStatus::UnavailableOther;
    // An exception inside the awaited check surfaces at the co_await. It is reported as fatal,
    // while a check that completes with a bad status is only a warning.
    try {
        status = co_await services->CheckAndFixDependencies();
    } catch (const std::exception& e) {
        const std::string message = std::string("FirebaseManager Exception: ") + e.what();
        ReportFailure(message, true, "Exception CheckAndFixDependencies");
        GlobalLogger::LogWarning(message);
        co_return;
    }
    // Owned by this component: when it is gone, the frame was dropped before this point.
    if (status != FirebaseDependencyStatus::Available) {
        ReportFailure("FirebaseManager Not Initialized!", false, "FirebaseManager Not Initialized");
        GlobalLogger::LogWarning(std::string("FirebaseService Could not resolve all Firebase dependencies: ") +
                                 FirebaseDependencyStatusName(status));
        SetInitialized(false);
        co_return;
    }
    services->SetReportUncaughtExceptionsAsFatal(false);
    services->SetCrashlyticsCollectionEnabled(true);
    services->SetAnalyticsCollectionEnabled(true);
    services->SetTokenRegistrationOnInitEnabled(true);
    // The handlers stay inside the service, so they hold a weak reference and do nothing once the
    // component is gone.
    auto self = WeakRef(this);
    services->SetTokenReceivedHandler([self](const std::string& token) {
        if (self) self->OnTokenReceived(token);
    });
    services->SetMessageReceivedHandler([self](const nlohmann::json& message) {
        if (self) self->OnMessageReceived(message);
    });
    // Runs detached with its own handle to the service, and the start does not wait for it.
    // IsInitialized can therefore be true while PushToken is still empty.
    FireAndForget(AwaitFirstToken(services));
    SetInitialized(true);
}

void FirebaseManager::OnTokenReceived(const std::string& token) {
    Token() = token;
    GlobalLogger::Log("FirebaseManager OnTokenReceived : a token of " + std::to_string(token.size()) + " characters");
}

void FirebaseManager::OnMessageReceived(const nlohmann::json& message) {
    // Dumps on one line without escaping non-ASCII text. The replace mode substitutes invalid
    // UTF-8, where the default mode would throw.
    GlobalLogger::Log("FirebaseManager OnMessageReceived : " +
                      LogText::Outside(message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}
