// The message dialog as a player meets it, through the scene driver: buttons tapped by name,
// timers run on the virtual clock.
#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/dialogs/Popup_Message.h"
#include "tests/support/SceneDriver.h"

namespace {

// Runs the dialog without rendering. Up looks a dialog up by type, so it tells that some message
// dialog is open, not which one.
class PopupMessageSceneTest : public ::testing::Test {
protected:
    Popup_Message& Open() { return driver.OpenDialog<Popup_Message>(); }
    bool Up() { return driver.Coordinator().PopupIsUp<Popup_Message>(); }

    SceneDriver driver{SceneDriver::Options{.render = false}};
};

TEST_F(PopupMessageSceneTest, TappingOkRunsTheActionOnceAndClosesTheDialog) {
    int runs = 0;
    // The last argument leaves out the close button, so OK is the one way out that this test uses.
    Open().Setup("تبریک", "جایزه شما ثبت شد", [&runs] { ++runs; }, false);
    EXPECT_EQ(driver.TextOf("Title"), "تبریک");
    EXPECT_EQ(driver.TextOf("Message"), "جایزه شما ثبت شد");
    EXPECT_EQ(driver.Find("CloseButton"), nullptr);  // set-up 6 without the close button

    ASSERT_TRUE(driver.Tap("ButtonOK"));
    EXPECT_EQ(runs, 1);
    // The action has run by the time Tap returns, but the dialog needs frames to go away.
    driver.Frames(2);
    EXPECT_FALSE(Up());
}

TEST_F(PopupMessageSceneTest, TheCloseButtonClosesANoteWithoutRunningAnything) {
    Open().Setup("عنوان", "متن");
    // A set-up without an action has no OK button, so the close button is what the player taps.
    EXPECT_EQ(driver.Find("ButtonOK"), nullptr);
    ASSERT_TRUE(driver.Tap("CloseButton"));
    driver.Frames(2);
    EXPECT_FALSE(Up());
}

TEST_F(PopupMessageSceneTest, ATimedNoteClosesByItselfAndItsTimerSparesADialogClosedEarlier) {
    Open().Setup(2, "", "در حال ذخیره");
    // The note is set for 2 seconds: it is still up at 1.5 and gone at 2.5.
    driver.Step(1.5);
    EXPECT_TRUE(Up());
    driver.Step(1);
    EXPECT_FALSE(Up());

    // Closed with OK before its time: the old timer must not close the next dialog.
    int runs = 0;
    // This timer is also 2 seconds, but OK is tapped at once, with nearly all of that time left.
    Open().Setup("Popup", 2, "", "یک", [&runs](Popup_Message*) { ++runs; });
    ASSERT_TRUE(driver.Tap("ButtonOK"));
    EXPECT_EQ(runs, 1);
    driver.Frames(2);
    auto& next = Open();
    next.Setup("عنوان", "دو");
    // Goes well past the old timer's end. The new dialog has no time of its own, so if it were
    // gone, the old timer would have closed it.
    driver.Step(3);
    EXPECT_TRUE(Up());
}

TEST_F(PopupMessageSceneTest, WaitClickHandsTheDialogToItsActionWhenTheTimeRunsOutAndStaysOpen) {
    std::vector<Popup_Message*> handed;
    auto& dialog = Open();
    // The action gets the dialog as a pointer, so it can decide what happens next. Running out of
    // time calls it once without closing.
    dialog.SetupWaitClick("Popup", 1, "", "منتظر حریف", [&handed](Popup_Message* d) { handed.push_back(d); });
    driver.Step(1.5);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], &dialog);
    EXPECT_TRUE(Up());
    ASSERT_TRUE(driver.Tap("ButtonOK"));
    // OK calls the same action a second time, and this time the dialog does close.
    EXPECT_EQ(handed.size(), 2u);
    driver.Frames(2);
    EXPECT_FALSE(Up());
}

TEST_F(PopupMessageSceneTest, SettingUpPlaysTheSharedPopUpClipOnTheDialogsCard) {
    auto& dialog = Open();
    dialog.Setup("عنوان", "متن");
    auto* animator = dialog.animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsInState("PopUp"));
    // Checked before any time passes, while the clip is still near its start. Half a second later
    // the card is at full size and opaque.
    EXPECT_LT(driver.Get("Card").LocalScale().x, 1.0f);  // it grows in
    driver.Step(0.5);
    EXPECT_FLOAT_EQ(driver.Get("Card").LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(dialog.GetGameObject().GetComponent<CanvasGroup>()->alpha, 1.0f);

    // Every dialog plays the one clip object.
    auto& other = driver.OpenDialog<Popup_Message>(true);
    const auto* first = animator->controller->FindState("PopUp");
    const auto* second = other.animator->controller->FindState("PopUp");
    ASSERT_TRUE(first && second);
    // Compares addresses, not contents: two equal copies of the clip would fail here.
    EXPECT_EQ(first->clip.get(), second->clip.get());
}

}  // namespace
