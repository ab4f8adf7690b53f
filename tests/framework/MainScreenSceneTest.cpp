// The main screen as a player meets it: offline and online set-up, the top bar, the tabs and
// their gate, the back rules, the red dots, the dialogs on arrival and the home page's entrance.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "board/Popup_OfflineOptions.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "framework/AnimationTopSection.h"
#include "framework/HomePage.h"
#include "framework/PlayerPrefsData.h"
#include "framework/Popup_ConnectionFailed.h"
#include "framework/Popup_Setting.h"
#include "framework/TabManager.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "tests/framework/MainScreenWorld.h"
#include "tests/framework/RecordingPlatform.h"

namespace {

class MainScreenTest : public ::testing::Test {
protected:
    // Looks the object up by name and gives false both when it doesn't exist and when it or one of
    // its parents is inactive.
    bool Shown(std::string_view name) const {
        auto* object = driver.Find(name);
        return object && object->ActiveInHierarchy();
    }
    bool NodeShown(const WeakRef<GameObject>& node) const { return node && node->ActiveInHierarchy(); }
    bool NoInternetUp() { return driver.Coordinator().PopupIsUp<Popup_ConnectionFailed>(); }

    // The order of these members matters: the platform needs the driver's data path and the world
    // needs the driver itself. Destruction runs the other way, so the world puts the shared hooks
    // back while the driver still exists.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    MainScreenWorld world{driver};
};

TEST_F(MainScreenTest, OfflineSetUpReadsNothingAndEveryOnlineOnlyButtonOpensTheNoInternetDialog) {
    auto& screen = world.Open(PemtarClientState::Offline);
    // `steps` records the server calls of the set-up, so an empty list shows that the offline path
    // made none of them.
    EXPECT_TRUE(world.steps.empty());
    EXPECT_EQ(StoredSettings::Shared().GetInt("DisplayMainPanel"), 1);
    EXPECT_EQ(driver.TextOf("CoinButton"), "0");  // the top bar stays as laid out

    for (const char* button : {"XpBar", "GemButton", "CoinButton", "Avatar", "NotificationButton", "LeaderboardButton",
                               "OnlineButton"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(driver.Tap(button));
        // The dialog is checked a couple of frames after the tap, not in the same call. The half
        // second after closing it separates one button from the next, so a dialog left over from
        // the last tap isn't counted for this one.
        driver.Frames(2);
        EXPECT_TRUE(NoInternetUp());
        driver.Coordinator().CloseAllPopup();
        driver.Step(0.5);
    }
    EXPECT_FALSE(screen.ArenaSectionOpen());

    ASSERT_TRUE(driver.Tap("SettingButton"));
    driver.Frames(2);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_Setting>());
    driver.Coordinator().CloseAllPopup();
    driver.Step(0.5);
    // Offline play has its own dialog, so this button must work without a connection and must not
    // bring up the no-internet one.
    ASSERT_TRUE(driver.Tap("OfflineButton"));
    driver.Frames(3);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_OfflineOptions>());
    EXPECT_FALSE(NoInternetUp());
}

TEST_F(MainScreenTest, OnlineSetUpRunsItsServerStepsInOrderAndFillsTheTopBar) {
    // None, the state before a choice is made, sets up just as Online does. The step list is
    // cleared for each state because one world serves both rounds.
    for (auto state : {PemtarClientState::Online, PemtarClientState::None}) {
        SCOPED_TRACE(static_cast<int>(state));
        world.steps.clear();
        world.Open(state);
        EXPECT_EQ(world.steps,
                  (std::vector<std::string>{"GetServerTime", "UpdateSelfStatus", "CloseParty", "GetSelfNakamaUserData"}));
        EXPECT_EQ(driver.TextOf("CoinButton"), "۱۲.۵ هزار");
        EXPECT_EQ(driver.TextOf("GemButton"), "۳۴۰");
        EXPECT_EQ(driver.TextOf("LevelBadge"), "۱۲");
        EXPECT_EQ(driver.TextOf("Name"), "سارا");
        EXPECT_EQ(driver.TextOf("Notice"), world.nakama->AlertMessage);
        // Level 12 spans 1800 to 1950 XP in this table: 40 of 150.
        auto& slider = driver.Get<Slider>("Slider");
        EXPECT_EQ(slider.MaxValue(), 150);
        EXPECT_EQ(slider.Value(), 40);
    }
}

TEST_F(MainScreenTest, AWalletEventRefreshesTheAmountsUntilTheScreenGoes) {
    auto& screen = world.Open(PemtarClientState::Online);
    world.nakama->Wallet->Coins = 980;
    // The amount is changed on the wallet first, then the same object is sent with the event. The
    // label follows at once, without a frame in between.
    world.broker->WalletUpdated.Raise(world.nakama->Wallet);
    EXPECT_EQ(driver.TextOf("CoinButton"), "۹۸۰");
    // Marks the screen as going away and calls its handler directly. The label has to keep 980,
    // which shows that the handler ignores wallets once the flag is set.
    screen.IsDestroyCalled = true;
    world.nakama->Wallet->Coins = 5;
    screen.onUpdateWallet(world.nakama->Wallet);
    EXPECT_EQ(driver.TextOf("CoinButton"), "۹۸۰");
}

TEST_F(MainScreenTest, TheWalletButtonsOpenTheShopOnceAndStayLockedForTwoSeconds) {
    auto& screen = world.Open(PemtarClientState::Online);
    ASSERT_TRUE(driver.Tap("OnlineButton"));
    driver.Step(0.5);
    ASSERT_TRUE(screen.ArenaSectionOpen());
    // One tap selects the shop, closes the arena section and locks both wallet buttons, not just
    // the one tapped. The steps below read the lock at 1.8 seconds, still on, and at 2.1 seconds,
    // off again.
    ASSERT_TRUE(driver.Tap("CoinButton"));
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kShopTab);
    EXPECT_FALSE(screen.ArenaSectionOpen());
    EXPECT_FALSE(screen.coinAmountButton->Interactable());
    EXPECT_FALSE(screen.gemAmountButton->Interactable());
    driver.Step(1.8);
    EXPECT_FALSE(screen.gemAmountButton->Interactable());
    driver.Step(0.3);
    EXPECT_TRUE(screen.coinAmountButton->Interactable());
    EXPECT_TRUE(screen.gemAmountButton->Interactable());
}

// Both the seen flag and the address are stored settings that outlast a screen, so each row resets
// them. The screen is opened twice per row: at level two the first opening shows the suggestion
// and the second must not, giving a count of 1. Level one and a bound address each suppress it on
// their own.
TEST_F(MainScreenTest, TheEmailSuggestionShowsOncePerInstallationPastTheFirstLevelWithoutAnAddress) {
    struct Case {
        const char* name;
        int level;
        const char* email;
        int shownOverTwoOpenings;
    };
    for (const Case& c : {Case{"level one", 1, "", 0}, Case{"level two", 2, "", 1}, Case{"bound address", 9, "a@b.ir", 0}}) {
        SCOPED_TRACE(c.name);
        PlayerPrefsData::SetHasSeenEnterEmail(false);
        PlayerPrefsData::SetEmailAddress(c.email);
        world.Self().Level = c.level;
        world.opened.clear();
        world.Open(PemtarClientState::Online);
        world.Open(PemtarClientState::Online);
        EXPECT_EQ(std::count(world.opened.begin(), world.opened.end(), "Popup_SuggestEmail"), c.shownOverTwoOpenings);
    }
}

TEST_F(MainScreenTest, TabTapsAreGatedByTheClientState) {
    struct Case {
        const char* name;
        PemtarClientState state;
        const char* tab;
        int selected;
        bool noInternet;
    };
    // Tab numbers run from 0 for the group to 4 for the shop, with home at 2. Offline, a refused
    // tap stays on 2 and opens the dialog, but the home tab is allowed and opens none. Under None
    // the tap is refused silently.
    const Case cases[] = {
        {"online group", PemtarClientState::Online, "GroupTab", 0, false},
        {"online friends", PemtarClientState::Online, "FriendsTab", 1, false},
        {"online inventory", PemtarClientState::Online, "InventoryTab", 3, false},
        {"online shop", PemtarClientState::Online, "ShopTab", 4, false},
        {"offline group", PemtarClientState::Offline, "GroupTab", 2, true},
        {"offline friends", PemtarClientState::Offline, "FriendsTab", 2, true},
        {"offline inventory", PemtarClientState::Offline, "InventoryTab", 2, true},
        {"offline shop", PemtarClientState::Offline, "ShopTab", 2, true},
        {"offline home", PemtarClientState::Offline, "HomeTab", 2, false},
        {"before the state", PemtarClientState::None, "ShopTab", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The None row is opened as Online and only then switched to None, so its tap meets a
        // fully set-up screen with no client state. For the other rows the second switch repeats
        // the same state.
        auto& screen = world.Open(c.state == PemtarClientState::None ? PemtarClientState::Online : c.state);
        driver.Coordinator().SwitchClientState(c.state);
        ASSERT_TRUE(driver.Tap(c.tab));
        driver.Frames(2);
        EXPECT_EQ(screen.CurrentTab(), c.selected);
        EXPECT_EQ(NoInternetUp(), c.noInternet);
        driver.Coordinator().CloseAllPopup();
        driver.Step(0.5);
    }
}

TEST_F(MainScreenTest, EscapeClosesTheArenaSectionOrReturnsHomeHalfASecondLater) {
    auto& screen = world.Open(PemtarClientState::Online);
    // On the home tab with the arena section closed there is nothing to go back to. The full
    // second outlasts the half-second delay, so a late action would show up here.
    screen.OnEscapeButton();
    driver.Step(1);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kHomeTab);
    EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_Main>());  // never closes the main screen

    ASSERT_TRUE(driver.Tap("OnlineButton"));
    driver.Step(0.5);
    EXPECT_FALSE(Shown("TabButtons"));
    screen.OnEscapeButton();
    // The delay is bracketed: at 0.4 seconds the section is still open, at 0.6 it is closed and
    // the tab bar is back.
    driver.Step(0.4);
    EXPECT_TRUE(screen.ArenaSectionOpen());
    driver.Step(0.2);
    EXPECT_FALSE(screen.ArenaSectionOpen());
    EXPECT_TRUE(Shown("TabButtons"));
    EXPECT_TRUE(Shown("SelectGame"));

    ASSERT_TRUE(driver.Tap("ShopTab"));
    // The player is on the shop tab when the state turns offline. Going back home still works,
    // since Escape does not pass through the gate that stops tab taps.
    driver.Coordinator().SwitchClientState(PemtarClientState::Offline);
    screen.OnEscapeButton();
    driver.Step(0.4);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kShopTab);
    driver.Step(0.2);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kHomeTab);
}

// What other screens call to land the player on a tab: none of them is gated by the client
// state, and each closes the arena section.
TEST_F(MainScreenTest, OtherScreensLandOnTheShopTheGroupOrAnInventoryKind) {
    std::vector<std::string> pages;
    auto& services = MainScreenServices::Shared();
    services.groupPageSetup = [&pages](bool force) { pages.push_back(force ? "group forced" : "group"); };
    services.inventoryPageSwitchTabs = [&pages](InventoryItemType type) {
        pages.push_back("inventory " + std::to_string(static_cast<int>(type)));
    };
    auto& screen = world.Open(PemtarClientState::Offline);
    // Offline, the online button would open the no-internet dialog instead of this section, so the
    // test sets both nodes by hand.
    screen.arenaSectionGO->SetActive(true);  // as the online button leaves it
    screen.tabButtonsGO->SetActive(false);
    screen.OpenShopButtonClick_WithoutBack();
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kShopTab);
    EXPECT_FALSE(screen.ArenaSectionOpen());
    EXPECT_TRUE(Shown("TabButtons"));

    screen.OpenGroupPageButtonClick_WithoutBack();
    screen.OpenGroupPageButtonClick_WithoutBack();  // already there: selected and set up again
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kGroupTab);
    screen.InventorySwitchTabs(InventoryItemType::Frame);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kInventoryTab);
    // Two group entries from two calls show that the page is set up again even when its tab is
    // already selected. Both are forced, and the inventory entry carries the kind that was asked
    // for.
    EXPECT_EQ(pages, (std::vector<std::string>{"group forced", "group forced",
                                               "inventory " + std::to_string(static_cast<int>(InventoryItemType::Frame))}));
}

TEST_F(MainScreenTest, ThePageBackButtonReturnsHomeAndBringsTheProgressButtonBack) {
    auto& screen = world.Open(PemtarClientState::Online);
    ASSERT_TRUE(driver.Tap("FriendsTab"));
    // The tap on the tab doesn't start this animation here, so the test plays it directly. It
    // swaps the progress button for the back button, and tapping back must undo the swap as well
    // as select home.
    screen.animationTopSection->TopSectionAnimation();
    driver.Step(1);
    EXPECT_TRUE(Shown("TopBackButton"));
    EXPECT_FALSE(Shown("ProgressButton"));
    ASSERT_TRUE(driver.Tap("TopBackButton"));
    driver.Step(1);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kHomeTab);
    EXPECT_TRUE(Shown("ProgressButton"));
    EXPECT_FALSE(Shown("TopBackButton"));
}

TEST_F(MainScreenTest, TheNotificationDotFollowsTheNewestFriendRequestAgainstTheSeenMarker) {
    auto& services = MainScreenServices::Shared();
    std::vector<std::string> senders;
    // The hook refers to this outer vector, so assigning to it in the loop below changes what the
    // next opening receives.
    services.getFriendRequestSenders = [&senders](int) { return FromResult(senders); };
    services.lastSeenFriendRequestNotificationUserID = [] { return std::string("seen-id"); };
    struct Case {
        const char* name;
        std::vector<std::string> senders;
        bool lit;
    };
    // The newest request is the last in the list. With {"old-id", "seen-id"} the last one matches
    // the marker and the dot stays dark; with {"seen-id", "new-id"} it doesn't, although the
    // marker still occurs earlier.
    for (const Case& c : {Case{"none", {}, false}, Case{"newest seen", {"old-id", "seen-id"}, false},
                          Case{"newest unseen", {"seen-id", "new-id"}, true}}) {
        SCOPED_TRACE(c.name);
        senders = c.senders;
        auto& screen = world.Open(PemtarClientState::Online);
        EXPECT_EQ(NodeShown(screen.notificationAlertMarkGameObject), c.lit);
    }
    // An empty list leaves the dot dark after opening, so only the event raised below can light
    // it.
    senders.clear();
    auto& screen = world.Open(PemtarClientState::Online);
    world.broker->ReceivedNewFriendRequestNotification.Raise(NakamaUserData("friend-id", "arash", "آرش", "", 4));
    EXPECT_TRUE(NodeShown(screen.notificationAlertMarkGameObject));
}

TEST_F(MainScreenTest, TheFriendsDotLightsAtTheFirstFriendWithAnUnseenDirectMessage) {
    auto& services = MainScreenServices::Shared();
    std::vector<std::string> fetched;
    // Records each channel asked for, so the test can check where the search stopped as well as
    // the result. A channel's newest message is "last-" plus its name, and "empty" has none.
    services.fetchLastMessageId = [&fetched](std::string channel) -> Task<std::optional<std::string>> {
        fetched.push_back(channel);
        if (channel == "empty") return FromResult(std::optional<std::string>());
        return FromResult(std::optional<std::string>("last-" + channel));
    };
    using Chat = MainScreenServices::FriendChat;
    struct Case {
        const char* name;
        std::vector<Chat> friends;
        bool lit;
        std::vector<std::string> fetched;
    };
    // In the second row friend a has no channel, so nothing is fetched. Friend b's channel holds
    // no message. Friend c last saw "older" while the newest is "last-c3", which lights the dot
    // and ends the search: "c4" is never fetched.
    const Case cases[] = {
        {"all seen", {{"a", "c1", "last-c1"}, {"b", "c2", "last-c2"}}, false, {"c1", "c2"}},
        {"no record, no message, then unseen",
         {{"a", std::nullopt, ""}, {"b", "empty", ""}, {"c", "c3", "older"}, {"d", "c4", "older"}}, true, {"empty", "c3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.mutualFriendChats = [&c] { return c.friends; };
        fetched.clear();
        auto& screen = world.Open(PemtarClientState::Online);
        EXPECT_EQ(NodeShown(screen.friendTabButtonAlertGameObject), c.lit);
        EXPECT_EQ(fetched, c.fetched);
    }
}

TEST_F(MainScreenTest, AGroupMessageLightsTheGroupDotOnlyAwayFromTheGroupTab) {
    bool hasGroup = true;
    // The hook reads the local flag on each call, so changing it later takes effect without
    // opening the screen again.
    MainScreenServices::Shared().hasGroup = [&hasGroup] { return hasGroup; };
    auto& screen = world.Open(PemtarClientState::Online);
    ChannelMessage group;
    group.groupId = "group-1";
    ChannelMessage direct;
    direct.userIdOne = "self-id";
    direct.userIdTwo = "friend-id";

    // A direct message carries no group id and must leave the group dot dark.
    world.broker->SocketOnReceivedChannelMessage.Raise(direct);
    EXPECT_FALSE(NodeShown(screen.groupTabButtonAlertGameObject));
    world.broker->SocketOnReceivedChannelMessage.Raise(group);
    EXPECT_TRUE(NodeShown(screen.groupTabButtonAlertGameObject));
    ASSERT_TRUE(driver.Tap("GroupTab"));
    // The dot is dark here for two reasons: opening the group tab cleared it, and a message that
    // arrives while the tab is open does not light it again.
    world.broker->SocketOnReceivedChannelMessage.Raise(group);
    EXPECT_FALSE(NodeShown(screen.groupTabButtonAlertGameObject));
    driver.Tap("HomeTab");
    // Without a group, even a message with a group id is ignored. The test is back on the home
    // tab, so the open tab can't be what keeps the dot dark.
    hasGroup = false;
    world.broker->SocketOnReceivedChannelMessage.Raise(group);
    EXPECT_FALSE(NodeShown(screen.groupTabButtonAlertGameObject));
}

TEST_F(MainScreenTest, TheDialogsOnArrivalOpenInTheirOrderAndTheAnnouncementsOncePerReset) {
    auto& services = MainScreenServices::Shared();
    services.isConnected = [] { return true; };
    services.publicAnnouncementCount = [] { return 2; };
    bool dailyUp = false;
    services.dailyLoginRewardEligible = [] { return true; };
    services.dailyLoginRewardIsUp = [&dailyUp] { return dailyUp; };
    world.Self().TotalPlayedMatch = 1;
    world.Self().TotalLostMatch = 1;
    // Sara is at level 12, past the first level, so the email suggestion could otherwise open and
    // join the list.
    PlayerPrefsData::SetHasSeenEnterEmail(true);

    world.Open(PemtarClientState::Online);
    EXPECT_EQ(world.opened, (std::vector<std::string>{"Popup_EnterReferralCode", "Popup_DeveloperAnnouncement",
                                                      "Popup_DailyLoginReward", "Popup_NewUserTutorial"}));
    world.opened.clear();
    // Each change removes one dialog from the second opening: the daily reward is already up and
    // an inviter is set. The announcements were shown the first time, which leaves the tutorial.
    dailyUp = true;
    world.Self().InviterUserID = "inviter";
    world.Open(PemtarClientState::Online);
    EXPECT_EQ(world.opened, std::vector<std::string>{"Popup_NewUserTutorial"});

    services.publicAnnouncementCount = [] { return 0; };
    // Clearing this list lets the announcements show again. With none to show, the opening must
    // not mark them as shown, or announcements arriving later would be held back.
    driver.Coordinator().ShownPopups.clear();
    world.opened.clear();
    world.Open(PemtarClientState::Online);
    EXPECT_TRUE(driver.Coordinator().ShownPopups.empty());
}

// The home page's entrance on the virtual clock: when each game-button icon starts to grow, when
// the spins and the backgrounds follow.
TEST_F(MainScreenTest, TheHomeEntranceGrowsTheIconsInTurnThenSpinsThemAndWidensTheButtons) {
    Ui stage = Ui::Root(driver.Stage("HomeStage"));
    Ui pageUi = stage.Child("Page").Stretch();
    // The page stays inactive while its lists are filled, because activating it starts the
    // entrance and that needs all three lists.
    pageUi.Object().SetActive(false);
    auto& page = pageUi.Add<HomePage>();
    for (int i = 0; i < 3; ++i) {
        page.gameIconButtonsGameObjectList.push_back(WeakRef(&pageUi.Child("Icon" + std::to_string(i)).Object()));
        page.gameButtonsGameObjectList.push_back(WeakRef(&pageUi.Child("Face" + std::to_string(i)).Object()));
        page.textButtonGames.push_back(WeakRef(&pageUi.Child("Text" + std::to_string(i)).Object()));
    }
    pageUi.Object().SetActive(true);
    const double start = driver.Loop().UnscaledTime();
    // A time of -1 means not seen yet. `note` stores only the first frame in which the condition
    // holds, so later frames don't move it.
    std::vector<double> grows(3, -1), spins(3, -1), widens(3, -1);
    const auto note = [&](std::vector<double>& times, size_t i, bool now) {
        if (now && times[i] < 0) times[i] = driver.Loop().UnscaledTime() - start;
    };
    while (driver.Loop().UnscaledTime() - start < 1.0) {
        for (size_t i = 0; i < 3; ++i) {
            note(grows, i, page.gameIconButtonsGameObjectList[i]->LocalScale().x > 0);
            note(spins, i, page.gameIconButtonsGameObjectList[i]->LocalEulerAngles().z != 0);
            note(widens, i, page.gameButtonsGameObjectList[i]->LocalScale().x > 0);
        }
        driver.Frames(1);
    }
    constexpr double kFrame = 1.0 / 30;  // waits end on frame boundaries
    // Icon i starts 0.02 * i seconds in, so the third starts at 0.04. The upper limit allows two
    // frames more, about 0.067 seconds, since changes are seen only once per frame.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(grows[i], 0.02 * static_cast<double>(i));
        EXPECT_LE(grows[i], 0.02 * static_cast<double>(i) + 2 * kFrame);
    }
    // The 0.06 is three icons at 0.02 seconds each, the time by which the last has been started.
    // The spin and background waits are counted from there.
    EXPECT_GE(spins[0], 0.06 + HomePage::kSpinsAfter);
    EXPECT_LE(spins[0], 0.06 + HomePage::kSpinsAfter + 3 * kFrame);
    EXPECT_GE(widens[0], 0.06 + HomePage::kBackgroundsAfter);
    EXPECT_LE(widens[0], 0.06 + HomePage::kBackgroundsAfter + 3 * kFrame);
    EXPECT_LT(spins[0], spins[1]);
    EXPECT_LT(widens[0], grows[2] + page.timeScale);  // the last icon is still growing
    driver.Step(1.5);
    // A full turn ends at -360 rather than back at 0. The second entrance adds another turn to it,
    // hence -720 at the end.
    EXPECT_NEAR(page.gameIconButtonsGameObjectList[0]->LocalEulerAngles().z, -360, 0.01);

    // Shown again: collapsed at once, then the whole entrance once more.
    pageUi.Object().SetActive(false);
    pageUi.Object().SetActive(true);
    // Read before any frame has run, so the icons must be collapsed by the activation itself, not
    // by the first step of the animation.
    EXPECT_EQ(page.gameIconButtonsGameObjectList[2]->LocalScale().x, 0);
    driver.Step(1.5);
    EXPECT_NEAR(page.gameIconButtonsGameObjectList[0]->LocalEulerAngles().z, -720, 0.01);
}

TEST_F(MainScreenTest, TheDiagnosticsListTheSystemsInterfacesAndLogTheFirstOneUp) {
    // The capture starts before the screen opens, so nothing logged along the way is missed.
    ConsoleCapture console;
    auto& screen = world.Open(PemtarClientState::Offline, 0.1);
    screen.LoadNetInterfaces();
    ASSERT_EQ(screen.networkInterfaceViewList.size(), screen.networkInterfaceList.size());
    const auto loopback = std::find_if(screen.networkInterfaceViewList.begin(), screen.networkInterfaceViewList.end(),
                                       [](const auto& view) { return view.NetworkInterfaceType == NetworkInterfaceKind::Loopback; });
    ASSERT_NE(loopback, screen.networkInterfaceViewList.end());
    const std::string text = loopback->ToString();
    EXPECT_NE(text.find("NetworkInterfaceType: Loopback\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name: " + loopback->Name + "\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9) << "a line for each field";
    // Which line appears depends on the machine running the test, so either one passes.
    EXPECT_TRUE(console.Contains("Active interface: ") || console.Contains("No active network interface found."));
}

TEST_F(MainScreenTest, TheTabBarStylesSelectAndReportTheirSwitches) {
    Ui stage = Ui::Root(driver.Stage("TabStage"));
    // Built inactive so the switch callback can be attached before the bars make their first
    // selection on activation.
    stage.Object().SetActive(false);
    const std::vector<TabManager::TabEntry> tabs = {{"A", "UI/TabIcon_Home", "الف", nullptr, ""},
                                                   {"B", "UI/TabIcon_Shop", "ب", nullptr, ""},
                                                   {"C", "UI/TabIcon_Group", "پ", nullptr, ""}};
    auto& none = TabManager::Build(stage.Child("NoneArea"), "None", TabType::None, tabs, 200);
    auto& v2 = TabManager::Build(stage.Child("V2Area"), "V2", TabType::MenuTabV2, tabs, 200);
    std::vector<std::pair<int, int>> switches;
    v2.OnTabSwitched = [&switches](int from, int to) { switches.emplace_back(from, to); };
    stage.Object().SetActive(true);  // each bar re-selects its current tab
    // Three tabs start on index 2, and selecting the current one again still reports a switch,
    // from 2 to 2.
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_TRUE(v2.textObjects[2]->ActiveInHierarchy());

    v2.SwitchTabs(0);
    EXPECT_EQ(switches.back(), std::make_pair(2, 0));
    EXPECT_FALSE(v2.textObjects[2]->ActiveInHierarchy());
    // Leaving a tab in this style hides its label and makes its background fully transparent
    // rather than deactivating it.
    EXPECT_EQ(v2.backgroundImages[2]->color.a, 0);
    // A bar of type None ignores the request and keeps index 2, where the other style moved to 0.
    none.SwitchTabs(0);
    EXPECT_EQ(none.CurrentIndex(), 2);
}

}  // namespace
