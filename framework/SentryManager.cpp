/*
 * Names the logged-in player in crash reports and forwards messages to the crash service. The wait
 * for the login belongs to `waiting`, so Shutdown or the destructor ends it.
 */
#include "framework/SentryManager.h"

#include "framework/PlatformServices.h"
#include "framework/ServiceLocator.h"
#include "server/NakamaManager.h"

namespace {

// Holds only what it needs, so a reset that drops the service leaves nothing dangling.
Task<void> NameThePlayerOnceLoggedIn(std::shared_ptr<ISentryService> sentry, std::weak_ptr<NakamaManager> facade) {
    // The facade is locked anew at each check, so waiting does not keep it alive. Being connected
    // is not enough, as the user data may still be null.
    auto loggedIn = [facade] {
        auto nakama = facade.lock();
        return nakama && nakama->IsConnected && nakama->selfNakamaUserData != nullptr;
    };
    bool ready = co_await WaitUntil(loggedIn, SentryManager::kUserWaitSeconds);
    if (!ready) co_return;
    // Checked again, because the facade or its user data may be gone by now.
    auto nakama = facade.lock();
    if (!nakama || !nakama->selfNakamaUserData) co_return;
    sentry->SetUser(nakama->selfNakamaUserData->UserID, nakama->selfNakamaUserData->Username);
}

}  // namespace

SentryManager::SentryManager(bool enabled)
    : nakamaManager(ServiceLocator::TryFind<NakamaManager>()),
      isEnabled(enabled),
      sentry(PlatformServices::Shared().sentry) {
    FireAndForget(UpdateSentryUser());
}

// Leaves isEnabled at its default and starts no wait; UpdateSentryUser has to be called
// separately.
SentryManager::SentryManager()
    : nakamaManager(ServiceLocator::TryFind<NakamaManager>()), sentry(PlatformServices::Shared().sentry) {}

void SentryManager::Capture(const std::string& message, SentryLevel level) {
    if (isEnabled) sentry->CaptureMessage(message, level);
}

Task<void> SentryManager::UpdateSentryUser() {
    // The flag comes first, so a disabled manager never touches the service.
    if (!isEnabled || !sentry->IsEnabled()) return CompletedTask();
    return StartOwned(waiting.Token(), [this] { return NameThePlayerOnceLoggedIn(sentry, nakamaManager); });
}

void SentryManager::Shutdown() { waiting.Cancel(); }

SentryManager::~SentryManager() { waiting.Cancel(); }
