/*
 * Runs FirebaseManager through its start-up on a virtual clock and checks three endings: it stays
 * off, it becomes ready and later gets a push token, or it fails and reports that to Sentry and as
 * a design event. Readiness and the token are read through static calls, so what a test sees
 * depends on how many frames it has run since Start. The recording platform holds the Firebase
 * double and collects whatever was sent.
 */
#include "framework/platform/FirebaseManager.h"

#include <gtest/gtest.h>

#include "framework/analytics/BIManager.h"
#include "framework/platform/SentryManager.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/framework/RecordingPlatform.h"

namespace {

class FirebaseManagerTest : public ::testing::Test {
protected:
    // Both services are registered before a manager exists, because the failure test expects its
    // reports to go out through them.
    FirebaseManagerTest() {
        ServiceLocator::Register(std::make_shared<BIManager>(Market::Bazaar, false));
        ServiceLocator::Register(std::make_shared<SentryManager>(true));
    }
    // The flags are set after AddComponent but before a frame runs. The object starts in its first
    // frame, so the manager sees them in time.
    FirebaseManager& Start(bool active, bool developerMode) {
        auto& manager = world.scene.CreateObject("Firebase").AddComponent<FirebaseManager>();
        manager.IsActive = active;
        manager.developerMode = developerMode;
        return manager;
    }
    FirebaseStandin& Standin() { return static_cast<FirebaseStandin&>(*platform.services.firebase); }

    // Must stay above platform, whose initializer reads the data folder's path from it.
    FrameworkTestWorld world;
    RecordingPlatform platform{world.data.path};
};

// The developer build goes in with IsActive true and must come out false, so the manager clears
// the flag itself. Five frames are more than the two a successful start takes.
TEST_F(FirebaseManagerTest, SwitchedOffOrDeveloperBuildsNeverBecomeReady) {
    struct Case {
        const char* name;
        bool active;
        bool developerMode;
    };
    for (const auto& c : {Case{"switched off", false, false}, Case{"developer build", true, true}}) {
        SCOPED_TRACE(c.name);
        auto& manager = Start(c.active, c.developerMode);
        world.RunFrames(5);
        EXPECT_FALSE(FirebaseManager::IsInitialized());
        EXPECT_FALSE(manager.IsActive);
        EXPECT_FALSE(FirebaseManager::PushToken());
    }
    EXPECT_TRUE(platform.Sent("firebase", "log_level").empty());
}

TEST_F(FirebaseManagerTest, ReadyBeforeTheFirstTokenArrives) {
    Start(true, false);
    world.RunFrames(1);  // the object starts; the dependency check answers on the next frame
    EXPECT_FALSE(FirebaseManager::IsInitialized());
    world.RunFrames(1);
    EXPECT_TRUE(FirebaseManager::IsInitialized());
    // Readiness comes in frame 2 and the token in frame 3, so callers can meet an initialized
    // manager that has no token yet.
    EXPECT_FALSE(FirebaseManager::PushToken());
    world.RunFrames(1);
    EXPECT_EQ(FirebaseManager::PushToken(), "test-push-token");

    // A later delivery replaces the token at once, without a frame in between.
    Standin().DeliverToken("rotated");
    EXPECT_EQ(FirebaseManager::PushToken(), "rotated");
}

// The dependency status is bad in both cases; whether the check throws decides between a warning
// and a fatal report.
TEST_F(FirebaseManagerTest, AFailedSetUpIsReportedOnceToEachService) {
    struct Case {
        const char* name;
        bool throws;
        std::string level;
        std::string message;
        std::string designId;
    };
    const std::vector<Case> cases{
        {"dependencies missing", false, "warning", "FirebaseManager Not Initialized!",
         "Investigate:Firebase:FirebaseManager Not Initialized"},
        {"check throws", true, "fatal", "FirebaseManager Exception: dependency check failed",
         "Investigate:Firebase:Exception CheckAndFixDependencies"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one outbox, so without this the second would also count the first one's
        // report.
        platform.outbox->Clear();
        Standin().SetDependencyStatus(FirebaseDependencyStatus::UnavailableMissing);
        Standin().SetDependencyCheckThrows(c.throws);
        Start(true, false);
        world.RunFrames(4);
        EXPECT_FALSE(FirebaseManager::IsInitialized());
        auto reports = platform.Sent("sentry", "message");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].fields["level"], c.level);
        EXPECT_EQ(reports[0].fields["message"], c.message);
        EXPECT_EQ(platform.DesignIds(), std::vector<std::string>{c.designId});
    }
}

}  // namespace
