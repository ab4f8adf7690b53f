/*
 * Connects the lower layers to features they do not include, by storing callbacks in shared
 * tables. BuildClient installs these callbacks first, then registers the templates, then builds
 * the scene. The lambdas stored here receive the manager or coordinator as an argument, or look up
 * a service when they run, so they can be set before those objects exist. The service list is
 * likewise only stored, and runs when ClientWiring's hook is called.
 */
#include "app/ClientComposition.h"

#include "app/NakamaGameServer.h"
#include "app/ProgressionInviteFriendUnlock.h"
#include "board/BoardTemplates.h"
#include "board/Popup_OfflineOptions.h"
#include "economy/AdManager.h"
#include "economy/AdsWiring.h"
#include "economy/EconomyTemplates.h"
#include "economy/IAPManager.h"
#include "economy/PurchaseMarketChoice.h"
#include "engine/storage/DeviceId.h"
#include "framework/assets/AssetLoader.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/ClientScene.h"
#include "framework/core/ClientWiring.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/EventBroker.h"
#include "framework/FrameworkTemplates.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/NotificationManager.h"
#include "framework/platform/SentryManager.h"
#include "groups/GroupsTemplates.h"
#include "home/HomeTemplates.h"
#include "match/MatchTemplates.h"
#include "match/MatchRejoinOpening.h"
#include "party/PartyTemplates.h"
#include "progression/ProgressionFetchers.h"
#include "progression/ProgressionManager.h"
#include "progression/ProgressionTemplates.h"
#include "luckywheel/LuckyWheelTemplates.h"
#include "referral/ReferralTemplates.h"
#include "rewards/RewardsTemplates.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "server/ServerTemplates.h"
#include "social/SocialTemplates.h"
#include "tournament/TournamentTemplates.h"

namespace {

// The start-up list of the services, in its order: later ones find earlier ones as they start.
void RegisterStartUpServices(ClientCoordinator& coordinator, const GameConfig& config, SceneDataHolder& holder) {
    ServiceLocator::Register(std::make_shared<EventBroker>());
    ServiceLocator::Register(std::make_shared<BIManager>(config.market, config.developerMode));
    ServiceLocator::Register(std::make_shared<NakamaManager>());
    // Kept in a local because CosmeticLoader takes this same instance in its constructor; the two
    // must go on sharing one loader.
    auto assetLoader = std::make_shared<AssetLoader>();
    ServiceLocator::Register(assetLoader);
    ServiceLocator::Register(std::make_shared<CosmeticLoader>(assetLoader, holder.cosmeticDataScriptableObject));
    ServiceLocator::Register(std::make_shared<NotificationManager>());
    ServiceLocator::Register(std::make_shared<ProgressionManager>(config.progressions));
    // Looks up ProgressionManager each time it is asked, so it needs no pointer here and answers
    // false while none is registered.
    ServiceLocator::Register(std::make_shared<ProgressionInviteFriendUnlock>());
    // The one step of the list that goes through the coordinator instead of registering an object
    // directly. Keep its place when adding services around it.
    coordinator.InitializeDomesticStorePurchasing();
    ServiceLocator::Register(std::make_shared<GameConfigurationManager>(
        config.market, config.clientVersionCode, config.gameplayVersionCode, DeviceId::Shared()));
    ServiceLocator::Register(std::make_shared<AdManager>());
    ServiceLocator::Register(std::make_shared<SentryManager>(true));
}

// The login screen in place of the top screen, then its set-up. Holds the screen weakly.
Task<bool> OpenLogin(WeakRef<ClientCoordinator> coordinator) {
    // The weak reference may already be empty when the task starts. The coordinator is not used
    // again after the await below, so one test is enough here.
    if (!coordinator) co_return false;
    // False replaces the top screen; true, as used for the leaderboards, keeps it underneath.
    auto opening = coordinator->OpenPanelAsync<Panel_Authenticate>(false);
    Panel_Authenticate* login = co_await std::move(opening);
    // No panel came of the opening, and false tells the caller so. True further down means the
    // panel opened and Setup ran to its end, whatever came of it.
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
    // The plain pointer is enough here: this coroutine does not suspend between the null test and
    // the call, while the login screen is held across an awaited Setup.
    options->Setup();
    co_return true;
}

}  // namespace

void InstallClientWiring() {
    // Installs a function, not an instance: each lookup wraps the NakamaManager registered at that
    // moment, so this may run before there is one and stays right after it is replaced.
    IGameServer::InstallFinder(&NakamaGameServer::FindRegistered);
    InstallRewardsWiring();
    InstallAdsWiring();
    InstallReferralWiring();
    InstallLuckyWheelWiring();
    InstallTournamentWiring();
    auto& sections = NakamaManager::Sections();
    // The list is assigned whole, not appended to, so a second install leaves five entries and not
    // ten; appending would subscribe each group of events twice.
    sections.subscribeSocketEvents = {
        [](NakamaManager& n) { n.InitializeMatchEvents(); },
        [](NakamaManager& n) { n.InitializePartyEvents(); },
        [](NakamaManager& n) { n.InitializeNotificationEvents(); },
        [](NakamaManager& n) { n.InitializeChatChannelEvents(); },
        [](NakamaManager& n) { n.InitializeStatusEvents(); },
    };
    sections.leaveMatch = [](NakamaManager& n) { return n.LeaveMatch(); };
    sections.hasGroup = [](NakamaManager& n) { return n.HasGroup(); };
    sections.acceptPartyInvite = [](NakamaManager& n, PartyInviteData invitation) { n.OnAcceptPartyInvite(std::move(invitation)); };
    auto& fetchers = NakamaManager::Fetchers();
    fetchers.GetArenaTypeItems = [](NakamaManager& n) { return n.GetArenaTypeItems(); };
    // Fills its entries in the same shared table. The lines around it set single members and never
    // assign the table as a whole, which would wipe what this call put in.
    InstallProgressionFetchers(fetchers);
    fetchers.GetMmrDataConfig = [](NakamaManager& n) { return n.GetMmrDataConfig(); };
    fetchers.GetInventoryItems = [](NakamaManager& n) { return n.GetInventoryItems(); };
    fetchers.GetDeveloperAnnouncementData = [](NakamaManager& n) { return n.GetDeveloperAnnouncementData(); };
    fetchers.GetEmailVerificationDataConfig = [](NakamaManager& n) { return n.GetEmailVerificationDataConfig(); };
    fetchers.TryRejoinMatch = [](NakamaManager& n) { return n.TryRejoinMatch(); };
    fetchers.GetGroupConfig = [](NakamaManager& n) { return n.GetGroupConfig(); };
    fetchers.FollowAllFriends = [](NakamaManager& n) { return n.FollowAllFriends(); };
    fetchers.JoinDirectChatAllMutualFriend = [](NakamaManager& n) { return n.JoinDirectChatAllMutualFriend(); };
    auto& login = Panel_Authenticate::Sections();
    // Shares its member name with the ClientWiring hook below but gets a different function, so
    // the two are not interchangeable.
    login.fallBackToZarinpal = &PurchaseMarketChoice::SwitchToWebPayment;
    login.afterServerData = [] {
        // With no purchase manager registered this does nothing. Otherwise the crediting is
        // started and not awaited, so the login does not wait for it and gets no result from it.
        if (auto purchases = ServiceLocator::TryFind<IAPManager>()) FireAndForget(purchases->CreditKeptPurchases());
    };
    login.openRejoinedMatch = [](WeakRef<ClientCoordinator> coordinator, std::string matchId) {
        return ::OpenRejoinedMatch(coordinator, std::move(matchId));
    };
    auto& wiring = ClientWiring::Shared();
    // Stored for later because it needs the coordinator, the configuration and the scene data,
    // which are passed in when the hook is called.
    wiring.registerServices = &RegisterStartUpServices;
    wiring.registerPurchaseManager = &PurchaseMarketChoice::InitializeDomesticStorePurchasing;
    wiring.fallBackToZarinpal = &PurchaseMarketChoice::FallBackToZarinpal;
    wiring.openLogin = [](WeakRef<ClientCoordinator> coordinator) { return OpenLogin(coordinator); };
    wiring.openOfflineOptions = [](WeakRef<ClientCoordinator> coordinator) { return OpenOfflineOptions(coordinator); };
}

void RegisterScreenTemplates(AssetCatalogue& catalogue) {
    // A new folder with screens of its own needs a line here: BuildClient passes the catalogue to
    // nothing else before the scene is built.
    RegisterFrameworkTemplates(catalogue);
    RegisterBoardTemplates(catalogue);
    RegisterServerTemplates(catalogue);
    RegisterMatchTemplates(catalogue);
    RegisterPartyTemplates(catalogue);
    RegisterEconomyTemplates(catalogue);
    RegisterRewardsTemplates(catalogue);
    RegisterProgressionTemplates(catalogue);
    RegisterTournamentTemplates(catalogue);
    RegisterSocialTemplates(catalogue);
    RegisterGroupsTemplates(catalogue);
    RegisterReferralTemplates(catalogue);
    RegisterLuckyWheelTemplates(catalogue);
    RegisterHomeTemplates(catalogue);
}

ClientCoordinator& BuildClient(Scene& scene, AssetCatalogue& catalogue) {
    // Hooks and templates go in before Build, so whatever the scene starts while it is being built
    // finds them in place. The returned reference carries no ownership.
    InstallClientWiring();
    RegisterScreenTemplates(catalogue);
    return ClientScene::Build(scene, catalogue);
}
