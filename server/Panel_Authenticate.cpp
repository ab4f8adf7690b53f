#include "server/Panel_Authenticate.h"

#include "framework/ClientCoordinator.h"
#include "framework/GameExtensions.h"
#include "framework/GlobalLogger.h"
#include "framework/ServiceLocator.h"
#include "sdk/nakama/HttpTransport.h"
#include "server/DeploymentSettings.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"
#include "server/OnlineServicesConfig.h"

namespace {

// What follows a finished attempt. The full login sequence (server time, game configuration,
// notices, the bulk fetch, the connection-failed dialog with its codes) comes with its own
// work; until then a connected player goes to the main screen, opened and set up by the
// coordinator's own road back from the last screen, and a failed attempt is logged with the
// code the dialog will show.
void AfterConnect(ClientCoordinator* coordinator, ConnectCompleteStatus status) {
    if (!coordinator || status == ConnectCompleteStatus::Connect_InProgress) return;  // the running attempt goes on
    if (status != ConnectCompleteStatus::OK) {
        GlobalLogger::LogError("Connect failed with status " + std::to_string(100 + static_cast<int>(status)));
        return;
    }
    coordinator->SwitchClientState(PemtarClientState::Online);
    coordinator->CloseAllPanels();
    coordinator->Back(nullptr);
}

}  // namespace

Panel_Authenticate::Panel_Authenticate() : transport(std::make_unique<HttpTransport>()) {}

Panel_Authenticate::~Panel_Authenticate() = default;

Task<std::optional<std::string>> Panel_Authenticate::GetOnlineServices() {
    return GameExtensions::GetRequest(DeploymentSettings::Shared().OnlineServicesUrl(),
                                      OnlineServicesConfig::kFetchTimeoutSeconds, *transport);
}

Task<void> Panel_Authenticate::Setup() {
    auto self = WeakRef(this);
    auto fetching = GetOnlineServices();
    const std::optional<std::string> fetched = co_await std::move(fetching);
    if (!self) co_return;
    auto* coordinator = ClientCoordinator::Instance();
    const bool hasPurchase = coordinator ? coordinator->hasPurchase : true;
    const OnlineServicesConfig config = OnlineServicesConfig::Build(fetched.value_or(""), hasPurchase).ValueOrThrow();

    auto nakama = ServiceLocator::Find<NakamaManager>();
    nakama->SetConnection(config.connection);
    if (auto configuration = ServiceLocator::TryFind<GameConfigurationManager>()) {
        configuration->PhotonAppSetting = config.voice;
    }
    auto status = std::make_shared<std::optional<ConnectCompleteStatus>>();
    // Named before the await: g++ 12 destroys a lambda temporary inside a co_await expression
    // twice, which here freed the shared status while this frame still held it.
    auto connecting = nakama->Connect([status](ConnectCompleteStatus s) { *status = s; });
    co_await std::move(connecting);
    if (!status->has_value()) co_return;
    if (self) self->lastConnectStatus = *status;
    AfterConnect(ClientCoordinator::Instance(), **status);
}
