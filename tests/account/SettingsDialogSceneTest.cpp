// The settings dialog as a player meets it, through the scene driver: each form's buttons, the
// audio switches, the game screen's leave and close actions, the support mail and the links
// handed to the phone's browser or mail app.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/ui/Image.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/RectTransform.h"
#include "framework/audio/AudioManager.h"
#include "framework/analytics/BIManager.h"
#include "framework/dialogs/Popup_Setting.h"
#include "tests/account/SupportMailFacts.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/SceneDriver.h"

namespace {

SupportMailFacts Facts() { return FixedSupportMailFacts(); }

// The co_return makes this a coroutine, so the throw goes to the Task's promise and stands for a
// refresh that fails while it is awaited.
Task<std::optional<SupportMailFacts>> FreshFacts(bool offline) {
    if (offline) throw std::runtime_error("no connection");
    co_return Facts();
}

// {0} marks where the encoded mail text goes.
constexpr const char* kMailTemplate = "mailto:help@pemtar.example?subject=Support&body={0}";

// The configuration provider and the two code-entry hooks are static to Popup_Setting and outlive
// a test, so the fixture puts the provider back and empties the hooks. The driver plays the scene;
// the platform records what the dialog sends out, analytics events and opened addresses alike.
class SettingsDialogSceneTest : public ::testing::Test {
protected:
    SettingsDialogSceneTest() {
        ServiceLocator::Register(std::make_shared<BIManager>(Market::Myket, false));
        savedProvider = Popup_Setting::ConfigurationProvider();
    }
    ~SettingsDialogSceneTest() override {
        Popup_Setting::ConfigurationProvider() = savedProvider;
        // The tests' hooks capture local counters by reference. Left in place, they would point at
        // dead variables in the next test.
        Popup_Setting::EnterReferralCodeHook() = nullptr;
        Popup_Setting::EnterGiftCodeHook() = nullptr;
    }

    // Opens the dialog, sets it up and lets one frame pass before the caller looks at it. The
    // reference is for use while the dialog is open; after Close, open another.
    Popup_Setting& Open(Popup_Setting::SettingType type, std::function<void()> onLeave = {},
                        std::function<void()> onClose = {}) {
        auto& dialog = driver.OpenDialog<Popup_Setting>();
        dialog.Setup(type, std::move(onLeave), std::move(onClose));
        driver.Frames(1);
        return dialog;
    }
    void Configure(bool offline) {
        // The lambdas take offline by value because they are called long after Configure has
        // returned.
        Popup_Setting::ConfigurationProvider() = [offline] {
            Popup_Setting::Configuration configuration;
            configuration.SupportURL = kMailTemplate;
            configuration.PirnLinkUrl = "https://pirn.example/get";
            // This is the address the VelnaLink button opens.
            configuration.VarsiLinkUrl = "";
            configuration.refreshSupportFacts = [offline] { return FreshFacts(offline); };
            return configuration;
        };
    }
    // Addresses in the order they were opened, read from the recorded platform messages.
    [[nodiscard]] std::vector<std::string> Opened() const {
        std::vector<std::string> addresses;
        for (const auto& entry : platform.Sent("external", "OpenURL")) addresses.push_back(entry.fields["address"]);
        return addresses;
    }
    [[nodiscard]] bool Up() { return driver.Coordinator().PopupIsUp<Popup_Setting>(); }

    // The driver comes first because the platform is built from its data path.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    std::function<Popup_Setting::Configuration()> savedProvider;
};

TEST_F(SettingsDialogSceneTest, EachFormShowsItsOwnButtonsAndOnlyTheMainOneReportsTheOtherGames) {
    struct Case {
        const char* name;
        Popup_Setting::SettingType type;
        // Also decides the links to the other games: a form shows either the leave button or those
        // links.
        bool leaveShown;
        float height;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases{
        {"main screen", Popup_Setting::SettingType::MainPanel, false, 838,
         {"Othergames:Pirn:Shown", "Othergames:Velna:Shown"}},
        {"game screen", Popup_Setting::SettingType::InGamePanel, true, 775, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the events of the case before; otherwise the main screen's two Shown events would
        // still be there when the game screen expects none.
        platform.outbox->Clear();
        auto& dialog = Open(c.type);
        EXPECT_EQ(driver.Find("LeaveMatchButton") != nullptr, c.leaveShown);
        EXPECT_EQ(driver.Find("PirnLink") != nullptr, !c.leaveShown);
        EXPECT_EQ(driver.Find("VelnaLink") != nullptr, !c.leaveShown);
        EXPECT_FLOAT_EQ(dialog.settingBackground->Size().y, c.height);
        EXPECT_EQ(platform.DesignIds(), c.events);
        dialog.Close();
        driver.Frames(2);
        // The dialog must be gone before the next case opens its own, or Find could meet the old
        // form's buttons.
        ASSERT_FALSE(Up());
    }
}

TEST_F(SettingsDialogSceneTest, TheGameScreensActionsLeaveAndClose) {
    int leaves = 0, closes = 0;
    Open(Popup_Setting::SettingType::InGamePanel, [&] { ++leaves; }, [&] { ++closes; });
    // Leaving just runs the callback and the dialog stays up, while the close button runs its
    // callback and also takes the dialog down.
    ASSERT_TRUE(driver.Tap("LeaveMatchButton"));
    EXPECT_EQ(leaves, 1);
    EXPECT_TRUE(Up());  // the game screen's action decides what follows
    ASSERT_TRUE(driver.Tap("CloseButton"));
    driver.Frames(2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(Up());
}

TEST_F(SettingsDialogSceneTest, TheAudioSwitchesAreKeptAndShown) {
    auto* audio = AudioManager::Create(driver.Catalogue());
    ASSERT_NE(audio, nullptr);
    // Both switches on, as a player who never touched them has them.
    if (!audio->GetAudioStates().first) audio->OnOffMusic(false);
    if (!audio->GetAudioStates().second) audio->OnOffSFX(false);
    // The pair is music first, then effects. The taps below flip these states, so the test needs a
    // known start.
    ASSERT_EQ(audio->GetAudioStates(), (std::pair<bool, bool>{true, true}));
    auto& dialog = Open(Popup_Setting::SettingType::MainPanel);
    // The two switches show their state differently: music by the icon's opacity, effects by
    // swapping the sprite.
    EXPECT_FLOAT_EQ(dialog.musicIcon->color.a, 1.0f);
    EXPECT_EQ(dialog.sfxIcon->sprite, dialog.sfxOnIcon);

    ASSERT_TRUE(driver.Tap("MusicButton"));
    EXPECT_FALSE(audio->GetAudioStates().first);
    EXPECT_LT(dialog.musicIcon->color.a, 1.0f);  // the off look
    // The choice is stored on the tap itself, while the dialog is still open.
    EXPECT_TRUE(StoredSettings::Shared().HasKey(std::string(AudioManager::dataKey)));

    // The effects switch clicks first, so the click is heard as the effects go off.
    driver.Audio().ClearHistory();
    ASSERT_TRUE(driver.Tap("SFXButton"));
    EXPECT_FALSE(audio->GetAudioStates().second);
    EXPECT_EQ(dialog.sfxIcon->sprite, dialog.sfxOffIcon);
    const auto& played = driver.Audio().History();
    EXPECT_TRUE(std::any_of(played.begin(), played.end(),
                            [](const auto& p) { return p.clip.find("BUTTON") != std::string::npos; }));

    // A new dialog opens with what was stored.
    dialog.Close();
    driver.Frames(2);
    // The other form is opened on purpose: both must show the same stored switches.
    auto& again = Open(Popup_Setting::SettingType::InGamePanel);
    EXPECT_EQ(again.sfxIcon->sprite, again.sfxOffIcon);
    EXPECT_LT(again.musicIcon->color.a, 1.0f);
    ASSERT_TRUE(driver.Tap("MusicButton"));
    EXPECT_TRUE(audio->GetAudioStates().first);
    EXPECT_FLOAT_EQ(again.musicIcon->color.a, 1.0f);
}

// One dialog serves both taps while the configuration changes between them, so the provider has to
// be asked at the tap and not when the dialog opens.
TEST_F(SettingsDialogSceneTest, TheSupportMailOpensWithTheFactsOrWithAnEmptyBody) {
    Configure(false);
    Open(Popup_Setting::SettingType::MainPanel);
    ASSERT_TRUE(driver.Tap("SupportButton"));
    // Gives the refresh time to finish before the provider is replaced.
    driver.Frames(2);
    Configure(true);
    ASSERT_TRUE(driver.Tap("SupportButton"));
    driver.Frames(2);
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], SupportMailLink(kMailTemplate, Facts()));
    // The line above compares with the same function the dialog uses; these two pin the text
    // itself. The name is percent-encoded from UTF-8, two bytes for each of its letters, and %0A
    // is the line break.
    EXPECT_NE(opened[0].find("DisplayName%3A%20%D8%B9%D9%84%DB%8C%20%D8%B1%D8%B6%D8%A7%0A"), std::string::npos);
    EXPECT_NE(opened[0].find("Username%3A%20box_fox%0A"), std::string::npos);
    // A failed refresh still opens the mail app, with nothing after body=.
    EXPECT_EQ(opened[1], "mailto:help@pemtar.example?subject=Support&body=");
}

TEST_F(SettingsDialogSceneTest, TheOtherGamesLinksAreOpenedAsConfiguredEvenWhenEmpty) {
    Configure(false);
    Open(Popup_Setting::SettingType::MainPanel);
    // Opening the main form has already reported its Shown events; clearing them leaves the clicks
    // alone to compare.
    platform.outbox->Clear();
    ASSERT_TRUE(driver.Tap("PirnLink"));
    ASSERT_TRUE(driver.Tap("VelnaLink"));
    EXPECT_EQ(Opened(), (std::vector<std::string>{"https://pirn.example/get", ""}));
    EXPECT_EQ(platform.DesignIds(), (std::vector<std::string>{"Othergames:Pirn:Click", "Othergames:Velna:Click"}));
}

TEST_F(SettingsDialogSceneTest, TheCodeEntriesTakeTheDialogsPlaceWithoutTheCloseAction) {
    int referral = 0, gift = 0, closes = 0;
    Popup_Setting::EnterReferralCodeHook() = [&] { ++referral; };
    Popup_Setting::EnterGiftCodeHook() = [&] { ++gift; };
    // The close callback is handed over just to prove that neither code button runs it: it belongs
    // to closing the dialog, not to moving on to a code entry.
    Open(Popup_Setting::SettingType::InGamePanel, {}, [&] { ++closes; });
    ASSERT_TRUE(driver.Tap("EnterReferralCodeButton"));
    ASSERT_TRUE(driver.Tap("EnterGiftCodeButton"));
    EXPECT_EQ(referral, 1);
    EXPECT_EQ(gift, 1);
    EXPECT_EQ(closes, 0);
}

}  // namespace
