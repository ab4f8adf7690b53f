#include "app/ClientComposition.h"

#include "app/MainScreenWiring.h"
#include "app/NakamaGameServer.h"
#include "board/BoardTemplates.h"
#include "board/Popup_OfflineOptions.h"
#include "economy/AdManager.h"
#include "economy/EconomyTemplates.h"
#include "economy/IAPManager.h"
#include "engine/storage/DeviceId.h"
#include "framework/AssetLoader.h"
#include "framework/BIManager.h"
#include "framework/ClientCoordinator.h"
#include "framework/ClientScene.h"
#include "framework/ClientWiring.h"
#include "framework/CosmeticLoader.h"
#include "framework/EventBroker.h"
#include "framework/FrameworkTemplates.h"
#include "framework/GlobalLogger.h"
#include "framework/NotificationManager.h"
#include "framework/SentryManager.h"
#include "groups/GroupsTemplates.h"
#include "match/MatchTemplates.h"
#include "match/Panel_OnlineGame.h"
#include "party/PartyTemplates.h"
#include "progression/ProgressionManager.h"
#include "progression/ProgressionTemplates.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "server/ServerTemplates.h"
#include "social/SocialTemplates.h"

namespace {

// The start-up list of the services, in its order: later ones find earlier ones as they start.
void RegisterStartUpServices(ClientCoordinator& coordinator, const GameConfig& config, SceneDataHolder& holder) {
    ServiceLocator::Register(std::make_shared<EventBroker>());
    ServiceLocator::Register(std::make_shared<BIManager>(config.market, config.developerMode));
    ServiceLocator::Register(std::make_shared<NakamaManager>());
    auto assetLoader = std::make_shared<AssetLoader>();
    ServiceLocator::Register(assetLoader);
    ServiceLocator::Register(std::make_shared<CosmeticLoader>(assetLoader, holder.cosmeticDataScriptableObject));
    ServiceLocator::Register(std::make_shared<NotificationManager>());
    ServiceLocator::Register(std::make_shared<ProgressionManager>(config.progressions));
    coordinator.InitializeDomesticStorePurchasing();
    ServiceLocator::Register(std::make_shared<GameConfigurationManager>(
        config.market, config.clientVersionCode, config.gameplayVersionCode, DeviceId::Shared()));
    ServiceLocator::Register(std::make_shared<AdManager>());
    ServiceLocator::Register(std::make_shared<SentryManager>(true));
}

// Store billing or web payment is chosen with the economy work; until then one empty purchase
// manager stands where it will be, and purchasing stays offered.
bool RegisterPurchaseManager(const GameConfig&) {
    ServiceLocator::Register(std::make_shared<IAPManager>());
    return true;
}

// The login screen in place of the top screen, then its set-up. Holds the screen weakly.
Task<bool> OpenLogin(WeakRef<ClientCoordinator> coordinator) {
    if (!coordinator) co_return false;
    auto opening = coordinator->OpenPanelAsync<Panel_Authenticate>(false);
    Panel_Authenticate* login = co_await std::move(opening);
    if (!login) co_return false;
    auto loginRef = WeakRef(login);
    co_await loginRef->Setup();
    co_return true;
}

// The offline options in place of the top dialog, then its set-up.
Task<bool> OpenOfflineOptions(WeakRef<ClientCoordinator> coordinator) {
    if (!coordinator) co_return false;
    auto opening = coordinator->OpenPopupAsync<Popup_OfflineOptions>(false);
    Popup_OfflineOptions* options = co_await std::move(opening);
    if (!options) co_return false;
    options->Setup();
    co_return true;
}

// The web payment in place of store billing, when the game configuration asks for it. The
// purchase manager and the home-region test come with the economy work; until then the empty
// manager is replaced and purchasing stays offered.
void FallBackToZarinpal(ClientCoordinator& coordinator) {
    ServiceLocator::UnRegister<IAPManager>();
    coordinator.hasPurchase = true;
    ServiceLocator::Register(std::make_shared<IAPManager>());
}

// A stored match the server still holds: the match screen in place of the login. Its set-up
// with the board and the match id comes with the match screen's own work.
Task<void> OpenRejoinedMatch(WeakRef<ClientCoordinator> coordinator, std::string matchId) {
    if (!coordinator) co_return;
    GlobalLogger::Log("Rejoining match " + matchId);
    auto opening = coordinator->OpenPanelAsync<Panel_OnlineGame>(false);
    (void)co_await std::move(opening);
}

}  // namespace

void InstallClientWiring() {
    IGameServer::InstallFinder(&NakamaGameServer::FindRegistered);
    InstallMainScreenWiring();
    auto& sections = NakamaManager::Sections();
    sections.subscribeSocketEvents = {
        [](NakamaManager& n) { n.InitializeMatchEvents(); },
        [](NakamaManager& n) { n.InitializePartyEvents(); },
        [](NakamaManager& n) { n.InitializeNotificationEvents(); },
        [](NakamaManager& n) { n.InitializeChatChannelEvents(); },
        [](NakamaManager& n) { n.InitializeStatusEvents(); },
    };
    sections.leaveMatch = [](NakamaManager& n) { return n.LeaveMatch(); };
    auto& fetchers = NakamaManager::Fetchers();
    fetchers.GetArenaTypeItems = [](NakamaManager& n) { return n.GetArenaTypeItems(); };
    fetchers.GetMmrDataConfig = [](NakamaManager& n) { return n.GetMmrDataConfig(); };
    fetchers.GetDeveloperAnnouncementData = [](NakamaManager& n) { return n.GetDeveloperAnnouncementData(); };
    fetchers.GetEmailVerificationDataConfig = [](NakamaManager& n) { return n.GetEmailVerificationDataConfig(); };
    fetchers.TryRejoinMatch = [](NakamaManager& n) { return n.TryRejoinMatch(); };
    auto& login = Panel_Authenticate::Sections();
    login.fallBackToZarinpal = &FallBackToZarinpal;
    login.openRejoinedMatch = [](WeakRef<ClientCoordinator> coordinator, std::string matchId) {
        return OpenRejoinedMatch(coordinator, std::move(matchId));
    };
    auto& wiring = ClientWiring::Shared();
    wiring.registerServices = &RegisterStartUpServices;
    wiring.registerPurchaseManager = &RegisterPurchaseManager;
    wiring.openLogin = [](WeakRef<ClientCoordinator> coordinator) { return OpenLogin(coordinator); };
    wiring.openOfflineOptions = [](WeakRef<ClientCoordinator> coordinator) { return OpenOfflineOptions(coordinator); };
}

void RegisterScreenTemplates(AssetCatalogue& catalogue) {
    RegisterFrameworkTemplates(catalogue);
    RegisterBoardTemplates(catalogue);
    RegisterServerTemplates(catalogue);
    RegisterMatchTemplates(catalogue);
    RegisterPartyTemplates(catalogue);
    RegisterEconomyTemplates(catalogue);
    RegisterProgressionTemplates(catalogue);
    RegisterSocialTemplates(catalogue);
    RegisterGroupsTemplates(catalogue);
}

ClientCoordinator& BuildClient(Scene& scene, AssetCatalogue& catalogue) {
    InstallClientWiring();
    RegisterScreenTemplates(catalogue);
    return ClientScene::Build(scene, catalogue);
}
