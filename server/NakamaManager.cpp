#include "server/NakamaManager.h"

#include "framework/analytics/BIManager.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/DeploymentSettings.h"
#include "server/GameConfigurationManager.h"

// The reset registers both first; without them (a facade made on its own) events and analytics
// are skipped.
NakamaManager::NakamaManager()
    : eventBroker(ServiceLocator::TryFind<EventBroker>()), biManager(ServiceLocator::TryFind<BIManager>()) {
    // Before the game configuration is read (and when it cannot be), the support link and the
    // purchase verification go to the deployment's own addresses.
    const auto& deployment = DeploymentSettings::Shared();
    VorlaneMarketVerificationURL = deployment.marketVerificationUrl;
    SupportURL = deployment.supportUrl;
}

NakamaManager::~NakamaManager() { ownedWork.Cancel(); }

std::shared_ptr<GameConfigurationManager> NakamaManager::gameConfigurationManager() {
    if (!m_gameConfigurationManager) {
        m_gameConfigurationManager = ServiceLocator::TryFind<GameConfigurationManager>();
    }
    return m_gameConfigurationManager;
}

void NakamaManager::Shutdown() {
    ownedWork.Cancel();
    IsConnected = false;
    IsInConnecting = false;
    // Unsubscribed first: this close must not start the closed-socket handling of a facade
    // that is going away.
    socketHandlers.reset();
    // The last handle closes the socket at once and raises nothing; a send still under way
    // holds its own handle and finishes first.
    socket.reset();
}
