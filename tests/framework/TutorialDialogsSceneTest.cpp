// The tutorial dialogs: the one-page tutorials' fly-in, pulse and tap-to-close, the hint's page,
// and the new-user prompt's three ways on.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/tutorials/CascadeTutorialItem.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/tutorials/Popup_NewUserTutorial.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/tutorials/TutorialScreens.h"
#include "tests/support/SceneDriver.h"

namespace {

// Drives the tutorial dialogs through a SceneDriver with rendering off: a test opens a dialog,
// calls Setup, steps the time forward and taps objects by name. The animation tests read positions
// and scales at chosen moments. The two recording classes stand under the template keys of the
// arena tutorial and the tutorial video, so the last test can ask the coordinator for what the
// prompt opened and see how it was set up.
class RecordingArenaTutorial : public ArenaTutorialDialog {
public:
    // The base Setup is not called, so opening this dialog leaves nothing but the count and
    // whether a callback came with it.
    void Setup(std::function<void()> onClose) override {
        ++setups;
        hadCloseAction = static_cast<bool>(onClose);
    }
    int setups = 0;
    // Starts true so that the test's check for false passes only once Setup has run with an empty
    // function.
    bool hadCloseAction = true;
};

class RecordingTutorialVideo : public TutorialVideoScreen {
public:
    void Setup(std::function<void()> onDone) override {
        ++setups;
        hadDoneAction = static_cast<bool>(onDone);
    }
    int setups = 0;
    bool hadDoneAction = true;
};

class TutorialDialogsSceneTest : public ::testing::Test {
protected:
    // Registration happens in the constructor, before a test body can open anything under these
    // keys. The arena tutorial gets a dialog root and the video only a screen root, which is why
    // the last test looks for one as the current popup and the other as a panel.
    TutorialDialogsSceneTest() {
        driver.Catalogue().RegisterTemplate(ArenaTutorialDialog::kTemplateKey, [](GameObject& root) {
            detail::BuildScreenRoot(root);
            detail::BuildDialogRoot(root, root.AddComponent<RecordingArenaTutorial>());
        });
        driver.Catalogue().RegisterTemplate(TutorialVideoScreen::kTemplateKey, [](GameObject& root) {
            detail::BuildScreenRoot(root);
            root.AddComponent<RecordingTutorialVideo>();
        });
    }
    static float X(const WeakRef<RectTransform>& rect) { return rect->AnchoredPosition().x; }
    static float Scale(const WeakRef<RectTransform>& rect) { return rect->GetGameObject().LocalScale().x; }

    SceneDriver driver{SceneDriver::Options{.render = false}};
};

TEST_F(TutorialDialogsSceneTest, TheTitleAndEachRowFlyInInTurnAndThenTheExitLinePulses) {
    auto& page = driver.OpenDialog<Popup_Tutorial>();
    page.Setup(CascadeTutorial::VoiceChat);
    EXPECT_EQ(driver.TextOf("Title"), "چت صوتی");
    const auto rows = page.itemsContent->GetComponentsInChildren<CascadeTutorialItem>();
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(page.rectTransforms.size(), 6u) << "the title, the four rows, the title again";
    EXPECT_EQ(page.rectTransforms.front().Get(), page.rectTransforms.back().Get());
    EXPECT_EQ(rows[0]->indexText->text, "۱");
    // Indices 1 to 4 are the rows. Entries 0 and 5 are both the title, so they are left out of the
    // check on the waiting state.
    for (size_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(X(page.rectTransforms[i]), TutorialFlyIn::kStartX);
        EXPECT_EQ(Scale(page.rectTransforms[i]), 0);
    }

    driver.Step(0.25);  // the title is in, the first row is on its way, the rest wait
    EXPECT_NEAR(X(page.rectTransforms[0]), TutorialFlyIn::kRestX, 1);
    EXPECT_EQ(X(page.rectTransforms[3]), TutorialFlyIn::kStartX);
    driver.Step(0.8);  // 1.05 s: every row is in
    for (const auto& rect : page.rectTransforms) EXPECT_NEAR(X(rect), TutorialFlyIn::kRestX, 1);
    // Exactly 1 is expected at 1.05 s; the further 0.6 s takes the clock to 1.65 s, when the scale
    // must have passed 1.02.
    EXPECT_EQ(page.exitTextRectTransform->GetGameObject().LocalScale().x, 1) << "the pulse starts after the title's second pass";
    driver.Step(0.6);
    EXPECT_GT(page.exitTextRectTransform->GetGameObject().LocalScale().x, 1.02f);
}

TEST_F(TutorialDialogsSceneTest, AStepsOwnBackgroundReplacesTheRowsAndATapDuringTheFlyInCloses) {
    auto& page = driver.OpenDialog<Popup_Tutorial>();
    page.Setup(CascadeTutorial::CashReward);
    const auto rows = page.itemsContent->GetComponentsInChildren<CascadeTutorialItem>();
    ASSERT_EQ(rows.size(), 4u);
    // Only the third step names a background; the others keep the row's own.
    EXPECT_NE(rows[2]->bG->sprite, rows[0]->bG->sprite);
    EXPECT_EQ(rows[0]->bG->sprite, rows[1]->bG->sprite);
    EXPECT_TRUE(page.tutorialHandle.IsValid());

    // At 0.3 s the tap lands in mid-flight, as the test above needs up to 1.05 s for four rows.
    driver.Step(0.3);
    // Copied before the tap because the page may be gone afterwards. The copy turning invalid
    // shows that the release reaches other holders of the handle too.
    auto handle = page.tutorialHandle;
    ASSERT_TRUE(driver.Tap("ScreenButton"));
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Tutorial>());
    EXPECT_FALSE(handle.IsValid()) << "the data asset is released with the page";
}

TEST_F(TutorialDialogsSceneTest, TheHintPageFliesInItsTitleAndItsBlockAndCloses) {
    auto& page = driver.OpenDialog<Popup_TutorialHint>();
    page.Setup();
    ASSERT_EQ(page.rectTransforms.size(), 2u);
    EXPECT_EQ(X(page.rectTransforms[1]), TutorialFlyIn::kStartX);
    driver.Step(0.6);
    EXPECT_NEAR(X(page.rectTransforms[1]), TutorialFlyIn::kRestX, 1);
    ASSERT_TRUE(driver.Tap("ScreenButton"));
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_TutorialHint>());
}

TEST_F(TutorialDialogsSceneTest, TheNewUserPromptRemembersItWasShownAndLeadsToEachTutorial) {
    EXPECT_FALSE(PlayerPrefsData::IsPopupNewUserTutorialShown());
    driver.OpenDialog<Popup_NewUserTutorial>().Setup();
    EXPECT_TRUE(PlayerPrefsData::IsPopupNewUserTutorialShown()) << "stored the moment it is set up";
    ASSERT_TRUE(driver.Tap("YesButton"));
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_NewUserTutorial>()) << "the arena tutorial takes its place";
    // The cast gives null if another popup is on top, and the assertion then stops the test before
    // the pointer is used.
    auto* arena = dynamic_cast<RecordingArenaTutorial*>(driver.Coordinator().currentPopup());
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->setups, 1);
    EXPECT_FALSE(arena->hadCloseAction);

    driver.OpenDialog<Popup_NewUserTutorial>().Setup();
    ASSERT_TRUE(driver.Tap("TutorialVideoButton"));
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_NewUserTutorial>());
    auto [up, video] = driver.Coordinator().GetIfPanelIsUp<RecordingTutorialVideo>(1);
    ASSERT_TRUE(up);
    EXPECT_EQ(video->setups, 1);
    EXPECT_FALSE(video->hadDoneAction);

    driver.OpenDialog<Popup_NewUserTutorial>().Setup();
    ASSERT_TRUE(driver.Tap("NoButton"));
    driver.Frames(2);
    // The test itself never closes the arena tutorial opened above, so a count of 0 requires that
    // it has left the stack as well as the prompt.
    EXPECT_EQ(driver.Coordinator().PopupStackCount(), 0);
}

}  // namespace
