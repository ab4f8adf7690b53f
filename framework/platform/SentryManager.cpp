/*
 * Passes messages to the shared report service while reporting is on, and attaches the player's id
 * and name to the reports after login. The constructor that takes `enabled` starts that wait at
 * once; it runs in the background under `waiting`, which both Shutdown and the destructor cancel.
 */
#include "framework/platform/SentryManager.h"

#include "framework/core/IGameServer.h"
#include "framework/platform/PlatformServices.h"
#include "server/NakamaUserData.h"

namespace {

// Holds only what it needs, so a reset that drops the service leaves nothing dangling.
// The facade is reached through its reader, which holds it weakly.
Task<void> NameThePlayerOnceLoggedIn(std::shared_ptr<ISentryService> sentry, std::shared_ptr<IGameServer> facade) {
    if (!facade) co_return;
    auto loggedIn = [facade] { return facade->IsConnected() && facade->SelfUserData() != nullptr; };
    bool ready = co_await WaitUntil(loggedIn, SentryManager::kUserWaitSeconds);
    if (!ready) co_return;
    // The wait answers only yes or no, so the profile is read again here, and checked again in
    // case it has gone since. A missing id or name is passed on as an empty text.
    auto self = facade->SelfUserData();
    if (!self) co_return;
    sentry->SetUser(self->UserID.value_or(""), self->Username.value_or(""));
}

std::shared_ptr<NakamaManager> FacadeOf(const std::shared_ptr<IGameServer>& server) {
    return server ? server->Facade() : nullptr;
}

}  // namespace

SentryManager::SentryManager(bool enabled)
    : nakamaManager(FacadeOf(IGameServer::Find())),
      isEnabled(enabled),
      sentry(PlatformServices::Shared().sentry),
      gameServer(IGameServer::Find()) {
    FireAndForget(UpdateSentryUser());
}

SentryManager::SentryManager()
    : nakamaManager(FacadeOf(IGameServer::Find())),
      sentry(PlatformServices::Shared().sentry),
      gameServer(IGameServer::Find()) {}

void SentryManager::Capture(const std::string& message, SentryLevel level) {
    if (isEnabled) sentry->CaptureMessage(message, level);
}

Task<void> SentryManager::UpdateSentryUser() {
    // With either switch off, the manager's own or the service's, the caller gets an already
    // finished task and no polling starts.
    if (!isEnabled || !sentry->IsEnabled()) return CompletedTask();
    return StartOwned(waiting.Token(), [this] { return NameThePlayerOnceLoggedIn(sentry, gameServer); });
}

void SentryManager::Shutdown() { waiting.Cancel(); }

SentryManager::~SentryManager() { waiting.Cancel(); }
