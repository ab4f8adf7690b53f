// The small widgets several screens share, on the virtual clock: the on/off switch, the price
// button, the collapsible header, the self-closing tip, the voice chat's message box, the button
// that tints several pictures and the reroll animation's switch.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/widgets/BuyButtonController.h"
#include "framework/widgets/MultiImageButton.h"
#include "framework/widgets/RerollAnimationCtrl.h"
#include "framework/widgets/TipCloser.h"
#include "framework/widgets/ToggleCtrl.h"
#include "framework/widgets/ViewMoreButton.h"
#include "framework/widgets/VoiceChatMsgBox.h"
#include "framework/ui/Ui.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/SceneDriver.h"

namespace {

// Builds widgets on a stage without rendering and moves time by stepping the driver, so animation
// checks depend on the steps given and not on the machine's speed.
class SharedWidgetsTest : public ::testing::Test {
protected:
    Ui Stage() { return Ui::Root(driver.Stage("WidgetStage")); }
    // Queues one finger's touch at a fixed point. The tests step the driver afterwards so that the
    // widgets can react to it.
    void Touch(TouchPhase phase) { Input::PushEvent(PointerEvent{PointerSource::Touch, 0, phase, 500, 500}); }

    SceneDriver driver{SceneDriver::Options{.render = false}};
    // Takes its folder from driver, so it must stay declared after it.
    RecordingPlatform platform{driver.DataPath()};
};

// Two clicks from off raise each event once and bring the knob back to its off position.
TEST_F(SharedWidgetsTest, TheSwitchFlipsBackAndForthAndOnceGoneOnlyKeepsItsValue) {
    auto& toggle = ToggleCtrl::Build(Stage(), "Toggle", false);
    int on = 0, off = 0;
    toggle.onToggleTrue.AddListener([&on] { ++on; });
    toggle.onToggleFalse.AddListener([&off] { ++off; });
    // Looks the position up on each call, so every check sees the knob as it is then.
    const auto knobX = [&] { return toggle.circleGO->GetComponent<RectTransform>()->AnchoredPosition().x; };
    toggle.OnToggleClick();
    EXPECT_EQ(knobX(), ToggleCtrl::kKnobOnX);  // on is on the left
    EXPECT_TRUE(toggle.bgGO->ActiveInHierarchy());
    toggle.OnToggleClick();
    EXPECT_EQ(knobX(), ToggleCtrl::kKnobOffX);
    EXPECT_FALSE(toggle.bgGO->ActiveInHierarchy());
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 1);

    // With the flag set, SetOnValue still stores the value but leaves the knob alone and raises no
    // event, so the count of on events stays at 1.
    toggle.isDestroyed = true;
    toggle.SetOnValue(true);
    EXPECT_TRUE(toggle.isOn);
    EXPECT_EQ(knobX(), ToggleCtrl::kKnobOffX);
    EXPECT_EQ(on, 1);
}

TEST_F(SharedWidgetsTest, ThePriceButtonShowsTheCurrencyOfItsPriceAndAnotherKindKeepsTheIcon) {
    auto& price = BuyButtonController::Build(Stage(), "Price");
    const auto shown = [](const WeakRef<GameObject>& icon) { return icon->ActiveInHierarchy(); };
    // A gem price shows only the gem icon, and the amount is written in Persian digits: 45 becomes
    // "۴۵".
    price.SwitchCurrencyUI(CurrencyData{CurrencyType::Gem, 45});
    EXPECT_TRUE(shown(price.gemCurrencyGameObject));
    EXPECT_FALSE(shown(price.coinCurrencyGameObject));
    EXPECT_EQ(price.priceText->text, "۴۵");
    price.SwitchCurrencyUI(CurrencyData{CurrencyType::XP, 300});
    EXPECT_TRUE(shown(price.gemCurrencyGameObject)) << "an XP amount keeps the icon shown before";
    EXPECT_EQ(price.priceText->text, "۳۰۰");
    // No price at all differs from a price of another kind: both icons go and the text is emptied.
    price.SwitchCurrencyUI(std::nullopt);
    EXPECT_FALSE(shown(price.gemCurrencyGameObject));
    EXPECT_FALSE(shown(price.coinCurrencyGameObject));
    EXPECT_TRUE(price.priceText->text.empty());

    Button* given = nullptr;
    // The callback receives the widget's own button, the same object that BuyButton returns.
    price.ResetButton([&given](Button& button) { given = &button; });
    EXPECT_EQ(given, price.BuyButton());
}

TEST_F(SharedWidgetsTest, TheHeaderOpensAndClosesItsListWithThePlaceholderByRowCount) {
    Ui stage = Stage();
    Ui section = stage.Child("Section").Size(960, 600).Column(0);
    Ui list = section.Child("List").Size(960, 400).Column(5);
    list.Child("Row").Size(900, 140);
    Ui nothing = section.Child("Nothing").Size(900, 120);
    // The header is given the list's layout group, through which the test also reads the spacing
    // once the list is open.
    auto* group = list.Object().GetComponent<VerticalLayoutGroup>();
    auto& header = ViewMoreButton::Build(section, "Header", *group, nothing.Object());
    header.Setup("رقابت‌ها");
    driver.Step(0.3);
    // After Setup the section rests closed, so the first click opens it.
    EXPECT_FALSE(list.Object().ActiveInHierarchy());
    EXPECT_EQ(header.textRTL->text, "رقابت‌ها");

    header.OnViewMoreButton();
    driver.Step(0.3);
    EXPECT_TRUE(header.isViewMore);
    EXPECT_TRUE(list.Object().ActiveInHierarchy());
    EXPECT_TRUE(nothing.Object().ActiveInHierarchy()) << "one row: the placeholder shows";
    // Once opened, the spacing is back at the 5 the list was created with.
    EXPECT_FLOAT_EQ(group->spacing, 5);
    EXPECT_NEAR(header.arrowImage->GetGameObject().LocalEulerAngles().z, -90, 0.01);

    // Closed and opened at once: the closing's own tween hides the list when it completes.
    list.Child("Second").Size(900, 140);
    // No time passes between the two clicks, so the closing tween is still pending when the second
    // one arrives.
    header.OnViewMoreButton();
    header.OnViewMoreButton();
    driver.Step(0.3);
    EXPECT_TRUE(header.isViewMore);
    EXPECT_FALSE(list.Object().ActiveInHierarchy());
    EXPECT_FALSE(nothing.Object().ActiveInHierarchy()) << "two rows: no placeholder";
}

// Each case shows a fresh tip, plays its touches one per frame and then checks whether it is still
// active. With Stay and a duration of 1, a press released on the next frame leaves it open.
TEST_F(SharedWidgetsTest, TheTipPopsInAndClosesByTimeOrByTheTouchItsFlagsName) {
    struct Case {
        const char* name;
        int closeType;
        float stayDuration;
        int closeDelayFrames;
        std::vector<TouchPhase> touches;  // one a frame
        bool closed;
    };
    const std::vector<Case> cases{
        {"a press closes it", TipCloser::Down, 0, 0, {TouchPhase::Began}, true},
        {"a press is not a release", TipCloser::Up, 0, 0, {TouchPhase::Began}, false},
        {"a release closes it", TipCloser::Up, 0, 0, {TouchPhase::Began, TouchPhase::Ended}, true},
        {"a short hold is not enough", TipCloser::Stay, 1, 0, {TouchPhase::Began, TouchPhase::Ended}, false},
        {"a press, some frames later", TipCloser::Down, 0, 20, {TouchPhase::Began}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ui tipUi = Stage().Child("Tip").Size(400, 200);
        // The object is kept inactive while the fields are filled in, so the tip first wakes with
        // this case's settings.
        tipUi.Object().SetActive(false);
        auto& tip = tipUi.Add<TipCloser>();
        // Switches off closing by time, so only the touches can close the tip.
        tip.autoClose = false;
        tip.closeType = c.closeType;
        tip.stayDuration = c.stayDuration;
        tip.closeDelayFrames = c.closeDelayFrames;
        tipUi.Object().SetActive(true);
        // The pop-in starts from scale zero as soon as the object is active, and the half second
        // below brings it to full size.
        EXPECT_EQ(tipUi.Object().LocalScale().x, 0);
        driver.Step(0.5);
        EXPECT_FLOAT_EQ(tipUi.Object().LocalScale().x, 1);
        for (auto phase : c.touches) {
            Touch(phase);
            driver.Frames(1);
        }
        if (c.closeDelayFrames > 0) {
            // 0.3 seconds must stay shorter than the 20 frames of delay, and the further second
            // below must be longer.
            driver.Step(0.3);
            EXPECT_TRUE(tipUi.Object().ActiveSelf()) << "still waiting its frames";
        }
        driver.Step(1.0);
        EXPECT_EQ(!tipUi.Object().ActiveSelf(), c.closed);
        driver.Frames(2);
        // The old tip is removed and a frame run before the next case builds its own.
        Component::Destroy(&tipUi.Object());
        driver.Frames(1);
    }
}

TEST_F(SharedWidgetsTest, AHeldTouchClosesTheTipOnceHeldLongEnoughAndTheTimeCloseItOtherwise) {
    Ui tipUi = Stage().Child("Tip").Size(400, 200);
    tipUi.Object().SetActive(false);
    auto& tip = tipUi.Add<TipCloser>();
    tip.closeType = TipCloser::Stay;
    tip.stayDuration = 0.5f;
    // The held touch closes the tip about 1.4 seconds after it is shown, well before these 3
    // seconds, so the first closing can't be due to time.
    tip.closeTime = 3;
    tipUi.Object().SetActive(true);
    driver.Step(0.5);
    Touch(TouchPhase::Began);
    driver.Step(0.3);
    EXPECT_TRUE(tipUi.Object().ActiveSelf());
    // The touch has now been held for about 0.9 seconds, past the 0.5 needed; at 0.3 the tip was
    // still open.
    driver.Step(0.6);
    EXPECT_FALSE(tipUi.Object().ActiveSelf()) << "held past its half second";
    // Lifts the finger so that the second showing doesn't start with a touch held down.
    Touch(TouchPhase::Ended);
    driver.Frames(2);

    // Shown again, it starts from nothing and closes by itself after its time.
    tipUi.Object().SetActive(true);
    EXPECT_EQ(tip.stayTime, 0);
    // 2.5 seconds is short of the 3 in closeTime, and the further second passes it.
    driver.Step(2.5);
    EXPECT_TRUE(tipUi.Object().ActiveSelf());
    driver.Step(1.0);
    EXPECT_FALSE(tipUi.Object().ActiveSelf());
}

// Each call to EnableMsgBox starts its own two-second wait, and a later call doesn't cancel an
// earlier one. Calls at 0 and 1.4 seconds therefore give a box at full size at 1.8 and shrunk at
// 2.2.
TEST_F(SharedWidgetsTest, TheVoiceMessageBoxPopsInOverTheDialogsAndShrinksTwoSecondsLater) {
    Ui boxUi = Stage().Child("VoiceBox").Size(600, 160);
    auto& canvas = boxUi.Add<Canvas>();
    canvas.overrideSorting = true;
    boxUi.Object().SetActive(false);
    auto& box = boxUi.Add<VoiceChatMsgBox>();
    box.canvas = WeakRef(&canvas);
    const auto scale = [&] { return boxUi.Object().LocalScale().x; };

    box.EnableMsgBox();
    // Showing the box also moves its canvas to the popup layer.
    EXPECT_EQ(canvas.sortingLayerName, "Popup");
    EXPECT_EQ(canvas.sortingOrder, 1);
    EXPECT_TRUE(boxUi.Object().ActiveSelf());
    driver.Step(0.4);
    EXPECT_FLOAT_EQ(scale(), 1);
    driver.Step(1.0);
    box.EnableMsgBox();  // again within the two seconds: pops in once more
    driver.Step(0.4);
    EXPECT_FLOAT_EQ(scale(), 1);
    driver.Step(0.4);  // the first call's shrink, on its own time
    EXPECT_EQ(scale(), 0);
    EXPECT_TRUE(boxUi.Object().ActiveSelf()) << "shrunk out of sight, still active";

    // The shrink only brings the scale to zero; this call is what deactivates the object.
    box.OnMessageBoxEndEvent();
    EXPECT_FALSE(boxUi.Object().ActiveSelf());
    box.EnableMsgBox();
    // Hiding straight after showing deactivates the box and leaves its scale at zero, with no time
    // having to pass.
    box.DisableMsgBox();
    EXPECT_FALSE(boxUi.Object().ActiveSelf());
    EXPECT_EQ(scale(), 0);
}

TEST_F(SharedWidgetsTest, TheMultiPictureButtonFadesEveryListedPictureToTheStateColour) {
    Ui buttonUi = Stage().Child("Button").Size(300, 120);
    auto& face = buttonUi.Add<Image>();
    auto& icon = buttonUi.Child("Icon").Size(80, 80).Add<Image>();
    auto& button = buttonUi.Add<MultiImageButton>();
    // The face is both the button's own target and an entry in the list below, so a tint applied
    // by both would show up as a wrong colour.
    button.targetGraphic = WeakRef<Graphic>(&face);
    button.colors.fadeDuration = 0.5f;
    button.colors.colorMultiplier = 2;  // not applied to the pictures
    EXPECT_FALSE(button.GetGraphics()) << "no list beside it yet";
    // Adding the list to the same object is enough: GetGraphics, which found nothing before, now
    // succeeds.
    auto& list = buttonUi.Add<MultiImageTargetGraphics>();
    list.targetGraphics = {WeakRef<Graphic>(&face), WeakRef<Graphic>(&icon)};
    ASSERT_TRUE(button.GetGraphics());
    driver.Frames(1);

    // Stops scaled time altogether, so a fade that depended on it would never move.
    driver.Loop().SetTimeScale(0);  // the fades run on real time
    PointerEventData press;
    button.OnPointerDown(press);
    // Half of the 0.5 second fade, so the red value must lie strictly between the starting 1 and
    // the pressed colour.
    driver.Step(0.25);
    EXPECT_GT(icon.tint.r, button.colors.pressedColor.r);
    EXPECT_LT(icon.tint.r, 1);
    // Brings the total to 0.75 seconds, past the end of the fade.
    driver.Step(0.5);
    EXPECT_EQ(icon.tint, button.colors.pressedColor);
    EXPECT_EQ(face.tint, button.colors.pressedColor) << "the base's own tint stays out of it";

    button.SetInteractable(false);
    driver.Step(0.6);
    EXPECT_EQ(icon.tint, button.colors.disabledColor);
    // Alpha is checked on its own as well, so the fade must carry transparency along with the
    // colour.
    EXPECT_EQ(icon.tint.a, button.colors.disabledColor.a);
    // Passing true skips the fade: the face is white again without a frame being run.
    button.DoStateTransition_Normal(true);
    EXPECT_EQ(face.tint, Color::White());
    driver.Loop().SetTimeScale(1);
}

TEST_F(SharedWidgetsTest, TheRerollAnimationRunsForASecond) {
    Ui ui = Stage().Child("Reroll").Size(200, 200);
    auto& animator = ui.Add<Animator>();
    // Starts switched off, so the check after PlayAnimation shows that the call turned it on.
    animator.SetEnabled(false);
    auto& reroll = ui.Add<RerollAnimationCtrl>();
    reroll.animator = WeakRef(&animator);
    reroll.PlayAnimation();
    EXPECT_TRUE(animator.IsEnabled());
    // 0.9 seconds falls just inside the one-second run, and the 0.2 added next ends just outside
    // it.
    driver.Step(0.9);
    EXPECT_TRUE(animator.IsEnabled());
    driver.Step(0.2);
    EXPECT_FALSE(animator.IsEnabled());
}

}  // namespace
