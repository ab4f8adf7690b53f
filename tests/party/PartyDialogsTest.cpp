// The lobby's exit and kick dialogs in the scene: which message shows for whom, and that a kick
// runs its action once on Yes and never on No.
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "party/Popup_KickPartyPlayer.h"
#include "party/Popup_PartyExit.h"
#include "tests/support/SceneDriver.h"

namespace {

struct PartyDialogs : ::testing::Test {
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{false}};
};

TEST_F(PartyDialogs, TheExitDialogSpeaksToTheLeaderOrToAMemberAndStayingKeepsEverything) {
    for (bool leader : {true, false}) {
        SCOPED_TRACE(leader ? "leader" : "member");
        auto& dialog = driver.OpenDialog<Popup_PartyExit>();
        dialog.Setup(leader);
        driver.Frames(1);
        EXPECT_EQ(dialog.leaderMessage->ActiveSelf(), leader);
        EXPECT_EQ(dialog.memberMessage->ActiveSelf(), !leader);
        EXPECT_TRUE(driver.Tap("ContinueButton"));
        driver.Step(1);
        EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_PartyExit>());
    }
}

TEST_F(PartyDialogs, AKickRunsItsActionOnceOnYesAndNeverOnNo) {
    int kicks = 0;
    auto& refused = driver.OpenDialog<Popup_KickPartyPlayer>();
    refused.Setup([&] { ++kicks; });
    EXPECT_TRUE(driver.Tap("NoButton"));
    driver.Step(1);
    EXPECT_EQ(kicks, 0);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_KickPartyPlayer>());

    auto& confirmed = driver.OpenDialog<Popup_KickPartyPlayer>();
    confirmed.Setup([&] { ++kicks; });
    EXPECT_TRUE(driver.Tap("YesButton"));
    driver.Tap("YesButton");  // a second press, if the button is still there, runs nothing more
    driver.Step(1);
    EXPECT_EQ(kicks, 1);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_KickPartyPlayer>());

    // Without an action, Yes only closes.
    auto& empty = driver.OpenDialog<Popup_KickPartyPlayer>();
    empty.Setup({});
    EXPECT_TRUE(driver.Tap("YesButton"));
    driver.Step(1);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_KickPartyPlayer>());
}

}  // namespace
