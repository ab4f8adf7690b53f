/*
 * Checks what SentryManager puts in the recording platform's outbox: messages while it is enabled,
 * and the player's identity once a login is seen. The fixture registers a NakamaManager, sets its
 * login fields by hand and runs frames on the virtual clock. Login timing is thus tested without a
 * server or real waiting.
 */
#include "framework/platform/SentryManager.h"

#include <gtest/gtest.h>

#include "server/NakamaManager.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/framework/RecordingPlatform.h"

namespace {

class SentryManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<NakamaManager> Facade() {
        auto nakama = std::make_shared<NakamaManager>();
        ServiceLocator::Register(nakama);
        return nakama;
    }
    // Sets the connection flag and the user data directly, in place of a real login.
    static void LogIn(NakamaManager& nakama) {
        nakama.IsConnected = true;
        nakama.selfNakamaUserData = std::make_shared<NakamaUserData>();
        nakama.selfNakamaUserData->UserID = "user-1";
        nakama.selfNakamaUserData->Username = "dots";
    }
    // Frames of real time on the virtual clock.
    void RunSeconds(double seconds) {
        // The target is fixed up front and whole frames run until it is reached, so the run may
        // end slightly past it.
        double until = world.loop.UnscaledTime() + seconds;
        while (world.loop.UnscaledTime() < until) world.loop.RunFrame();
    }

    FrameworkTestWorld world;
    // Needs world's data folder, so it must stay declared after world.
    RecordingPlatform platform{world.data.path};
};

// Three messages go in and two come out, in call order; the disabled manager's is dropped.
TEST_F(SentryManagerTest, MessagesGoOutOnlyWhileEnabled) {
    SentryManager enabled(true);
    SentryManager disabled(false);
    enabled.CaptureMessageError("NakamaManager Connect NewSocket : refused");
    enabled.CaptureMessageWarning("FirebaseManager Not Initialized!");
    disabled.CaptureMessageFatal("dropped");
    auto sent = platform.Sent("sentry", "message");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].fields["level"], "error");
    EXPECT_EQ(sent[1].fields["message"], "FirebaseManager Not Initialized!");
}

TEST_F(SentryManagerTest, ThePlayerIsNamedOnceLoggedInWithinTheWait) {
    auto nakama = Facade();
    SentryManager sentry(true);
    // Ten seconds must stay below kUserWaitSeconds, or the later login would come too late to be
    // noticed.
    RunSeconds(10);
    EXPECT_TRUE(platform.Sent("sentry", "user").empty());
    LogIn(*nakama);
    RunSeconds(0.1);
    auto users = platform.Sent("sentry", "user");
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].fields["id"], "user-1");
    EXPECT_EQ(users[0].fields["username"], "dots");
}

TEST_F(SentryManagerTest, ALoginSlowerThanTheWaitLeavesTheReportsWithoutAUser) {
    auto nakama = Facade();
    SentryManager sentry(true);
    // One second past the wait, so the login that follows finds nobody waiting for it.
    RunSeconds(SentryManager::kUserWaitSeconds + 1);
    LogIn(*nakama);
    RunSeconds(1);
    EXPECT_TRUE(platform.Sent("sentry", "user").empty());
}

}  // namespace
