// The common dialogs as a player meets them: the connection-failed choices, the update notice,
// the rating prompt, the self-closing note and the message set-ups the kit's test leaves out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "board/Popup_OfflineOptions.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/ClientWiring.h"
#include "framework/settings/GameConfig.h"
#include "home/Panel_Main.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/dialogs/Popup_RateUs.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/dialogs/Popup_UpdateNotice.h"
#include "framework/core/SceneDataHolder.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/SceneDriver.h"

namespace {

// Taps buttons in an unrendered scene and reads the outcome from the coordinator, the scene's
// texts and the recorded platform calls. The hook that opens the login is replaced by a counter,
// so a test can tell whether and when a retry would have reopened it.
class CommonDialogsSceneTest : public ::testing::Test {
protected:
    CommonDialogsSceneTest() {
        // The login is not run here: the retry's reopening is counted instead.
        savedLogin = ClientWiring::Shared().openLogin;
        // Hands back a task that is already complete with `true`, so whoever waits on the login
        // goes on as after a successful opening.
        ClientWiring::Shared().openLogin = [this](WeakRef<ClientCoordinator>) -> Task<bool> {
            ++loginsOpened;
            return FromResult(true);
        };
    }
    // The wiring is shared by the whole test binary and the replacement captures `this`. Left in
    // place, it would call into a destroyed fixture from a later test.
    ~CommonDialogsSceneTest() override { ClientWiring::Shared().openLogin = savedLogin; }

    // Puts in a fresh config, so every other setting is at its default. Call it before opening the
    // dialog whose market matters.
    void UseMarket(Market market) {
        auto config = std::make_shared<GameConfig>();
        config->market = market;
        driver.Coordinator().sceneDataHolder->gameConfig = config;
    }
    // False both for a hidden element, or one under a hidden parent, and for a name that is not in
    // the scene. A check that something is not shown therefore depends on the name being spelt
    // right.
    bool Shown(std::string_view name) const {
        auto* object = driver.Find(name);
        return object && object->ActiveInHierarchy();
    }
    std::vector<std::string> Opened(const std::string& call) const {
        std::vector<std::string> addresses;
        for (const auto& entry : platform.Sent("external", call)) {
            // Calls record their target either as `address` or as `data`; `address` wins where
            // both are present. This lets one helper serve OpenURL and StartActivity alike.
            addresses.push_back(entry.fields.contains("address") ? entry.fields["address"] : entry.fields["data"]);
        }
        return addresses;
    }

    SceneDriver driver{SceneDriver::Options{.render = false}};
    // Built from the driver's data path, so it has to stay declared after `driver`.
    RecordingPlatform platform{driver.DataPath()};
    std::function<Task<bool>(WeakRef<ClientCoordinator>)> savedLogin;
    int loginsOpened = 0;
};

TEST_F(CommonDialogsSceneTest, RetryClosesGoesOnlineAndReopensTheLoginASecondLater) {
    driver.OpenDialog<Popup_ConnectionFailed>().Setup();
    EXPECT_EQ(driver.TextOf("Title"), "عدم دسترسی به اینترنت!");
    EXPECT_TRUE(Shown("NoInternet"));
    EXPECT_FALSE(Shown("Error"));

    ASSERT_TRUE(driver.Tap("ConnectButton"));
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_ConnectionFailed>());
    EXPECT_EQ(driver.Coordinator().ClientState(), PemtarClientState::Online);
    // The dialog has closed and the client is online, yet the login waits: it is reopened a second
    // after the tap, which the 1.1 s step passes.
    EXPECT_EQ(loginsOpened, 0);
    driver.Step(1.1);
    EXPECT_EQ(loginsOpened, 1);
}

TEST_F(CommonDialogsSceneTest, OfflineFromTheMainScreenOpensTheOptionsOverIt) {
    // The screen underneath decides what the offline button does. Over the main screen it opens
    // the options; over another screen it opens the main screen itself, as the next test shows.
    driver.OpenScreen<Panel_Main>();
    driver.OpenDialog<Popup_ConnectionFailed>().SetupHandleNakama("ارتباط با سرور بازی بر قرار نشد!\r\nکد خطا : 104");
    EXPECT_EQ(driver.TextOf("Title"), "خطا!");
    EXPECT_TRUE(Shown("Error"));
    // Digits in the message are turned into Persian ones, so the 104 passed in is shown as ۱۰۴.
    // The line break is kept.
    EXPECT_EQ(driver.TextOf("Message"), "ارتباط با سرور بازی بر قرار نشد!\r\nکد خطا : ۱۰۴");

    ASSERT_TRUE(driver.Tap("OfflineButton"));
    driver.Frames(3);
    EXPECT_EQ(driver.Coordinator().ClientState(), PemtarClientState::Offline);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_OfflineOptions>());
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_ConnectionFailed>());
}

TEST_F(CommonDialogsSceneTest, OfflineFromAnotherScreenOpensTheMainScreenInOfflineMode) {
    driver.OpenDialog<Popup_ConnectionFailed>().Setup();
    ASSERT_TRUE(driver.Tap("OfflineButton"));
    driver.Frames(3);
    auto [up, main] = driver.Coordinator().GetIfPanelIsUp<Panel_Main>(1);
    // An ASSERT, as `main` is dereferenced next and is of use only when the screen is up.
    ASSERT_TRUE(up);
    // Exactly one set-up: going offline must not open the main screen and then set it up a second
    // time.
    EXPECT_EQ(main->setupCount, 1);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_OfflineOptions>());
}

TEST_F(CommonDialogsSceneTest, ThePartyVariantCancelsOrRetriesWithTheCallersActionAfterClosing) {
    // Starts as true, so the check for false passes only if the action ran and found the dialog
    // already closed.
    bool upWhenRun = true;
    int runs = 0;
    driver.OpenDialog<Popup_ConnectionFailed>().SetupHandleParty("دعوت منقضی شده است", [&] {
        ++runs;
        upWhenRun = driver.Coordinator().PopupIsUp<Popup_ConnectionFailed>();
    });
    EXPECT_EQ(driver.TextOf("OfflineButton"), "انصراف");
    ASSERT_TRUE(driver.Tap("ConnectButton"));
    // Checked without running a frame: closing the dialog and calling the action both happen
    // within the tap.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(upWhenRun);
    // Longer than the one-second delay of the ordinary retry, so a login opened by that road would
    // have been counted by now.
    driver.Step(1.5);
    EXPECT_EQ(loginsOpened, 0);  // the party's retry is the caller's own

    driver.OpenDialog<Popup_ConnectionFailed>().SetupHandleParty("خطا", [&] { ++runs; });
    ASSERT_TRUE(driver.Tap("OfflineButton"));
    driver.Frames(2);
    // Still 1 from the first dialog: in this variant the offline button only cancels. It neither
    // runs the action nor takes the client offline, unlike the same button after Setup.
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_ConnectionFailed>());
    EXPECT_NE(driver.Coordinator().ClientState(), PemtarClientState::Offline);
}

TEST_F(CommonDialogsSceneTest, TheUpdateNoticeOpensTheStorePageOfTheBuildsMarket) {
    struct Case {
        const char* name;
        Market market;
        const char* address;
    };
    // Bazaar and Myket have store pages of their own; Hillapay and Website both lead to the Google
    // Play page.
    const Case cases[] = {
        {"Bazaar", Market::Bazaar, "https://cafebazaar.ir/app/com.vorlane.pemtar"},
        {"Myket", Market::Myket, "https://myket.ir/app/com.vorlane.pemtar"},
        {"Hillapay", Market::Hillapay, "https://play.google.com/store/apps/details?id=com.vorlane.pemtar"},
        {"Website", Market::Website, "https://play.google.com/store/apps/details?id=com.vorlane.pemtar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in each round, so that the comparison below sees this market's address alone.
        platform.outbox->Clear();
        UseMarket(c.market);
        int actions = 0;
        driver.OpenDialog<Popup_UpdateNotice>().Setup(UpdateNoticeType::Soft, [&actions] { ++actions; });
        EXPECT_TRUE(Shown("SoftText"));
        EXPECT_FALSE(Shown("ForceText"));
        EXPECT_TRUE(Shown("CloseButton"));
        ASSERT_TRUE(driver.Tap("UpdateButton"));
        driver.Frames(2);
        // A soft notice does three things on one tap: it runs the caller's action once, closes,
        // and opens the store page.
        EXPECT_EQ(actions, 1);
        EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_UpdateNotice>());
        EXPECT_EQ(Opened("OpenURL"), std::vector<std::string>{c.address});
    }
}

TEST_F(CommonDialogsSceneTest, AForcedNoticeCannotBeClosedAndStaysAfterUpdate) {
    auto& notice = driver.OpenDialog<Popup_UpdateNotice>();
    // None is no kind of notice and is refused by an exception. The same dialog is then set up
    // properly, so the refused call must leave it usable.
    EXPECT_THROW(notice.Setup(UpdateNoticeType::None, nullptr), std::invalid_argument);
    // The action is null here, so the update button has to work without one.
    notice.Setup(UpdateNoticeType::Force, nullptr);
    EXPECT_TRUE(Shown("ForceText"));
    EXPECT_FALSE(Shown("SoftText"));
    EXPECT_FALSE(Shown("CloseButton"));
    ASSERT_TRUE(driver.Tap("UpdateButton"));
    ASSERT_TRUE(driver.Tap("UpdateButton"));
    driver.Frames(2);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_UpdateNotice>());
    // One page for each tap: the forced notice stays up and its button stays live, so a player who
    // comes back from the store can go there again.
    EXPECT_EQ(Opened("OpenURL").size(), 2u);
}

TEST_F(CommonDialogsSceneTest, TheStarsFillUpToTheTappedOne) {
    auto& rating = driver.OpenDialog<Popup_RateUs>();
    rating.Setup(nullptr);
    ASSERT_TRUE(driver.Tap("Star3"));
    EXPECT_EQ(rating.rate, 3);
    ASSERT_EQ(rating.stars.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Star names count from 1 and the list from 0, so a tap on Star3 fills indices 0, 1 and 2
        // and leaves 3 and 4 empty.
        EXPECT_EQ(rating.stars[i]->sprite, i < 3 ? rating.fullStar : rating.emptyStar);
    }
    rating.SetStar(9);  // clamped to the stars there are
    EXPECT_EQ(rating.rate, 5);
}

TEST_F(CommonDialogsSceneTest, SubmittingWithoutAStarKeepsThePromptUnderAHint) {
    driver.OpenDialog<Popup_RateUs>().Setup(nullptr);
    ASSERT_TRUE(driver.Tap("SubmitButton"));
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_RateUs>());
    // The hint opens over the prompt instead of replacing it, so both are up at once. The hint is
    // gone after the 2.2 s step, while the prompt remains for another try.
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_Message>());
    EXPECT_EQ(driver.TextOf("Message"), "روی ستاره ها بزن تا به ما امتیاز بدی");
    driver.Step(2.2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Message>());
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_RateUs>());
    // The key marks a player who has rated; a submission without a star must not set it.
    EXPECT_FALSE(StoredSettings::Shared().HasKey(Popup_RateUs::kPlayerRatedKey));
}

TEST_F(CommonDialogsSceneTest, ThreeStarsAreThankedInThePromptsPlace) {
    driver.OpenDialog<Popup_RateUs>().Setup(nullptr);
    ASSERT_TRUE(driver.Tap("Star3"));
    ASSERT_TRUE(driver.Tap("SubmitButton"));
    // No frame is run after the tap: the prompt has to be closed and the thanks in its place at
    // once.
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_RateUs>());
    EXPECT_EQ(driver.TextOf("Message"), "تشکر");
    // Twice the half second after which five stars open the rating page, so an empty list here
    // means that no page is coming. The player is not marked as having rated either.
    driver.Step(1);
    EXPECT_TRUE(Opened("StartActivity").empty());
    EXPECT_FALSE(StoredSettings::Shared().HasKey(Popup_RateUs::kPlayerRatedKey));
}

TEST_F(CommonDialogsSceneTest, FiveStarsOpenTheRatingPageHalfASecondLaterOnEveryMarket) {
    struct Case {
        const char* name;
        Market market;
        std::vector<std::string> intents;
    };
    const Case cases[] = {
        {"Myket", Market::Myket, {"myket://comment?id=com.vorlane.pemtar"}},
        {"Bazaar", Market::Bazaar, {"bazaar://details?id=com.vorlane.pemtar"}},
        {"Website: no rating intent", Market::Website, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.outbox->Clear();
        // Removed in each round, as a key left by the round before would satisfy the check below
        // by itself.
        StoredSettings::Shared().DeleteKey(Popup_RateUs::kPlayerRatedKey);
        UseMarket(c.market);
        driver.OpenDialog<Popup_RateUs>().Setup(nullptr);
        ASSERT_TRUE(driver.Tap("Star5"));
        ASSERT_TRUE(driver.Tap("SubmitButton"));
        ASSERT_TRUE(driver.Tap("SubmitButton"));  // a second tap opens no second page
        // Nothing may open at once: the page comes half a second after the tap, and the 0.6 s step
        // then passes that point.
        EXPECT_TRUE(Opened("StartActivity").empty());
        driver.Step(0.6);
        // An exact comparison, so it also shows that the second tap added nothing. For Website the
        // list is empty, yet the rating is still stored and thanked.
        EXPECT_EQ(Opened("StartActivity"), c.intents);
        EXPECT_EQ(StoredSettings::Shared().GetInt(Popup_RateUs::kPlayerRatedKey), 1);
        EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_RateUs>());
        EXPECT_EQ(driver.TextOf("Message"), "تشکر");
        // Gives the thanks time to go before the next round opens its own dialogs and looks up
        // "Message" again.
        driver.Step(2.5);
    }
}

TEST_F(CommonDialogsSceneTest, TheSmoothNoteClosesByItselfAfterTwoAndAHalfSeconds) {
    driver.OpenDialog<Popup_SmoothMessage>().Setup("درخواست دوستی فرستاده شد");
    EXPECT_EQ(driver.TextOf("Text"), "درخواست دوستی فرستاده شد");
    // The two steps enclose the 2.5 s: the note is still up at 2.3 s and has gone by 2.7 s.
    driver.Step(2.3);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_SmoothMessage>());
    driver.Step(0.4);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_SmoothMessage>());
}

TEST_F(CommonDialogsSceneTest, TheWaitingSetUpsWithoutTimersKeepTheTemplatesOkButton) {
    int runs = 0;
    driver.OpenDialog<Popup_Message>().Setup("Popup", "عنوان", "پیام", [&runs] { ++runs; });  // 7
    EXPECT_FALSE(Shown("CloseButton"));
    // Ten seconds without a tap, far longer than the timed messages last, show that this one waits
    // for its button.
    driver.Step(10);
    ASSERT_TRUE(driver.Tap("ButtonOK"));
    EXPECT_EQ(runs, 1);
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Message>());

    // 8: the plain element shows the message and the caller may adjust it.
    driver.OpenDialog<Popup_Message>().SetupLegacy("Popup", "عنوان", "کد 12", [&runs] { ++runs; },
                                                   [](Text& text) { text.text += "!"; });
    EXPECT_FALSE(Shown("Message"));
    // Both changes are in the shown text: the digits of 12 are turned into ۱۲, and the caller's
    // function has added the exclamation mark.
    EXPECT_EQ(driver.TextOf("MessageLegacy"), "کد ۱۲!");
    ASSERT_TRUE(driver.Tap("ButtonOK"));
    // Both dialogs count on the same variable, so 2 means one run for each.
    EXPECT_EQ(runs, 2);

    // 2: timed on the given layer, no buttons.
    auto& timed = driver.OpenDialog<Popup_Message>();
    // The overload with a number in second place takes no action and shows no button, so its timer
    // is the only way out that is checked here.
    timed.Setup("Popup", 2, "", "ذخیره شد");
    EXPECT_FALSE(Shown("ButtonOK"));
    EXPECT_FALSE(Shown("CloseButton"));
    driver.Step(2.2);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Message>());
}

}  // namespace
