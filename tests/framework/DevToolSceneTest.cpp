// The developers' overlay: its button opens the panel, the information label shows only while
// the panel is closed, and a size that is no number shows the label at 20.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/DevTool.h"
#include "tests/support/SceneDriver.h"

namespace {

// showInfoLabel is a request, not the drawn state. With the panel open the flag is already true
// while Find still returns nothing for the label, and closing the panel is what brings it up.
TEST(DevToolSceneTest, ThePanelAndTheLabelTakeTurns) {
    SceneDriver driver{SceneDriver::Options{.render = false}};
    auto& tool = DevTool::Build(driver.Stage("DevTool"));
    driver.Frames(1);
    EXPECT_EQ(driver.Find("Panel"), nullptr);
    ASSERT_TRUE(driver.Tap("DevToolButton"));
    EXPECT_TRUE(tool.showDevTool);
    tool.sizeField->SetText("abc");
    ASSERT_TRUE(driver.Tap("ShowInfo"));
    EXPECT_TRUE(tool.showInfoLabel);
    EXPECT_EQ(tool.InfoFontSize(), 20);
    EXPECT_EQ(driver.Find("InfoLabel"), nullptr) << "not drawn while the panel is open";
    EXPECT_NE(driver.Find("HideInfo"), nullptr);
    ASSERT_TRUE(driver.Tap("Close"));
    // This has to stop the test on failure, because the text checks below read from the label that
    // it looks for.
    ASSERT_NE(driver.Find("InfoLabel"), nullptr);
    EXPECT_NE(driver.TextOf("InfoLabel").find("\n path:"), std::string::npos);
    EXPECT_NE(driver.TextOf("InfoLabel").find("\n MMR AB Test:"), std::string::npos);
    // InfoFontSize follows the text held in infoTextSize at once, so no tap or frame is needed
    // between this write and the check.
    tool.infoTextSize = "31";
    EXPECT_EQ(tool.InfoFontSize(), 31);
}

TEST(DevToolSceneTest, AButtonsTextIsGreenWhileAFingerIsOnIt) {
    SceneDriver driver{SceneDriver::Options{.render = false}};
    DevTool::Build(driver.Stage("DevTool")).OpenPanel();
    driver.Frames(1);
    auto& label = *driver.Get("AbGroup").GetComponentInChildren<Text>();
    EXPECT_EQ(label.color, Color::White());
    auto* rect = driver.Get("AbGroup").GetComponent<RectTransform>();
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle of the button. The
    // root canvas then maps that point to screen coordinates, which is what pointer events carry.
    const Vector2 at = rect->GetGameObject().GetComponentInParent<Canvas>()->RootCanvas().Mapping().ToScreen(
        (corners[0] + corners[2]) * 0.5f);
    // Began without an Ended keeps the finger down across the next frames, so the pressed colour
    // can be observed before the release.
    Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Began, at.x, at.y});
    driver.Frames(2);
    EXPECT_EQ(label.color, DevTool::kPressedTextColor);
    Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Ended, at.x, at.y});
    driver.Frames(2);
    EXPECT_EQ(label.color, Color::White());
}

}  // namespace
