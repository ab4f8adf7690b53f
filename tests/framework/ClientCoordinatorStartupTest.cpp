/*
 * Starts the whole client headless and checks what the start-up leaves behind: the registered
 * services and their order, the login screen, the application's settings and the pending
 * reminders. Each test gets a fresh ClientTestWorld from the fixture and calls client.Start(),
 * which builds the scene and runs frames until the login is up. The reset tests then call
 * ResetServicesAndReloadGame and compare the new state with what they kept from before. Services
 * and the running coordinator are reached through process-wide lookups, so anything belonging to
 * the old set has to be fetched before the reset replaces it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "economy/IAPManager.h"
#include "engine/Console.h"
#include "framework/core/EventBroker.h"
#include "framework/platform/NotificationManager.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/platform/SentryManager.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"
#include "tests/framework/ClientTestWorld.h"

namespace {

using Clock = std::chrono::system_clock;
using namespace std::chrono_literals;

// Compared as a whole list, so a missing, added or moved service fails. The first start and the
// reset are held to this same order.
const std::vector<std::string> kRegistryOrder{
    "EventBroker",        "BIManager",  "NakamaManager",    "AssetLoader",
    "CosmeticLoader",     "NotificationManager", "ProgressionManager", "ProgressionInviteFriendUnlock", "IAPManager",
    "GameConfigurationManager", "AdManager", "SentryManager",
};

class StartUpTest : public ::testing::Test {
protected:
    // The cast is unchecked: it holds only while the platform's notification service really is a
    // DesktopNotifications.
    DesktopNotifications& Reminders() {
        return static_cast<DesktopNotifications&>(*client.platform.services.notifications);
    }
    std::vector<std::string> PendingTitles() {
        std::vector<std::string> titles;
        for (const auto& p : Reminders().PendingNotifications()) titles.push_back(p.notification.title);
        return titles;
    }

    ClientTestWorld<FrameworkTestWorld> client;
};

TEST_F(StartUpTest, TheWholeStartUpRunsHeadless) {
    // Taken before the start, so it is a lower bound for the moment the reminders are scheduled,
    // whichever frame that happens in.
    const auto before = Clock::now();
    auto& coordinator = client.Start();
    ASSERT_EQ(ClientCoordinator::Instance(), &coordinator);
    EXPECT_TRUE(client.LoginIsUp());
    EXPECT_EQ(coordinator.panelStack().size(), 1u);
    EXPECT_EQ(client.RegistryOrder(), kRegistryOrder);
    EXPECT_TRUE(coordinator.GetGameObject().SurvivesSceneReset());
    EXPECT_EQ(coordinator.deeplinkURL, "[none]");

    EXPECT_EQ(client.tweens.Capacity(), 3200u);
    EXPECT_EQ(client.world.loop.TargetFrameRate(), 60);
    EXPECT_TRUE(Application::Shared().runInBackground);
    EXPECT_EQ(Application::Shared().sleepTimeout, SleepTimeout::NeverSleep);

    // The reminders follow the login's set-up, which ends once its connection attempt has.
    client.world.loop.RunUntil([&] { return !PendingTitles().empty(); }, 20000);
    // An ASSERT, because the lines below index entries 0 and 1 and would read past the end of a
    // shorter list.
    ASSERT_EQ(PendingTitles(), (std::vector<std::string>{"هی، هنوز اینجا هستی؟ 🎮", "کجایی رفیق؟ 😎"}));
    const auto& pending = Reminders().PendingNotifications();
    // The exact moment of scheduling is unknown, so the fire time is boxed in. If it was scheduled
    // 2 s after `before`, it is due at `before` + 72 h + 2 s, which lies between the two bounds.
    // The second reminder follows at 168 h, seven days.
    EXPECT_GE(pending[0].notification.fireTime, before + 72h);
    EXPECT_LE(pending[0].notification.fireTime, Clock::now() + 72h);
    EXPECT_GE(pending[1].notification.fireTime, before + 168h);
}

TEST_F(StartUpTest, ASecondCoordinatorLeavesTheRunningOneAlone) {
    auto& coordinator = client.Start();
    // `auto` makes a copy of the list here, so a later change to the registry would show in the
    // comparison.
    const auto services = ServiceLocator::Services();
    auto& second = client.world.scene.CreateObject("ClientCoordinator (2)");
    // Declared outside the block and weak, so that it can still be asked once the component is
    // gone; a plain reference would dangle.
    WeakRef<ClientCoordinator> intruderRef;
    {
        // The fields are set while the batch is open, and it ends with the inner block, before the
        // first frame runs.
        auto batch = client.world.scene.DeferCreation();  // set up as the game's builder does
        auto& intruder = second.AddComponent<ClientCoordinator>();
        intruder.startsTheClient = true;
        intruder.sceneDataHolder = coordinator.sceneDataHolder;
        intruderRef = WeakRef(&intruder);
    }
    client.world.RunFrames(2);

    // An empty reference means that the second component was destroyed within the two frames,
    // though it was told to start the client.
    EXPECT_FALSE(intruderRef);
    EXPECT_EQ(ClientCoordinator::Instance(), &coordinator);
    EXPECT_EQ(ServiceLocator::Services(), services);
    EXPECT_TRUE(client.LoginIsUp());
    EXPECT_EQ(Reminders().PendingNotifications().size(), 2u);
}

TEST_F(StartUpTest, AResetStopsTheOldServicesAndBuildsNewOnesBrokerFirst) {
    auto& coordinator = client.Start();
    // The loop after the reset looks up each new service in this copy, so it has to be taken now.
    const auto oldServices = ServiceLocator::Services();
    auto oldFacade = ServiceLocator::Find<NakamaManager>();
    // The login's attempt never reaches a server here, so the connected state is set by hand.
    // Without it the checks on the old facade could pass although the reset had closed nothing.
    oldFacade->socket = std::make_shared<NakamaSocket>(NakamaConnectionSettings{});
    oldFacade->IsConnected = true;
    auto* dialog = coordinator.OpenPopup<Popup_Message>();
    auto dialogRef = WeakRef(dialog);
    auto oldLogin = WeakRef(coordinator.currentPanel());

    coordinator.ResetServicesAndReloadGame();
    client.world.RunFrames(5);

    EXPECT_EQ(client.RegistryOrder(), kRegistryOrder);
    for (const auto& service : ServiceLocator::Services()) {
        // std::find returns end() when nothing matches, so equality with end() means the service
        // was not in the old list.
        EXPECT_EQ(std::find(oldServices.begin(), oldServices.end(), service), oldServices.end())
            << detail::ReadableTypeName(typeid(*service)) << " is an old object";
    }
    // The old facade's socket is closed, so it cannot act alongside the new one.
    EXPECT_EQ(oldFacade->socket, nullptr);
    EXPECT_FALSE(oldFacade->IsConnected);
    // The login screen replaced the top screen; the open dialog stayed.
    EXPECT_FALSE(oldLogin);
    EXPECT_TRUE(client.LoginIsUp());
    EXPECT_EQ(coordinator.panelStack().size(), 1u);
    EXPECT_TRUE(dialogRef);
    // Each reset schedules the return reminders anew, in place of the pending ones.
    EXPECT_EQ(Reminders().PendingNotifications().size(), 2u);
}

TEST_F(StartUpTest, TheOldReporterStopsWaitingForThePlayer) {
    client.Start();
    // Looked up before the reset; the same call afterwards would give the new facade.
    auto oldFacade = ServiceLocator::Find<NakamaManager>();
    client.coordinator->ResetServicesAndReloadGame();
    // The old facade logs in late: its reporter no longer waits to name the player.
    oldFacade->IsConnected = true;
    // Both the flag and the user data are set before frames run, so a reporter still waiting would
    // find a logged-in player and send a "user" entry.
    oldFacade->selfNakamaUserData = std::make_shared<NakamaUserData>();
    client.world.RunFrames(5);
    EXPECT_TRUE(client.platform.Sent("sentry", "user").empty());
}

TEST_F(StartUpTest, ALaunchLinkIsLoggedAndDropped) {
    // Created before the start, as the link is logged while the start-up runs.
    ConsoleCapture capture;
    auto& coordinator = client.Start("https://pay.example/return/tarnopemtar://game?Tarnowix_DLT_300?tx=9");
    // The link is kept whole, with its inner scheme and both question marks. A start without a
    // link leaves "[none]" here instead.
    EXPECT_EQ(coordinator.deeplinkURL, "https://pay.example/return/tarnopemtar://game?Tarnowix_DLT_300?tx=9");
    EXPECT_TRUE(capture.Contains("Deep link received: "));
    EXPECT_TRUE(capture.Contains("launched the app"));
    EXPECT_TRUE(client.LoginIsUp()) << "the start-up goes on";
}

TEST_F(StartUpTest, EachResetTakesTheLogLevelFromTheBuildConfiguration) {
    client.Start();
    // The config is copied, changed and then swapped in whole, so a holder of the first object
    // sees no change.
    auto config = std::make_shared<GameConfig>(*client.coordinator->sceneDataHolder->gameConfig);
    config->logLevel = LogLevel::Warning;
    client.coordinator->sceneDataHolder->gameConfig = config;
    client.coordinator->ResetServicesAndReloadGame();
    // No frame is run in between: the level has to be set by the time the reset call returns.
    // ClientTestWorld's destructor puts it back to Log for the next test.
    EXPECT_EQ(GlobalLogger::Level, LogLevel::Warning);
}

}  // namespace
