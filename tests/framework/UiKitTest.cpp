// The kit's data and rules: the theme and animators read from data files, the number formats,
// the widgets' states, and the gallery's check for the debug look.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/Console.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/ui/DialogCard.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/KitFormat.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/RedDot.h"
#include "framework/ui/TabBar.h"
#include "framework/ui/UiAnimators.h"
#include "framework/ui/UiTheme.h"
#include "tests/support/DebugLook.h"
#include "tests/support/SceneDriver.h"

namespace {

// An asset folder of its own with the given data files.
class DataFiles {
public:
    // The folder is named after the running test, so tests in this file do not share one. That
    // also means the object can only be made inside a test, where current_test_info() is not null.
    // A key such as "Animators/Clips/Grow" becomes data/Animators/Clips/Grow.json.
    explicit DataFiles(const std::map<std::string, std::string>& files) {
        root = std::filesystem::temp_directory_path() /
               ("pemtar-kit-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run of the same test may have left, so that only the
        // given files are found.
        std::filesystem::remove_all(root);
        for (const auto& [key, text] : files) {
            auto path = root / "data" / (key + ".json");
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the catalogue is made.
            std::ofstream(path) << text;
        }
        // The order matters: files first, then the catalogue, then the reloads. The catalogue is
        // not handed to the theme or the animators, so it has to exist before they read again.
        catalogue = std::make_unique<AssetCatalogue>(root);
        UiTheme::Reload();
        UiAnimators::Reload();
    }
    ~DataFiles() {
        // The catalogue goes before the reloads so that they no longer read from this folder, and
        // the folder is deleted last. Without the reloads the next test would see this test's
        // theme and animators.
        catalogue.reset();
        UiTheme::Reload();
        UiAnimators::Reload();
        std::filesystem::remove_all(root);
    }

private:
    std::filesystem::path root;
    std::unique_ptr<AssetCatalogue> catalogue;
};

TEST(UiThemeTest, ReadsPaletteStylesAndMeasuresAndShowsWhatIsMissingLoudly) {
    DataFiles files(std::map<std::string, std::string>{{"UiTheme", R"({
        "palette": {"navy": "#141C42", "shadow": "#00000066"},
        "textStyles": {"Title": {"size": 56, "bold": true, "color": "navy",
                                 "effect": {"kind": "outline", "color": "shadow", "size": 4}}},
        "radii": {"large": 44}, "spacing": {"m": 24}, "frames": {"card": "UI/DialogCard"}})"}});
    const auto& theme = UiTheme::Current();
    EXPECT_EQ(theme.Colour("navy"), Color::FromRGBA8(0x14, 0x1C, 0x42));
    // Eight digits carry their own alpha: the final 66 in hex is 102 of 255. The six digits of
    // "navy" leave alpha to the default of FromRGBA8.
    EXPECT_EQ(theme.Colour("shadow"), Color::FromRGBA8(0, 0, 0, 0x66));
    EXPECT_EQ(theme.Radius("large"), 44);
    EXPECT_EQ(theme.Space("m"), 24);
    EXPECT_EQ(theme.Frame("card"), "UI/DialogCard");

    // The scene holds on to the loop, so the loop is declared first and destroyed last.
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    auto& label = scene.CreateObject("Label").AddComponent<Text>();
    theme.Apply(label, "Title");
    EXPECT_EQ(label.fontSize, 56);
    EXPECT_TRUE(label.bold);
    // The style gives its colour as a palette name, not as hex digits, so this also checks that
    // Apply looks the name up. The outline's "shadow" goes the same way.
    EXPECT_EQ(label.color, theme.Colour("navy"));
    EXPECT_EQ(label.effect.kind, TextEffect::Kind::Outline);
    EXPECT_EQ(label.effect.size, 4);
    EXPECT_EQ(label.effect.color, theme.Colour("shadow"));

    // An unknown colour comes back as opaque magenta, which stands out on screen, while an unknown
    // frame is just an empty name.
    EXPECT_EQ(theme.Colour("nowhere"), Color(1, 0, 1, 1));
    EXPECT_EQ(theme.Frame("nowhere"), "");
}

TEST(UiThemeTest, ColoursAreSixOrEightHexDigits) {
    struct Case {
        const char* name;
        const char* text;
        bool valid;
        Color expected;
    };
    // In "#FF800040" the pairs are FF = 255, 80 = 128, 00 = 0 and 40 = 64 for alpha. The
    // three-digit short form known from CSS is refused, as is a missing hash.
    const Case cases[] = {
        {"rgb", "#FF8000", true, Color::FromRGBA8(255, 128, 0)},
        {"rgba", "#FF800040", true, Color::FromRGBA8(255, 128, 0, 64)},
        {"lower case", "#ff8000", true, Color::FromRGBA8(255, 128, 0)},
        {"no hash", "FF8000", false, {}},
        {"short", "#F80", false, {}},
        {"not hex", "#GG8000", false, {}},
        {"empty", "", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Color parsed;
        EXPECT_EQ(UiTheme::ParseColour(c.text, parsed), c.valid);
        // The colour is compared only after a successful parse; what a failed one leaves in the
        // output is not part of the rule.
        if (c.valid) {
            EXPECT_EQ(parsed, c.expected);
        }
    }
}

// A controller is looked up under Animators and its clips under Animators/Clips. One and Two name
// the same clip, and Two shows that parameters and transitions may be left out. MissingClip names
// a clip with no file, while BadProperty finds its clip but that clip's curve has a property the
// reader does not accept.
TEST(UiAnimatorsTest, ControllersShareTheirClipsAndRefuseBrokenFiles) {
    DataFiles files(std::map<std::string, std::string>{
        {"Animators/Clips/Grow", R"({"length": 0.5, "curves": [{"path": "Card", "property": "ScaleXY", "keys": [[0, 0.5], [0.5, 1]]}],
                                     "events": [{"time": 0.5, "function": "OnGrown"}]})"},
        {"Animators/One", R"({"states": [{"name": "Idle"}, {"name": "Grow", "clip": "Grow"}],
                              "parameters": [{"name": "Go", "type": "Trigger"}],
                              "transitions": [{"from": "Idle", "to": "Grow", "conditions": [{"mode": "If", "parameter": "Go"}]}]})"},
        {"Animators/Two", R"({"states": [{"name": "Grow", "clip": "Grow"}]})"},
        {"Animators/MissingClip", R"({"states": [{"name": "Grow", "clip": "Nowhere"}]})"},
        {"Animators/BadProperty", R"({"states": [{"name": "Spin", "clip": "Spin"}]})"},
        {"Animators/Clips/Spin", R"({"curves": [{"property": "Spin", "keys": [[0, 0]]}]})"},
    });
    auto one = UiAnimators::Controller("One");
    auto two = UiAnimators::Controller("Two");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one, UiAnimators::Controller("One"));  // read once
    // This compares the clip pointers, not their contents: both controllers must hold the same
    // loaded clip.
    EXPECT_EQ(one->FindState("Grow")->clip, two->FindState("Grow")->clip);
    const auto& clip = *one->FindState("Grow")->clip;
    EXPECT_EQ(clip.name, "Grow");
    // The keys are 0.5 at time 0 and 1 at time 0.5, so time 0.25 is halfway: 0.5 + 0.5 * 0.5 =
    // 0.75.
    EXPECT_FLOAT_EQ(clip.curves.at(0).Evaluate(0.25f), 0.75f);
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_EQ(clip.events[0].functionName, "OnGrown");
    ASSERT_EQ(one->transitions.size(), 1u);
    EXPECT_EQ(one->transitions[0].conditions.at(0).parameter, "Go");

    // A broken or absent file gives null for the whole controller, not one with the bad state left
    // out, so callers have to check the pointer.
    EXPECT_EQ(UiAnimators::Controller("MissingClip"), nullptr);
    EXPECT_EQ(UiAnimators::Controller("BadProperty"), nullptr);
    EXPECT_EQ(UiAnimators::Controller("Nowhere"), nullptr);
}

TEST(KitFormatTest, AmountsAndCountdowns) {
    struct Case {
        const char* name;
        std::string got, expected;
    };
    // Short cuts off instead of rounding: 12999 is 12.999 thousand and shows 12.9K, not 13K, so an
    // amount is never overstated. Countdown goes the other way, and 0.2 s still shows 00:01. 3909
    // s is 3600 + 5 * 60 + 9, hence 1:05:09; the hours appear only when there are some, and a time
    // already past is held at 00:00.
    const Case cases[] = {
        {"grouped small", KitFormat::Grouped(950), "950"},
        {"grouped", KitFormat::Grouped(1234567), "1,234,567"},
        {"grouped negative", KitFormat::Grouped(-12500), "-12,500"},
        {"short keeps four digits", KitFormat::Short(9999), "9,999"},
        {"short thousands", KitFormat::Short(12500), "12.5K"},
        {"short rounds down", KitFormat::Short(12999), "12.9K"},
        {"short whole", KitFormat::Short(250000), "250K"},
        {"short millions", KitFormat::Short(3000000), "3M"},
        {"countdown minutes", KitFormat::Countdown(299), "04:59"},
        {"countdown hours", KitFormat::Countdown(3909), "1:05:09"},
        {"countdown part second", KitFormat::Countdown(0.2), "00:01"},
        {"countdown over", KitFormat::Countdown(-5), "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

class KitSceneTest : public ::testing::Test {
protected:
    SceneDriver driver{SceneDriver::Options{.render = false}};
    // Initialised from the driver, so it must stay declared after it.
    Ui stage = Ui(driver.Stage());
};

TEST_F(KitSceneTest, ButtonsShrinkWhilePressedAndShowTheDisabledFace) {
    auto& button = GameButton::Build(stage, "Play", ButtonKind::Primary, "بازی");
    int clicks = 0;
    button.button->onClick.AddListener([&clicks] { ++clicks; });
    ASSERT_TRUE(driver.Tap("Play"));
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    driver.Frames(1);
    EXPECT_EQ(button.face->sprite, button.disabledFace);
    EXPECT_LT(button.label->tint.a, 1.0f);
    // Tap still reports true on the disabled button, so its result says nothing about a click. The
    // unchanged counter is what proves that the listener was not called.
    ASSERT_TRUE(driver.Tap("Play"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(KitSceneTest, RedDotsProgressAndTabsShowTheirState) {
    Ui holder = stage.Child("Holder").Size(100, 100);
    auto& dot = RedDot::Build(holder);
    struct Case {
        int count;
        bool shown;
        const char* text;
    };
    // Zero hides the dot, a negative count shows it without a number, and 12 is capped to "9+".
    // One dot goes through all the cases, so each SetCount must also undo the one before: the -1
    // has to clear the "9+".
    for (const Case& c : {Case{0, false, ""}, Case{3, true, "3"}, Case{12, true, "9+"}, Case{-1, true, ""}}) {
        SCOPED_TRACE(c.count);
        dot.SetCount(c.count);
        EXPECT_EQ(dot.GetGameObject().ActiveSelf(), c.shown);
        EXPECT_EQ(dot.count->text, c.text);
    }

    auto& bar = ProgressBar::Build(stage, "Bar");
    bar.SetValue(60, 150);
    // 60 / 150 = 0.4. Below, 200 of 150 is held at 1, and a maximum of 0 gives 0 instead of a
    // division by zero.
    EXPECT_FLOAT_EQ(bar.Fraction(), 0.4f);
    EXPECT_EQ(bar.label->text, "60/150");
    bar.SetValue(200, 150);
    EXPECT_FLOAT_EQ(bar.Fraction(), 1.0f);
    bar.SetValue(5, 0);
    EXPECT_FLOAT_EQ(bar.Fraction(), 0.0f);

    auto& tabs = TabBar::Build(stage, "Tabs");
    auto& pageA = stage.Child("PageA").Object();
    auto& pageB = stage.Child("PageB").Object();
    tabs.AddTab("Home", "UI/TabIcon_Home", "خانه", &pageA);
    tabs.AddTab("Shop", "UI/TabIcon_Shop", "فروشگاه", &pageB);
    std::vector<int> changes;
    // Added after both tabs, so a change made while they were being built would not be recorded.
    // The list must then hold just the tap's index, 1.
    tabs.onTabChanged.AddListener([&changes](int index) { changes.push_back(index); });
    driver.Frames(1);
    ASSERT_TRUE(driver.Tap("Shop"));
    EXPECT_EQ(tabs.Selected(), 1);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_FALSE(pageA.ActiveSelf());
    EXPECT_TRUE(pageB.ActiveSelf());
}

// Each object has one fault or none, and its name in the finding's path tells them apart.
// Expecting exactly 1 also catches a fault that is reported twice.
TEST_F(KitSceneTest, TheDebugLookFindsBlankPicturesOverflowingTextsAndEmptyButtons) {
    auto& blank = stage.Child("Blank").Size(100, 100).Add<Image>();
    (void)blank;
    stage.Child("Rounded").Size(100, 100).Fill("text", "pill");  // white on purpose
    // With wrapping off the text cannot break into lines, so it runs past its 60-wide box. "Fine"
    // has a short text in a 400-wide box and must stay unmentioned.
    stage.Child("Long").Size(60, 40).Label("یک متن خیلی خیلی بلند", "Body").wrap = false;
    Ui empty = stage.Child("Empty").Size(100, 100);
    empty.Add<Button>();
    stage.Child("Fine").Size(400, 100).Label("کوتاه", "Body");

    const auto findings = FindDebugLook(driver.GetScene());
    auto mentions = [&](const std::string& what) {
        return std::count_if(findings.begin(), findings.end(),
                             [&](const std::string& f) { return f.find(what) != std::string::npos; });
    };
    EXPECT_EQ(mentions("/Blank: an image with no sprite"), 1);
    EXPECT_EQ(mentions("/Rounded"), 0);
    EXPECT_EQ(mentions("/Long: the text"), 1);
    EXPECT_EQ(mentions("/Empty: a button with no label or picture"), 1);
    EXPECT_EQ(mentions("/Fine"), 0);
}

}  // namespace

namespace {

TEST(EditorFieldsTest, NamesTheTemplateAndEveryFieldLeftUnset) {
    // Must exist before the checks run, as it is what collects their console messages.
    ConsoleCapture capture;
    EXPECT_TRUE(CheckEditorFields("Popup_Test", {{"title", true}, {"okButton", true}}));
    // Two of three fields are unset here, and both must be named: the check may not stop at the
    // first one.
    EXPECT_FALSE(CheckEditorFields("Popup_Test", {{"title", false}, {"okButton", true}, {"closeButton", false}}));
    EXPECT_TRUE(capture.Contains("template \"Popup_Test\" left the editor-set field \"title\" unset"));
    EXPECT_TRUE(capture.Contains("template \"Popup_Test\" left the editor-set field \"closeButton\" unset"));
    EXPECT_FALSE(capture.Contains("\"okButton\" unset"));
}

}  // namespace

namespace {

TEST_F(KitSceneTest, ADialogTitleShrinksToStayOnItsRibbonAndGrowsBackForAShortOne) {
    auto& dialog = driver.OpenDialog<Popup_Message>();
    // Read from the theme instead of written as a number, so the test still holds when the title
    // style changes size.
    const float full = UiTheme::Current().Style("Title").size;
    dialog.Setup("عنوانی بسیار بسیار بسیار بسیار بسیار بسیار طولانی", "متن");
    const Text& title = *dialog.titleText.Get();
    EXPECT_LT(title.fontSize, full);
    EXPECT_GE(title.fontSize, DialogCard::kSmallestTitle);
    // The same dialog is set up again on purpose. The fit has to start from the full size each
    // time; starting from the last shrunken size would leave this short title small.
    dialog.Setup("کوتاه", "متن");
    EXPECT_EQ(title.fontSize, full);
}

}  // namespace
