/*
 * Sends touches, typed text and key presses through the input queue and checks which widget
 * reacts. Each test builds its canvas, runs one frame so that the widgets are in place, then taps
 * or drags and reads counters or lists filled by listeners. Positions are offsets from the
 * parent's centre with y up, so adding the same offset to ScreenCentre hits a widget placed
 * directly on a canvas. The listeners hold references to the tests' local variables, so no frame
 * may run after those go out of scope.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LoadingOverlay.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {
class UiInputTest : public UiFixture {
protected:
    // The listener keeps a reference to clicks, so the caller's counter must outlive every tap
    // sent to the button.
    Button& MakeButton(GameObject& parent, const char* name, Vector2 at, Vector2 size, int& clicks) {
        auto& image = MakeImage(parent, name, at, size);
        auto& button = image.GetGameObject().AddComponent<Button>();
        button.targetGraphic = WeakRef<Graphic>(&image);
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
};
}  // namespace

TEST_F(UiInputTest, ATapClicksTheButtonAndNotTheImageBehindIt) {
    auto& canvas = MakeCanvas("Canvas");
    auto& background = MakeImage(canvas, "Background", {0, 0}, {1080, 1920});
    auto& backgroundButton = background.GetGameObject().AddComponent<Button>();
    int behind = 0, front = 0;
    backgroundButton.onClick.AddListener([&] { ++behind; });
    MakeButton(canvas, "Play", {0, -300}, {400, 120}, front);
    loop.RunFrame();

    // This point lies inside both images, as the button spans 200 to either side of its centre.
    // The button was added later under the same canvas, so it is on top and takes the tap alone.
    Tap(ScreenCentre + Vector2(150, -300));
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind, 0);
    Tap(ScreenCentre + Vector2(0, 300));
    EXPECT_EQ(behind, 1) << "away from the button the background takes the tap";
}

TEST_F(UiInputTest, AnOpenDialogTakesEveryTapMeantForTheScreenBelow) {
    auto& screen = MakeCanvas("Panel_Main");
    int below = 0, ok = 0;
    MakeButton(screen, "Shop", {0, 0}, {300, 300}, below);
    // The dialog's canvas is made first but drawn over the screen: a higher sorting layer.
    auto& dialog = MakeCanvas("Popup_Message(Clone)", 6, "Popup");
    auto& dim = MakeImage(dialog, "Dim", {0, 0}, {1080, 1920});
    // Almost transparent, yet it must still stop taps: blocking does not depend on how visible the
    // image is.
    dim.color = Color(0, 0, 0, 0.01f);
    MakeButton(dialog, "Ok", {0, -500}, {200, 100}, ok);
    loop.RunFrame();

    // Only Dim and Shop lie under this point. Dim has no button, so the tap is swallowed without
    // any click.
    Tap(ScreenCentre);
    EXPECT_EQ(below, 0);
    Tap(ScreenCentre + Vector2(0, -500));
    EXPECT_EQ(ok, 1);
    dialog.SetActive(false);
    Tap(ScreenCentre);
    EXPECT_EQ(below, 1) << "with the dialog gone the screen takes taps again";
}

TEST_F(UiInputTest, ANestedCanvasThatOverridesSortingIsAboveOnlyWithAHigherOrder) {
    auto& main = MakeCanvas("Main Canvas", 0);
    int shop = 0, dialog = 0;
    MakeButton(main, "Shop", {0, 0}, {300, 300}, shop);
    // Made after Shop under the same canvas, so hierarchy order alone would also put it on top;
    // the second half of the test shows that the sorting settings decide.
    auto& popup = MakeRect(main, "Popup", {0, 0}, {1080, 1920});
    auto& nested = popup.AddComponent<Canvas>();
    popup.AddComponent<Image>();
    auto& dialogButton = popup.AddComponent<Button>();
    dialogButton.onClick.AddListener([&] { ++dialog; });
    nested.overrideSorting = true;
    nested.sortingLayerName = "Popup";
    nested.sortingOrder = 6;
    loop.RunFrame();
    Tap(ScreenCentre);
    EXPECT_EQ(dialog, 1);
    EXPECT_EQ(shop, 0);

    // The order stays at 6, above the main canvas's 0, so the result shows that the layer is
    // compared before the order.
    nested.sortingLayerName = "Background";
    Tap(ScreenCentre);
    EXPECT_EQ(shop, 1) << "on a lower layer the dialog is drawn, and tapped, under the screen";
}

TEST_F(UiInputTest, TemplateListenersSurviveRemoveAllListenersAndDisabledButtonsDoNotClick) {
    auto& canvas = MakeCanvas("Canvas");
    int code = 0, fromTemplate = 0, rebound = 0;
    auto& button = MakeButton(canvas, "Coin", {0, 0}, {200, 200}, code);
    button.onClick.AddPersistentListener([&] { ++fromTemplate; });
    loop.RunFrame();
    Tap(ScreenCentre);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(fromTemplate, 1);

    // Removes the listener added from code but keeps the persistent one, so the next tap raises
    // fromTemplate to 2 while code stays at 1.
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([&] { ++rebound; });
    Tap(ScreenCentre);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(fromTemplate, 2);
    EXPECT_EQ(rebound, 1);

    button.SetInteractable(false);
    Tap(ScreenCentre);
    EXPECT_EQ(rebound, 1);
    // Made interactable again first, so that only the group can be what blocks the last tap.
    button.SetInteractable(true);
    canvas.AddComponent<CanvasGroup>().interactable = false;
    Tap(ScreenCentre);
    EXPECT_EQ(rebound, 1) << "a canvas group above can lock its buttons";
}

TEST_F(UiInputTest, APressThatBecomesADragOrEndsElsewhereIsNoClick) {
    auto& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas, "Button", {0, 0}, {400, 400}, clicks);
    // Gives the release something else to land on, 600 above the button's centre and well outside
    // its half height of 200.
    MakeImage(canvas, "Elsewhere", {0, 600}, {200, 200});
    loop.RunFrame();
    Drag(ScreenCentre, ScreenCentre + Vector2(0, 600));
    EXPECT_EQ(clicks, 0);
    // Four steps of 0.75 each, so the pointer does move but ends on the same button.
    Drag(ScreenCentre, ScreenCentre + Vector2(3, 0));
    EXPECT_EQ(clicks, 1) << "a move under the drag threshold is still a tap";
}

TEST_F(UiInputTest, TheButtonTintFadesToThePressedColourAndBack) {
    auto& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    auto& button = MakeButton(canvas, "Button", {0, 0}, {400, 400}, clicks);
    button.colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button.colors.fadeDuration = 0.1f;
    loop.RunFrame();
    // Only the Began event is sent, which keeps the button held down while the tint fades.
    Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Began, ScreenCentre.x, ScreenCentre.y});
    loop.RunFrame();
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    for (int i = 0; i < 10; ++i) loop.RunFrame();
    // Exact equality: the fade must land on its target colour, not just come close to it.
    EXPECT_EQ(button.CurrentTint(), Color(0.5f, 0.5f, 0.5f, 1));
    // The touch has not been released, so this also shows that disabled wins over pressed.
    button.SetInteractable(false);
    for (int i = 0; i < 10; ++i) loop.RunFrame();
    EXPECT_EQ(button.CurrentTint(), button.colors.disabledColor);
}

TEST_F(UiInputTest, ToggleAndSliderFollowTaps) {
    auto& canvas = MakeCanvas("Canvas");
    auto& toggleImage = MakeImage(canvas, "Music", {0, 500}, {200, 100});
    auto& toggle = toggleImage.GetGameObject().AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    auto& track = MakeImage(canvas, "Xp", {0, 0}, {1000, 50});
    auto& slider = track.GetGameObject().AddComponent<Slider>();
    slider.SetMaxValue(200);
    loop.RunFrame();

    // The toggle starts on, so the first tap reports false and the second true.
    Tap(ScreenCentre + Vector2(0, 500));
    Tap(ScreenCentre + Vector2(0, 500));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The track runs from -500 to 500 around its centre, so 250 is (250 + 500) / 1000 = 0.75 of
    // the way, and 0.75 of the maximum 200 is 150.
    Tap(ScreenCentre + Vector2(250, 0));  // three quarters along the track
    EXPECT_FLOAT_EQ(slider.Value(), 150);
    slider.SetValue(500);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 1) << "values are kept inside the range";
    slider.SetMaxValue(0);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0) << "an empty range divides by nothing";
}

TEST_F(UiInputTest, AnInputFieldTakesTypedAndPastedTextUpToItsLimitAndEndsItsEdit) {
    auto& canvas = MakeCanvas("Canvas");
    auto& box = MakeImage(canvas, "Code", {0, 0}, {600, 100});
    // The label is a child as large as the box, so the tap at the centre lands over it and must
    // still focus the field on the parent.
    auto& label = MakeRect(box.GetGameObject(), "Text", {0, 0}, {600, 100}).AddComponent<Text>();
    auto& placeholder = MakeRect(box.GetGameObject(), "Placeholder", {0, 0}, {600, 100});
    auto& field = box.GetGameObject().AddComponent<InputField>();
    field.textComponent = WeakRef<Text>(&label);
    field.placeholder = WeakRef<GameObject>(&placeholder);
    field.characterLimit = 6;
    std::vector<std::string> changes, ended;
    field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    loop.RunFrame();

    Input::PushEvent(TextInputEvent{"کد"});
    loop.RunFrame();
    EXPECT_TRUE(changes.empty()) << "typing reaches only a focused field";
    Tap(ScreenCentre);
    EXPECT_TRUE(field.IsFocused());
    Input::PushEvent(TextInputEvent{"کد"});
    // Without the newline this adds five characters to the two already typed, and the seventh is
    // cut. The limit counts characters, not bytes: each Persian letter takes two bytes in UTF-8.
    Input::PushEvent(TextInputEvent{"12\n345", true});
    loop.RunFrame();
    EXPECT_EQ(field.GetText(), "کد1234") << "six characters, the newline dropped";
    EXPECT_EQ(label.text, field.GetText());
    EXPECT_FALSE(placeholder.ActiveSelf());
    // Both key events delete one character, so 1234 becomes 12 within a single frame.
    Input::PushEvent(KeyEvent{KeyCode::Backspace, true});
    Input::PushEvent(KeyEvent{KeyCode::Backspace, true, true});
    loop.RunFrame();
    EXPECT_EQ(field.GetText(), "کد12");
    // 700 above the centre is far outside the box, whose half height is 50. The end-of-edit
    // listener is called once, with the final text, and not for each change.
    Tap(ScreenCentre + Vector2(0, 700));  // elsewhere: focus goes, the edit ends
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"کد12"}));
    EXPECT_EQ(changes.back(), "کد12");
}

TEST_F(UiInputTest, TheLoadingOverlayTakesTapsOnlyWhileShown) {
    auto& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas, "Play", {0, 0}, {300, 300}, clicks);
    // Built after the button under the same canvas, and hidden until Show, so the first tap still
    // reaches the button.
    auto& overlay = LoadingOverlay::Build(canvas);
    loop.RunFrame();
    Tap(ScreenCentre);
    EXPECT_EQ(clicks, 1);
    overlay.Show();
    Tap(ScreenCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(overlay.IsShown());
    overlay.Hide();
    Tap(ScreenCentre);
    EXPECT_EQ(clicks, 2);
}
