// ClientCoordinator's start-up half: the creation of the game's coordinator, the reset of the
// services, the engine settings, and the application's pause, resume and quit.
#include <chrono>
#include <exception>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "engine/TweenSystem.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/ClientWiring.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"
#include "framework/platform/NotificationManager.h"
#include "framework/platform/PlatformServices.h"

namespace {

constexpr size_t kTweenPoolSize = 3200;
constexpr int kFramesPerSecond = 60;
// A reminder can appear up to about this much later than its due time.
constexpr double kReminderPollSeconds = 1;

// The part of the reset that waits: the login screen, its set-up, then the reminders. Holds the
// coordinator weakly and the reset's own reminder service.
Task<void> ReloadGame(WeakRef<ClientCoordinator> self, std::shared_ptr<NotificationManager> notifications) {
    const auto& openLogin = ClientWiring::Shared().openLogin;
    // This runs inside a started task, after ResetServicesAndReloadGame has left its try block, so
    // the exception ends this task and does not reach the catch there.
    if (!openLogin) throw std::logic_error("the start-up wiring opens no login screen");
    const bool loginOpened = co_await openLogin(self);
    // Without a login screen no reminders are registered in this run.
    if (!loginOpened) co_return;
    using namespace std::chrono_literals;
    // Read after the login screen's wait, so the delays count from then. One reading serves both,
    // which keeps them exactly 96 hours apart: 72h is three days, 168h is seven.
    const auto now = std::chrono::system_clock::now();
    notifications->RegisterDayThreeNotification(now + 72h);
    notifications->RegisterDaySevenNotification(now + 168h);
}

// On the desktop, reminders that come due while the game runs are delivered here.
Task<void> DeliverDueReminders() {
    // The loop has no exit of its own. StartTheClient starts it, not the reset, so resetting the
    // services does not add a second poller.
    while (true) {
        co_await DelayRealtime(kReminderPollSeconds);
        // Looked up afresh each round. A null service or one of another type casts to null, and
        // the round does nothing.
        if (auto* desktop = dynamic_cast<DesktopNotifications*>(PlatformServices::Shared().notifications.get())) {
            desktop->Poll();
        }
    }
}

// An exception from one Shutdown skips the services still to come and goes to the caller. In a
// reset that means the registry is not cleared and nothing new starts.
void ShutDownServices() {
    // The newest first: later services lean on earlier ones while they stop.
    auto services = ServiceLocator::Services();
    for (auto it = services.rbegin(); it != services.rend(); ++it) (*it)->Shutdown();
}

}  // namespace

// Meant to run once for a coordinator: a second call would subscribe each handler again, so one
// link or reminder would be handled twice, and would start a second reminder loop.
void ClientCoordinator::StartTheClient() {
    auto& application = Application::Shared();
    // The handlers capture a bare this, so the subscriptions are kept in the coordinator's own
    // list and must not outlive it.
    applicationEvents.push_back(
        application.deepLinkActivated.Subscribe([this](const std::string& link) { onDeepLinkActivated(link); }));
    applicationEvents.push_back(application.pauseChanged.Subscribe([this](bool paused) { OnApplicationPause(paused); }));
    applicationEvents.push_back(application.applicationQuit.Subscribe([this] { OnApplicationQuit(); }));
    applicationEvents.push_back(NotificationManager::NotificationReceived().Subscribe(
        [this](const DeliveredNotification& reminder) { CreateToastMsg(reminder.title + "\n" + reminder.text); }));
    if (!application.absoluteURL.empty()) {
        // While the flag is set, HandleDeepLink logs a valid link and raises no purchase event.
        // The address is still recorded in deeplinkURL.
        readingLaunchLink = true;
        onDeepLinkActivated(application.absoluteURL);
        readingLaunchLink = false;
    } else {
        deeplinkURL = "[none]";
    }
    GetGameObject().SetSurvivesSceneReset(true);
    FireAndForget(StartTask([] { return DeliverDueReminders(); }));
    ResetServicesAndReloadGame();
}

// Works in two parts: the services are replaced at once, then ReloadGame waits for the login
// screen in a task. Any failure in the first part is logged and the second never starts.
void ClientCoordinator::ResetServicesAndReloadGame() {
    std::shared_ptr<NotificationManager> notifications;
    try {
        // The old services stop before the new ones start: an old socket, wait or subscription
        // must not act alongside the new registry.
        ShutDownServices();
        ServiceLocator::Clear();
        ServiceLocator::Init();
        ShownPopups.clear();

        auto* holder = sceneDataHolder.Get();
        // Checked after the old services are gone, so a failure here leaves the game without its
        // registered services.
        if (!holder || !holder->gameConfig) throw std::logic_error("the scene has no build configuration");
        const GameConfig& config = *holder->gameConfig;
        // Set before the services register, so what they log on the way already follows the
        // configured level.
        GlobalLogger::Level = config.logLevel;

        // The start-up list spans the later subsystems: the composition root registers it.
        const auto& registerServices = ClientWiring::Shared().registerServices;
        if (!registerServices) throw std::logic_error("the start-up wiring registers no services");
        registerServices(*this, config, *holder);
        // Held by shared pointer through the login wait, so a further reset that clears the
        // registry cannot destroy it under ReloadGame.
        notifications = ServiceLocator::TryFind<NotificationManager>();
        if (!notifications) throw std::logic_error("the start-up registered no NotificationManager");

        if (auto* tweens = TweenSystem::Current()) {
            tweens->SetCapacity(kTweenPoolSize);
        } else {
            GlobalLogger::LogWarning("ResetServicesAndReloadGame: no tween system to size");
        }
        GetGameObject().GetScene().Loop().SetTargetFrameRate(kFramesPerSecond);
        Application::Shared().runInBackground = true;
        Application::Shared().sleepTimeout = SleepTimeout::NeverSleep;
    } catch (const std::exception& e) {
        // The steps done stay done; the later ones do not run.
        GlobalLogger::LogException(e);
        return;
    }
    FireAndForget(StartTask([self = WeakRef(this), notifications] { return ReloadGame(self, notifications); }));
}

void ClientCoordinator::InitializeDomesticStorePurchasing() {
    const auto& registerPurchaseManager = ClientWiring::Shared().registerPurchaseManager;
    if (!registerPurchaseManager) throw std::logic_error("the start-up wiring has no purchase manager");
    const auto* holder = sceneDataHolder.Get();
    if (!holder || !holder->gameConfig) throw std::logic_error("the scene has no build configuration");
    // Assigned only when the wiring returns; if a check above throws, hasPurchase keeps its
    // earlier value.
    hasPurchase = registerPurchaseManager(*this, *holder->gameConfig);
}

void ClientCoordinator::FallBackToZarinpal() {
    const auto& fallBack = ClientWiring::Shared().fallBackToZarinpal;
    if (!fallBack) throw std::logic_error("the start-up wiring has no web payment");
    fallBack(*this);
}

bool ClientCoordinator::IsAppInstalled(const std::string& packageName) const {
    GlobalLogger::Log("ITS " + packageName);
    const auto& device = PlatformServices::Shared().storeDevice;
    // Without a store device the answer is false, the same as for a package that is not installed.
    return device && device->IsAppInstalled(packageName);
}

bool ClientCoordinator::IsVatanTimeZone() const {
    const auto& device = PlatformServices::Shared().storeDevice;
    return device && device->IsHomeTimeZone();
}

// Null until the start-up has registered one, and again after a reset clears the registry.
std::shared_ptr<BIManager> ClientCoordinator::biManager() { return ServiceLocator::TryFind<BIManager>(); }

// Can arrive when no game server or broker is registered, so each is tested before use.
void ClientCoordinator::OnApplicationPause(bool paused) {
    auto nakama = IGameServer::Find();
    if (paused) {
        if (nakama) FireAndForget(nakama->UpdateSelfStatus(FriendStatus::Offline));
        return;
    }
    if (auto broker = ServiceLocator::TryFind<EventBroker>(); broker && broker->AppGainedFocus.HasListeners()) {
        broker->AppGainedFocus.Raise();
    }
    if (nakama) {
        // The status is worked out from the open panels, not restored from before the pause: with
        // Panel_Party up the player returns as Matchmaking, otherwise as Menu.
        auto status = PanelIsUpByName("Panel_Party") ? FriendStatus::Matchmaking : FriendStatus::Menu;
        FireAndForget(nakama->UpdateSelfStatus(status));
    }
}

void ClientCoordinator::OnApplicationQuit() {
    if (auto nakama = IGameServer::Find()) {
        // Nothing here waits for the update, so the quit does not depend on its finishing.
        FireAndForget(nakama->UpdateSelfStatus(FriendStatus::Offline));
    }
}
