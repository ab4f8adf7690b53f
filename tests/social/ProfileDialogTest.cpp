// The profile dialog against the test server: the own view from any opener with its edit and
// account buttons, the same view inside a match, the e-mail reward, the other view by
// friendship, a rename and a profile update while it is open, the statistics, the copy button,
// a failed fetch, and the opener's close action.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CosmeticEditorOpener.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/toasts/ToastMsg.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TemplateBuilders.h"
#include "server/Popup_ChangeProfileName.h"
#include "server/Popup_EmailDialog.h"
#include "social/FriendStatusPresenter.h"
#include "social/FriendSugestionItemPresenter.h"
#include "social/Popup_Report.h"
#include "tests/social/ProfileWorld.h"

namespace {

// The cosmetic editor as its folder will register it: it remembers the tab it was opened on.
class RecordingCosmeticEditor final : public InspectCosmeticDialog {
public:
    // Static because the catalogue builds the editor from a template, so no test holds the
    // instance. The list therefore outlives every dialog and has to be cleared before a new count.
    static inline std::vector<InventoryItemType> opened;
    void Setup(InventoryItemType kind) override { opened.push_back(kind); }
};

// Each test gets its own driver, server world and capture. The tests open the profile through the
// world and then press its buttons through the driver or call the dialog directly.
struct ProfileDialog : ::testing::Test {
    // Runs after the members below are built, and sets the address afresh so that the e-mail
    // button does not depend on what another test stored.
    ProfileDialog() { PlayerPrefsData::SetEmailAddress(""); }

    // Call this before opening a profile whose edit buttons are to work: without a registered
    // editor they are locked. It also drops the tabs recorded earlier.
    void RegisterCosmeticEditor() {
        RecordingCosmeticEditor::opened.clear();
        driver.Catalogue().RegisterTemplate(InspectCosmeticDialog::kTemplateKey, [](GameObject& root) {
            detail::BuildScreenRoot(root);
            detail::BuildDialogRoot(root, root.AddComponent<RecordingCosmeticEditor>());
        });
    }
    // A failed load also ends the wait with true, so callers that need the fetched profile have to
    // check its contents. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    Popup_InspectProfile& OpenLoaded(const std::string& userId, std::function<void()> onClose = {}) {
        auto& dialog = world.Open(userId, std::move(onClose));
        EXPECT_TRUE(world.Loaded(dialog));
        return dialog;
    }
    // Asks for the whole hierarchy, so an object that is active itself but sits under a hidden
    // parent counts as hidden. A null object counts as hidden too, which means
    // EXPECT_FALSE(Shown(...)) does not tell a missing object from a hidden one.
    static bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
    static bool Shown(const WeakRef<GameObject>& object) { return Shown(object.Get()); }
    static bool Shown(const WeakRef<Button>& button) { return button && Shown(&button->GetGameObject()); }
    // A missing button reads as locked, in the same way as a missing object reads as hidden.
    static bool Interactable(const WeakRef<Button>& button) { return button && button->Interactable(); }
    static std::string TextOf(const WeakRef<Text>& text) { return text ? text->text : std::string(); }
    // Looks the toast up by the name of its instantiated template. If the toast, its component or
    // its text is missing the result is an empty string, so a comparison fails instead of
    // crashing.
    std::string ToastText() {
        auto* toast = driver.Find("ToastMsg(Clone)");
        auto* msg = toast ? toast->GetComponent<ToastMsg>() : nullptr;
        return msg && msg->text ? msg->text->text : std::string();
    }
    ClientCoordinator& Coordinator() { return driver.Coordinator(); }
    // The row is placed directly on the stage, without the list that would normally fill it, so
    // the caller has to set its user data.
    FriendSugestionItemPresenter* InstantiateRow() {
        auto* row = driver.Catalogue().Instantiate(FriendSugestionItemPresenter::kTemplateKey, &driver.Stage());
        return row ? row->GetComponent<FriendSugestionItemPresenter>() : nullptr;
    }

    // The order of these four matters. The platform needs the driver's data path and the world
    // keeps a reference to the driver, so both come after it and are destroyed before it.
    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    ProfileWorld world{driver};
};

TEST_F(ProfileDialog, ThePlayersOwnIdFromAnyOpenerGivesTheOwnView) {
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    // The openers are stored as functions and run inside the loop, so each one starts after the
    // previous case's dialogs have been closed.
    const std::vector<Case> cases{
        {"opened with the id", [&] { world.Open(world.me); }},
        {"from a friend suggestion row",
         [&] {
             auto* row = InstantiateRow();
             // Only the id is set here, so the own view has to follow from the id and not from
             // other data in the row.
             row->nakamaUserData.UserID = world.me;
             row->OnInspectProfile();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // The row's opener returns no dialog, so both cases take the popup on top from the
        // coordinator.
        auto* dialog = dynamic_cast<Popup_InspectProfile*>(Coordinator().currentPopup());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(world.Loaded(*dialog));
        EXPECT_TRUE(dialog->IsSelfView);
        EXPECT_EQ(dialog->nakamaUserData, world.nakama->selfNakamaUserData);  // the facade's own object
        EXPECT_TRUE(Shown(dialog->accountContentObject));
        EXPECT_FALSE(Shown(dialog->reportContentObject));
        EXPECT_FALSE(Shown(&dialog->friendStatusPresenter->GetGameObject()));
        EXPECT_FALSE(Shown(dialog->removeFriendButton));
        EXPECT_TRUE(Shown(dialog->editDisplayNameButton));
        EXPECT_TRUE(Shown(dialog->editCosmeticButton));
        EXPECT_TRUE(Shown(dialog->changeAccountButton));
        // Names and numbers are compared after the same Farsi conversion the label gets; the
        // username below is compared as plain text.
        EXPECT_EQ(TextOf(dialog->displayNameText), GameExtensions::ToFixFarsi("سارا"));
        EXPECT_EQ(TextOf(dialog->usernameText), "me");
        EXPECT_EQ(TextOf(dialog->levelText), GameExtensions::ToFixFarsi("12"));
        // The catalogue's size first, then the cosmetics owned.
        EXPECT_EQ(TextOf(dialog->cosmeticCountText), GameExtensions::ToFixFarsi("120/14"));
        EXPECT_TRUE(Shown(dialog->cosmeticCountObject));
        EXPECT_EQ(world.server.CallsOf("GET /v2/user").size(), 0u);  // nothing fetched for the own view
        // Empties the popup stack, so the next case cannot pick up this dialog as its own.
        Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
}

TEST_F(ProfileDialog, InAMatchTheOwnViewOnlyShowsAndOutsideItEveryEditOpensTheEditor) {
    RegisterCosmeticEditor();
    struct Case {
        const char* name;
        bool inMatch;
    };
    for (const Case& c : {Case{"on the main screen", false}, Case{"inside a match", true}}) {
        SCOPED_TRACE(c.name);
        // Set before the dialog opens, so the view is built with the flag already in place.
        Coordinator().IsPanelGameUp = c.inMatch;
        // The record is static: without this the second pass would still hold the tabs of the
        // first, and the check for an empty list would fail.
        RecordingCosmeticEditor::opened.clear();
        auto& dialog = OpenLoaded(world.me);
        EXPECT_EQ(Shown(dialog.editDisplayNameButton), !c.inMatch);
        EXPECT_EQ(Shown(dialog.editCosmeticButton), !c.inMatch);
        EXPECT_EQ(Shown(dialog.enterEmailButton), !c.inMatch);
        EXPECT_EQ(Shown(dialog.changeAccountButton), !c.inMatch);
        // These three are checked for being locked, not hidden; it is their pens that disappear in
        // a match.
        for (const auto* button : {&dialog.boardEditButton, &dialog.lineEditButton, &dialog.badgeEditButton}) {
            EXPECT_EQ(Interactable(*button), !c.inMatch);
        }
        for (const auto* pen : {&dialog.boardEditPenObject, &dialog.lineEditPenObject, &dialog.badgeEditPenObject}) {
            EXPECT_EQ(Shown(*pen), !c.inMatch);
        }
        // The header's cosmetics: a tap opens the editor on their tab, or nothing in a match.
        const auto sounds = driver.Audio().History().size();
        for (const char* name : {"AvatarButton", "FrameButton", "Banner", "LogoButton"}) {
            if (std::string(name) == "FrameButton") {
                dialog.frameButton->onClick.Invoke();  // its ring is thinner than a finger
            } else {
                // The tap has to land in both passes. In a match it still hits the object, and the
                // test is that nothing follows from it.
                ASSERT_TRUE(driver.Tap(name)) << name;
            }
            // In a match no editor was opened, so going back there would close the profile itself.
            if (!c.inMatch) Coordinator().BackPopup();  // back to the profile for the next tap
            driver.Frames(1);
        }
        if (c.inMatch) {
            EXPECT_TRUE(RecordingCosmeticEditor::opened.empty());
            EXPECT_EQ(driver.Audio().History().size(), sounds);  // not even a sound
        } else {
            ASSERT_TRUE(driver.Tap("Board"));
            Coordinator().BackPopup();
            driver.Frames(1);
            ASSERT_TRUE(driver.Tap("EditCosmeticButton"));
            using K = InventoryItemType;
            // Six entries in tap order: the four header cosmetics, the board, and then the general
            // edit button, which starts on the avatar tab. The last editor is left open, so the
            // profile found below is the one underneath it.
            EXPECT_EQ(RecordingCosmeticEditor::opened, (std::vector<K>{K::Avatar, K::Frame, K::Banner, K::Logo, K::Board, K::Avatar}));
            EXPECT_TRUE(Coordinator().PopupIsUp<Popup_InspectProfile>());  // opened over the profile
        }
        Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
}

TEST_F(ProfileDialog, WithoutTheCosmeticEditorEveryEditButtonIsLocked) {
    // A build without the editor.
    driver.Catalogue().RegisterTemplate(InspectCosmeticDialog::kTemplateKey, nullptr);
    // Guards the setup: if the null template still counted as an editor, the checks below would
    // not be about a missing one.
    ASSERT_FALSE(CosmeticEditorIsAvailable());
    auto& dialog = OpenLoaded(world.me);
    for (const auto* button : {&dialog.avatarButton, &dialog.frameButton, &dialog.bannerButton, &dialog.logoButton,
                               &dialog.editCosmeticButton, &dialog.boardEditButton, &dialog.lineEditButton,
                               &dialog.badgeEditButton}) {
        EXPECT_FALSE(Interactable(*button));
    }
    for (const auto* pen : {&dialog.boardEditPenObject, &dialog.lineEditPenObject, &dialog.badgeEditPenObject}) {
        EXPECT_FALSE(Shown(*pen));
    }
    // Renaming has its own dialog and does not depend on the cosmetic editor.
    EXPECT_TRUE(Interactable(dialog.editDisplayNameButton));
}

TEST_F(ProfileDialog, TheEmailButtonShowsTheRewardOnlyWithoutAStoredAddress) {
    struct Case {
        const char* name;
        std::string stored;
        bool shown;
    };
    for (const Case& c : {Case{"no address", "", true}, Case{"an address stored", "sara@example.org", false}}) {
        SCOPED_TRACE(c.name);
        // Stored before the dialog opens, because the button is checked as soon as the profile has
        // loaded.
        PlayerPrefsData::SetEmailAddress(c.stored);
        auto& dialog = OpenLoaded(world.me);
        EXPECT_EQ(Shown(dialog.enterEmailButton), c.shown);
        if (c.shown) {
            // The 1500 coins are the verification reward that ProfileWorld gives the facade.
            EXPECT_EQ(TextOf(dialog.emailLinkRewardText), GameExtensions::ToFixFarsi("جایزه : 1500 سکه"));
        }
        Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
}

TEST_F(ProfileDialog, AnotherPlayerShowsTheFriendshipAndOnlyAMutualFriendCanBeRemoved) {
    struct Case {
        const char* name;
        // The friendship as each side sees it. In the table below 0 on both sides is a mutual
        // friend, and a pending request is 1 for the one who asked and 2 for the one who was
        // asked.
        int32_t mine, theirs;  // -1: no edge
        bool removable;
    };
    const std::vector<Case> cases{
        {"not a friend", -1, -1, false},
        {"asked by the player", 1, 2, false},
        {"asked the player", 2, 1, false},
        {"a mutual friend", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index, taken from its address in the vector, gives the names p0 to p3. Each
        // case thus has its own account and inherits no friendship from the one before. This works
        // only while c is a reference into the vector; a copy would have an unrelated address.
        const std::string other = world.Stranger(std::string("p") + std::to_string(&c - cases.data()), "کیان");
        // Changes the server only. Unlike ProfileWorld::Befriend it does not make the client read
        // its friends, so the friendship has to reach the client while the dialog loads.
        if (c.mine >= 0) world.server.World().SetFriends(world.me, other, c.mine, c.theirs);
        auto& dialog = OpenLoaded(other);
        EXPECT_FALSE(dialog.IsSelfView);
        EXPECT_EQ(Shown(dialog.removeFriendButton), c.removable);
        EXPECT_TRUE(Shown(dialog.reportContentObject));
        EXPECT_FALSE(Shown(dialog.accountContentObject));
        EXPECT_FALSE(Shown(dialog.editDisplayNameButton));
        EXPECT_FALSE(Shown(dialog.editCosmeticButton));
        EXPECT_FALSE(Interactable(dialog.avatarButton));
        EXPECT_FALSE(Interactable(dialog.boardEditButton));
        EXPECT_EQ(dialog.friendStatusPresenter->callerOrigin, Popup_InspectProfile::kCallerOrigin);
        EXPECT_EQ(dialog.friendStatusPresenter->userID, other);
        // The fetched profile, not the viewer's; the viewer's own cosmetic counts are not shown.
        EXPECT_EQ(TextOf(dialog.levelText), GameExtensions::ToFixFarsi("21"));
        // 18 wins in 40 matches are 45 percent.
        EXPECT_EQ(TextOf(dialog.winRatePercentageText), GameExtensions::ToFixFarsi("% 45.00"));
        EXPECT_FALSE(Shown(dialog.cosmeticCountObject));
        EXPECT_FALSE(Shown(dialog.specialCosmeticCountObject));
        Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
    EXPECT_TRUE(console.Contains("SetupUiOthers NakamaUserData : "));
}

TEST_F(ProfileDialog, ARenameShowsAtOnceAndAProfileUpdateRefreshesOnlyTheCosmetics) {
    auto& dialog = OpenLoaded(world.me);
    // Kept from before the update, to compare with what the dialog shows after it.
    const auto xp = TextOf(dialog.xpSliderText), games = TextOf(dialog.totalGamesPlayedText);
    ASSERT_TRUE(driver.Tap("EditDisplayNameButton"));
    auto* rename = dynamic_cast<Popup_ChangeProfileName*>(Coordinator().currentPopup());
    ASSERT_NE(rename, nullptr);
    // Calls the rename dialog's success action directly, so the test covers how the profile reacts
    // and not the rename request.
    rename->succeededAction("نام تازه");
    EXPECT_EQ(TextOf(dialog.displayNameText), GameExtensions::ToFixFarsi("نام تازه"));
    Coordinator().BackPopup();

    // The editor put on another avatar and the server's profile came back with more XP.
    auto updated = std::make_shared<NakamaUserData>(*world.nakama->selfNakamaUserData);
    // The changes go into a copy, because the dialog holds the facade's own object and would
    // otherwise see them before the event. The new level, XP and match count differ from the old
    // 12, 1840 and 42, so a refresh of the statistics could not go unnoticed.
    updated->AvatarName = "cosmetic_avatar_default";
    updated->Level = 13;
    updated->XP = 2100;
    updated->TotalPlayedMatch = 43;
    const auto before = dialog.avatarButton->GetGameObject().GetComponent<Image>()->sprite;
    // The new profile has to be in place before the event is raised: the event carries no data, so
    // a listener can only read the profile from the facade.
    world.nakama->selfNakamaUserData = updated;
    world.broker->SelfNakamaUserDataUpdated.Raise();
    // Waiting for the sprite to change proves that the refresh has taken place. Without it the
    // checks for unchanged texts below could pass simply because nothing had happened yet.
    ASSERT_TRUE(world.RunUntil([&] { return dialog.avatarButton->GetGameObject().GetComponent<Image>()->sprite != before; }));
    EXPECT_TRUE(console.Contains("onSelfNakamaUserDataUpdated"));
    EXPECT_EQ(TextOf(dialog.xpSliderText), xp);
    EXPECT_EQ(TextOf(dialog.totalGamesPlayedText), games);
    EXPECT_EQ(TextOf(dialog.levelText), GameExtensions::ToFixFarsi("12"));
    EXPECT_EQ(TextOf(dialog.displayNameText), GameExtensions::ToFixFarsi("نام تازه"));
}

TEST_F(ProfileDialog, TheWinRateHasThePercentSignABlankAndTwoDecimals) {
    struct Case {
        const char* name;
        int32_t played, won;
        std::string shown;
    };
    // No matches played gives a plain 0 without the percent sign, so there is no division by zero
    // to show. One of three is 33.333..., shown as 33.33, and two of three is 66.666..., rounded
    // up to 66.67.
    const std::vector<Case> cases{
        {"no matches", 0, 0, "0"},
        {"one of three", 3, 1, "% 33.33"},
        {"two of three", 3, 2, "% 66.67"},
        {"all won", 7, 7, "% 100.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Popup_InspectProfile::WinRatePercentage(c.played, c.won), c.shown);
    }
    EXPECT_EQ(Popup_InspectProfile::CosmeticCount(120, 14), "120/14");
}

TEST_F(ProfileDialog, TheCopyButtonPutsTheFriendCodeOnTheClipboardOnce) {
    const std::string other = world.Stranger("kian", "کیان");
    auto& dialog = OpenLoaded(other);
    ASSERT_TRUE(driver.Tap("CopyUsernameButton"));
    // The code is the account's username, not the display name shown in the header.
    EXPECT_EQ(Application::Shared().ClipboardText(), "kian");
    EXPECT_EQ(ToastText(), GameExtensions::ToFixFarsi(Popup_InspectProfile::kCopiedToast));
    // The button locks after the first tap, which is what keeps a second tap from copying again.
    EXPECT_FALSE(Interactable(dialog.copyUsernameButton));
    // The log line names the viewer, while the clipboard has the name of the player being viewed.
    EXPECT_TRUE(console.Contains("CopyUsernameToClipboard Clicked : me"));
}

TEST_F(ProfileDialog, AFailedFetchSaysSoAndTheDialogCanBeClosed) {
    int closed = 0;
    auto& dialog = world.Open("no-such-player", [&] { ++closed; });
    // Loaded also returns true for a failure: here the wait ends because the failure text became
    // active.
    ASSERT_TRUE(world.Loaded(dialog));
    EXPECT_TRUE(Shown(&dialog.loadFailedText->GetGameObject()));
    EXPECT_EQ(TextOf(dialog.loadFailedText), Popup_InspectProfile::kLoadFailedText);
    EXPECT_FALSE(dialog.loadingAnimation->IsShown());
    // Despite their name these are the objects Loaded waits to see active, so after a failed fetch
    // they have to stay hidden.
    for (const auto& object : dialog.loadingObjects) EXPECT_FALSE(Shown(object));
    EXPECT_TRUE(console.Contains("the profile of no-such-player did not load"));
    ASSERT_TRUE(driver.Tap("CloseButton"));
    driver.Frames(2);
    EXPECT_FALSE(Coordinator().PopupIsUp<Popup_InspectProfile>());
    // The opener's action also runs when the profile never loaded, so an opener may rely on it
    // after a failure.
    EXPECT_EQ(closed, 1);
}

TEST_F(ProfileDialog, AProfileStillLoadingCanBeClosed) {
    // Has to come before Open, so that the held handler is already in place when the profile is
    // requested.
    world.HoldUserFetch();
    int closed = 0;
    // Uses Open and not OpenLoaded, which would wait for the very fetch being held.
    auto& dialog = world.Open(world.Stranger("kian", "کیان"), [&] { ++closed; });
    // The same 0.6 seconds that Loaded gives the opening to play, so the close button can be
    // tapped.
    driver.Step(0.6);
    ASSERT_TRUE(dialog.loadingAnimation->IsShown());
    ASSERT_TRUE(driver.Tap("CloseButton"));
    driver.Frames(2);
    EXPECT_FALSE(Coordinator().PopupIsUp<Popup_InspectProfile>());
    EXPECT_EQ(closed, 1);
    // Lets the held request end at once instead of waiting out its five seconds.
    world.releaseUserFetch = true;
}

TEST_F(ProfileDialog, TheOpenersActionRunsOnceOnCloseAndNotWhenTheAccountDialogsTakeItsPlace) {
    struct Case {
        const char* name;
        std::function<void(Popup_InspectProfile&)> act;
        int runs;
        std::function<bool()> then;
    };
    // A plain close runs the opener's action once, even if Close is called again. The two account
    // buttons put another dialog in the profile's place, which must not count as closing it. An
    // ASSERT in these functions leaves only the function, so the checks in the loop still run
    // after a failed tap.
    const std::vector<Case> cases{
        {"closed twice", [](Popup_InspectProfile& d) { d.Close(); d.Close(); }, 1,
         [&] { return Coordinator().PopupStackCount() == 0; }},
        {"switching account", [&](Popup_InspectProfile&) { ASSERT_TRUE(driver.Tap("ChangeAccountButton")); }, 0,
         [&] { return Coordinator().PopupIsUp<Popup_EmailLogin>(); }},
        {"binding an e-mail", [&](Popup_InspectProfile&) { ASSERT_TRUE(driver.Tap("EnterEmailButton")); }, 0,
         [&] { return Coordinator().PopupIsUp<Popup_SuggestEmail>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        // The action holds a reference to this pass's counter, so the dialog must be gone before
        // the pass ends.
        auto& dialog = OpenLoaded(world.me, [&] { ++runs; });
        c.act(dialog);
        driver.Frames(2);
        EXPECT_TRUE(c.then());
        EXPECT_FALSE(Coordinator().PopupIsUp<Popup_InspectProfile>());
        // Checked before CloseAllPopup, so the cleanup cannot add to the count.
        EXPECT_EQ(runs, c.runs);
        Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
}

}  // namespace
