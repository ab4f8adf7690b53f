/*
 * Drives the microphone permission component with an answer chosen in advance and records the
 * values its static event raises. A test picks the answer, creates a component on a scene object,
 * calls CheckPermission and then runs frames, because a requested answer comes on a later frame.
 * The handler writes to one shared list, so values from several components in a test land together
 * and are cleared where only the later ones matter.
 */
#include "framework/platform/PermissionCtrl.h"

#include <gtest/gtest.h>

#include "framework/analytics/BIManager.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/framework/RecordingPlatform.h"

namespace {

class PermissionCtrlTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the manager is registered with the world and the
    // platform already in place.
    PermissionCtrlTest() { ServiceLocator::Register(std::make_shared<BIManager>(Market::Bazaar, false)); }
    // Replaces the permission service and installs the whole set again. Call it before
    // CheckPermission, so that the component meets the chosen answer.
    void Answer(PermissionAnswer answer) {
        platform.services.permissions = std::make_shared<DesktopPermissions>(world.data.path / "mic.json", answer);
        PlatformServices::Install(platform.services);
    }
    PermissionCtrl& Create() { return world.scene.CreateObject("Mic").AddComponent<PermissionCtrl>(); }

    FrameworkTestWorld world;
    // Needs the path from world, so world must stay declared above it.
    RecordingPlatform platform{world.data.path};
    std::vector<bool> raised;
    // Declared after raised, so it is destroyed before the list its handler writes to.
    EventSubscription listening =
        PermissionCtrl::MicrophonePermissionCallback().Subscribe([this](bool value) { raised.push_back(value); });
};

TEST_F(PermissionCtrlTest, AGrantedPermissionIsNotAskedFor) {
    Answer(PermissionAnswer::Granted);
    Create().CheckPermission();  // the first time asks
    world.RunFrames(1);
    // Drops the first component's value and report, so what the checks below see comes from the
    // second one alone.
    raised.clear();
    platform.outbox->Clear();

    auto& second = Create();
    second.CheckPermission();
    // No frame runs after the second CheckPermission: a permission already granted is raised
    // within the call itself.
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_TRUE(second.HasPermission());
    EXPECT_EQ(static_cast<DesktopPermissions&>(*platform.services.permissions).RequestsAsked(), 1);
    EXPECT_TRUE(platform.DesignIds().empty());
}

TEST_F(PermissionCtrlTest, TheFlagFollowsTheAnswerWhenItComes) {
    struct Case {
        const char* name;
        PermissionAnswer answer;
        bool granted;
    };
    const std::vector<Case> cases{
        {"granted", PermissionAnswer::Granted, true},
        {"denied", PermissionAnswer::Denied, false},
        {"never ask again", PermissionAnswer::DeniedAndDontAskAgain, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an answer kept on disk by the case before could settle this one.
        std::filesystem::remove(world.data.path / "mic.json");
        Answer(c.answer);
        raised.clear();
        auto& ctrl = Create();
        ctrl.CheckPermission();
        EXPECT_TRUE(raised.empty()) << "nothing before the answer";
        world.RunFrames(1);
        EXPECT_EQ(raised, std::vector<bool>{c.granted});
        EXPECT_EQ(ctrl.HasPermission(), c.granted);
    }
    // The request is a funnel step, reported once.
    EXPECT_EQ(platform.DesignIds(), std::vector<std::string>{"Onboarding:DisplayMicrophonePermission_7:0"});
}

TEST_F(PermissionCtrlTest, AnAnswerForAGoneComponentIsDropped) {
    Answer(PermissionAnswer::Granted);
    auto& ctrl = Create();
    ctrl.CheckPermission();
    ctrl.GetGameObject().Destroy();
    // Carries out the pending destroy now, while the request is still unanswered.
    world.scene.FlushDestroys();  // gone before the answer comes
    world.RunFrames(2);
    EXPECT_TRUE(raised.empty());
}

}  // namespace
