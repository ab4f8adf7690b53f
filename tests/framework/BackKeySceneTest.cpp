// The phone's back button as a window delivers it (Escape in SDL's event queue): the top dialog
// closes as its close button would close it, a dialog that waits for its answer stays, and with
// no dialog the top screen goes back through its own close.
#include <SDL.h>
#include <gtest/gtest.h>

#include "framework/core/ClientCoordinator.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/widgets/TemplateBuilders.h"
#include "tests/support/SceneDriver.h"

class Panel_BackKeyTest : public Panel {
public:
    void Close() override {
        ++closes;
        Panel::Close();
    }
    static inline int closes = 0;  // the screens are released as they close
};

namespace {

class BackKeySceneTest : public ::testing::Test {
protected:
    BackKeySceneTest() { RegisterPanelTemplate<Panel_BackKeyTest>(driver.Catalogue()); }

    void PressBack() {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = SDLK_ESCAPE;
        press.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        ASSERT_EQ(SDL_PushEvent(&press), 1);
        SDL_Event release = press;
        release.type = SDL_KEYUP;
        ASSERT_EQ(SDL_PushEvent(&release), 1);
        driver.Frames(3);
    }
    int Dialogs() { return driver.Coordinator().PopupStackCount(); }

    SceneDriver driver{SceneDriver::Options{.render = true, .window = true, .width = 540, .height = 960}};
};

TEST_F(BackKeySceneTest, TheTopDialogClosesAsItsCloseButtonWouldAndAQuestionStays) {
    driver.OpenDialog<Popup_Message>().Setup("عنوان", "زیرین");
    driver.OpenDialog<Popup_Message>(true).Setup("عنوان", "رویی");
    ASSERT_EQ(Dialogs(), 2);
    PressBack();
    EXPECT_EQ(Dialogs(), 1) << "only the top dialog goes";
    EXPECT_EQ(driver.TextOf("Message"), "زیرین");
    PressBack();
    EXPECT_EQ(Dialogs(), 0);

    // A dialog with no close button asks for its answer: the key leaves it and its action alone.
    int answered = 0;
    driver.OpenDialog<Popup_Message>().Setup("تایید", "ادامه می‌دهید؟", [&answered] { ++answered; }, false);
    PressBack();
    EXPECT_EQ(Dialogs(), 1);
    EXPECT_EQ(answered, 0);
}

TEST_F(BackKeySceneTest, WithNoDialogTheTopScreenGoesBackThroughItsOwnClose) {
    Panel_BackKeyTest::closes = 0;
    driver.OpenScreen<Panel_BackKeyTest>();
    auto& top = *driver.Coordinator().OpenPanel<Panel_BackKeyTest>(true);  // kept over the first
    driver.Frames(1);
    ASSERT_EQ(driver.Coordinator().panelStack().size(), 2u);

    top.IsEscapeButtonEnabled = false;
    PressBack();
    EXPECT_EQ(Panel_BackKeyTest::closes, 0);
    EXPECT_EQ(driver.Coordinator().panelStack().size(), 2u);

    top.IsEscapeButtonEnabled = true;
    PressBack();
    EXPECT_EQ(Panel_BackKeyTest::closes, 1) << "the screen's own close, so its tidy-up runs";
    EXPECT_EQ(driver.Coordinator().panelStack().size(), 1u);
}

}  // namespace
