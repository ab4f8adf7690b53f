/*
 * Checks how DesktopPermissions asks for a permission, stores the answer in a JSON file and
 * reports it through callbacks. A request returns before its callback is called; the callback
 * comes when the main loop runs a frame, so each test runs one before it reads the recorded
 * answers. Instances on the same path share what was stored, which stands for a restart.
 */
#include "sdk/permissions/MicrophonePermission.h"

#include <gtest/gtest.h>

#include "engine/MainLoop.h"
#include "tests/sdk/TempFolder.h"

namespace {

const char* kMic = "android.permission.RECORD_AUDIO";

// The callbacks keep a pointer to this object, so it must outlive every frame that may still
// deliver an answer.
struct Answers {
    std::vector<std::string> seen;
    PermissionCallbacks Callbacks() {
        return {[this](const std::string&) { seen.push_back("granted"); },
                [this](const std::string&) { seen.push_back("denied"); },
                [this](const std::string&) { seen.push_back("dont_ask"); }};
    }
};

TEST(DesktopPermissions, AsksOnceAndRemembersAcrossInstances) {
    MainLoop loop(std::make_unique<VirtualClock>());
    TempFolder temp;
    Answers answers;
    {
        DesktopPermissions permissions(temp.Path() / "permissions.json", PermissionAnswer::Granted);
        EXPECT_FALSE(permissions.HasUserAuthorizedPermission(kMic));
        permissions.RequestUserPermission(kMic, answers.Callbacks());
        EXPECT_TRUE(answers.seen.empty());  // the answer comes later, as on the phone
        loop.RunFrame();
        EXPECT_EQ(answers.seen, std::vector<std::string>{"granted"});
        EXPECT_EQ(permissions.RequestsAsked(), 1);
    }
    // This instance would answer Denied, but the stored grant comes first: no question is asked,
    // and the callback still reports granted.
    DesktopPermissions again(temp.Path() / "permissions.json", PermissionAnswer::Denied);
    EXPECT_TRUE(again.HasUserAuthorizedPermission(kMic));
    again.RequestUserPermission(kMic, answers.Callbacks());
    loop.RunFrame();
    EXPECT_EQ(again.RequestsAsked(), 0);
    EXPECT_EQ(answers.seen.back(), "granted");
}

TEST(DesktopPermissions, ADenialMayBeAskedAgainButDontAskAgainIsFinal) {
    MainLoop loop(std::make_unique<VirtualClock>());
    TempFolder temp;
    Answers answers;
    DesktopPermissions denied(temp.Path() / "p.json", PermissionAnswer::Denied);
    denied.RequestUserPermission(kMic, answers.Callbacks());
    DesktopPermissions final(temp.Path() / "p.json", PermissionAnswer::DeniedAndDontAskAgain);
    final.RequestUserPermission(kMic, answers.Callbacks());
    // The loop has not run yet, so the final refusal must already be stored when the request is
    // made, not when its callback comes. The plain denial was asked again, but this instance's
    // Granted is not used and its request gets dont_ask.
    DesktopPermissions granting(temp.Path() / "p.json", PermissionAnswer::Granted);
    granting.RequestUserPermission(kMic, answers.Callbacks());
    loop.RunFrame();
    EXPECT_EQ(answers.seen, (std::vector<std::string>{"denied", "dont_ask", "dont_ask"}));
    EXPECT_FALSE(granting.HasUserAuthorizedPermission(kMic));
}

TEST(DesktopPermissions, NothingIsGrantedUnaskedAndOneQuestionAnswersEveryWaitingRequest) {
    MainLoop loop(std::make_unique<VirtualClock>());
    TempFolder temp;
    Answers answers;
    {
        // With no answer configured and nobody to ask, the request is denied.
        DesktopPermissions unasked(temp.Path() / "a.json");
        unasked.RequestUserPermission(kMic, answers.Callbacks());
        loop.RunFrame();
        EXPECT_EQ(answers.seen, std::vector<std::string>{"denied"});
        EXPECT_FALSE(unasked.HasUserAuthorizedPermission(kMic));
    }
    answers.seen.clear();
    DesktopPermissions asking(temp.Path() / "b.json");
    std::vector<std::function<void(PermissionAnswer)>> questions;
    // The reply function is kept instead of called, which holds the question open while a second
    // request arrives.
    asking.askPlayer = [&](const std::string&, std::function<void(PermissionAnswer)> reply) {
        questions.push_back(std::move(reply));
    };
    asking.RequestUserPermission(kMic, answers.Callbacks());
    asking.RequestUserPermission(kMic, answers.Callbacks());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_FALSE(asking.HasUserAuthorizedPermission(kMic));
    // One reply settles both waiting requests, and each of their callbacks is called in the next
    // frame.
    questions[0](PermissionAnswer::Granted);
    loop.RunFrame();
    EXPECT_EQ(answers.seen, (std::vector<std::string>{"granted", "granted"}));
    EXPECT_TRUE(asking.HasUserAuthorizedPermission(kMic));
}

}  // namespace
