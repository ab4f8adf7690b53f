#pragma once
// The crash and message reporter: notable failures go to the report service as messages, and
// once the player has logged in the reports name the player.
#include <memory>
#include <string>

#include "engine/Task.h"
#include "framework/core/IService.h"
#include "sdk/sentry/SentryService.h"

class IGameServer;
class NakamaManager;

class SentryManager : public IService {
public:
    // Finds NakamaManager and, when enabled, starts naming the player in the reports once logged in.
    explicit SentryManager(bool enabled);
    // Enabled, without naming the player (nothing builds the service this way).
    SentryManager();
    // A service that goes stops waiting for the player.
    ~SentryManager() override;

    [[nodiscard]] bool enabled() const { return isEnabled; }
    std::shared_ptr<NakamaManager> nakamaManager;

    void CaptureMessageDebug(const std::string& message) { Capture(message, SentryLevel::Debug); }
    void CaptureMessageInfo(const std::string& message) { Capture(message, SentryLevel::Info); }
    void CaptureMessageWarning(const std::string& message) { Capture(message, SentryLevel::Warning); }
    void CaptureMessageError(const std::string& message) { Capture(message, SentryLevel::Error); }
    void CaptureMessageFatal(const std::string& message) { Capture(message, SentryLevel::Fatal); }

    // Waits, checking every frame for up to 30 seconds of real time, until the facade is
    // connected and has the own profile, then names the player in the reports. A login that
    // takes longer leaves this registry's reports without a user.
    [[nodiscard]] Task<void> UpdateSentryUser();

    // Stops waiting for the player.
    void Shutdown() override;

    static constexpr double kUserWaitSeconds = 30;

private:
    void Capture(const std::string& message, SentryLevel level);

    bool isEnabled = true;
    std::shared_ptr<ISentryService> sentry;
    std::shared_ptr<IGameServer> gameServer;  // reads nakamaManager, holding it weakly
    CancellationSource waiting;
};
