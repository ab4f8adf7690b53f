// The main screen as a player meets it: offline and online set-up, the top bar, the tabs and
// their gate, the back rules, the red dots, the dialogs on arrival, the e-mail suggestion, the
// special announcement's button and the home page's entrance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "board/Popup_OfflineOptions.h"
#include "engine/Console.h"
#include "economy/AnimationShopPage.h"
#include "home/GroupPage.h"
#include "home/AnimationGroupPage.h"
#include "home/AnimationFriendPage.h"
#include "economy/AnimationInventoryPage.h"
#include "economy/InventoryPage.h"
#include "economy/ShopPage.h"
#include "engine/ui/RectTransform.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/storage/StoredSettings.h"
#include "framework/files/FileUtils.h"
#include "framework/announcements/DevAnnouncementHomeButton.h"
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/announcements/Popup_DeveloperAnnouncement.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/widgets/TabManager.h"
#include "framework/widgets/TemplateBuilders.h"
#include "home/AnimationTopSection.h"
#include "home/HomePage.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/Popup_EmailDialog.h"
#include "tests/home/MainScreenWorld.h"
#include "tests/framework/RecordingPlatform.h"

namespace {

// Runs the main screen on a stepped clock with rendering off and checks what a player would see
// and tap. A test usually prepares account data in world, opens the screen in a client state, then
// taps nodes by name, raises broker events or calls the screen directly. It then reads back the
// selected tab, the node texts and the dialogs that are up. Animations and delays are reached by
// stepping the driver, so a check right after a tap sees the immediate effect and a check after a
// step sees the settled one. Cases that reopen the screen close their dialogs first, because the
// driver and its coordinator last for the whole test.
class MainScreenTest : public ::testing::Test {
protected:
    // A name that is not in the scene and a node that is switched off, itself or through a parent,
    // both give false. A false result alone does not tell which of the two it was.
    bool Shown(std::string_view name) const {
        auto* object = driver.Find(name);
        return object && object->ActiveInHierarchy();
    }
    // For nodes the screen holds by reference. The reference is tested first, so an empty or
    // expired one reads as not shown instead of being dereferenced.
    bool NodeShown(const WeakRef<GameObject>& node) const { return node && node->ActiveInHierarchy(); }
    bool NoInternetUp() { return driver.Coordinator().PopupIsUp<Popup_ConnectionFailed>(); }

    // Members are built in this order and destroyed in reverse. The platform needs the driver's
    // data path and the world needs the driver, so the driver has to stay first.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    MainScreenWorld world{driver};
};

// Offline, the set-up must leave the server alone, and the online-only buttons must end in the
// same dialog. The settings and offline-play buttons are tapped last, to show that they still work
// without a connection.
TEST_F(MainScreenTest, OfflineSetUpReadsNothingAndEveryOnlineOnlyButtonOpensTheNoInternetDialog) {
    ConsoleCapture console;
    auto& screen = world.Open(PemtarClientState::Offline);
    EXPECT_FALSE(console.Contains("Panel_Main :: ")) << "no server step was tried";
    EXPECT_EQ(StoredSettings::Shared().GetInt("DisplayMainPanel"), 1);
    EXPECT_EQ(driver.TextOf("CoinButton"), "۰");  // the top bar stays as laid out, in the screen's digits

    // Each dialog is closed and given half a second before the next tap, so that a dialog left by
    // one button cannot satisfy the check for the next.
    for (const char* button : {"XpBar", "GemButton", "CoinButton", "Avatar", "NotificationButton", "LeaderboardButton",
                               "OnlineButton"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(driver.Tap(button));
        driver.Frames(2);
        EXPECT_TRUE(NoInternetUp());
        driver.Coordinator().CloseAllPopup();
        driver.Step(0.5);
    }
    // OnlineButton was among the taps above, so this shows that the refused tap did not open the
    // arena section behind the dialog.
    EXPECT_FALSE(screen.ArenaSectionOpen());

    ASSERT_TRUE(driver.Tap("SettingButton"));
    driver.Frames(2);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_Setting>());
    driver.Coordinator().CloseAllPopup();
    driver.Step(0.5);
    ASSERT_TRUE(driver.Tap("OfflineButton"));
    driver.Frames(3);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_OfflineOptions>());
    EXPECT_FALSE(NoInternetUp());
}

// Without a server every step fails: each is logged and the set-up goes on with the facade's data.
TEST_F(MainScreenTest, OnlineSetUpFillsTheTopBarEvenWhenItsServerStepsFail) {
    // None, the state before the client has settled on one, must give the same top bar as Online.
    for (auto state : {PemtarClientState::Online, PemtarClientState::None}) {
        SCOPED_TRACE(static_cast<int>(state));
        ConsoleCapture console;
        world.Open(state);
        EXPECT_TRUE(console.Contains("Panel_Main :: GetServerTime failed"));
        EXPECT_TRUE(console.Contains("Panel_Main :: GetSelfNakamaUserData failed"));
        // Large amounts are shortened to thousands with one decimal, here 12.5 thousand, while the
        // 340 gems below are written in full. Both use Persian digits.
        EXPECT_EQ(driver.TextOf("CoinButton"), "۱۲.۵ هزار");
        EXPECT_EQ(driver.TextOf("GemButton"), "۳۴۰");
        EXPECT_EQ(driver.TextOf("LevelBadge"), "۱۲");
        EXPECT_EQ(driver.TextOf("Name"), "سارا");
        EXPECT_EQ(driver.TextOf("Notice"), world.nakama->AlertMessage);
        // Level 12 spans 1800 to 1950 XP in this table: 40 of 150.
        auto& slider = driver.Get<Slider>("Slider");
        // The slider counts from the start of the level, not from zero: its maximum is 1950 - 1800
        // = 150, and a value of 40 stands for 1840 XP in total.
        EXPECT_EQ(slider.MaxValue(), 150);
        EXPECT_EQ(slider.Value(), 40);
    }
}

TEST_F(MainScreenTest, AWalletEventRefreshesTheAmountsUntilTheScreenGoes) {
    auto& screen = world.Open(PemtarClientState::Online);
    world.nakama->Wallet->Coins = 980;
    // The label is read straight after the raise with no frame in between, so the handler has to
    // write the amount within the event call itself.
    world.broker->WalletUpdated.Raise(world.nakama->Wallet);
    EXPECT_EQ(driver.TextOf("CoinButton"), "۹۸۰");
    // The flag is set by hand and the handler called directly, not through the broker. What is
    // tested is therefore the handler's own check of the flag: the wallet now holds 5, but the
    // label must stay at 980.
    screen.IsDestroyCalled = true;
    world.nakama->Wallet->Coins = 5;
    screen.onUpdateWallet(world.nakama->Wallet);
    EXPECT_EQ(driver.TextOf("CoinButton"), "۹۸۰");
}

TEST_F(MainScreenTest, TheWalletButtonsOpenTheShopOnceAndStayLockedForTwoSeconds) {
    auto& screen = world.Open(PemtarClientState::Online);
    // The arena section is opened first so that the wallet tap has something to close; otherwise
    // the later check that it is closed would pass without proving anything.
    ASSERT_TRUE(driver.Tap("OnlineButton"));
    driver.Step(0.5);
    ASSERT_TRUE(screen.ArenaSectionOpen());
    ASSERT_TRUE(driver.Tap("CoinButton"));
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kShopTab);
    EXPECT_FALSE(screen.ArenaSectionOpen());
    EXPECT_FALSE(screen.coinAmountButton->Interactable());
    EXPECT_FALSE(screen.gemAmountButton->Interactable());
    // Locked, the pills stay as they are: no faded or greyed face.
    driver.Step(0.5);
    // Half a second has gone by, time for a disabled tint to show if the button had one. White
    // leaves the graphic's own colours unchanged.
    for (auto* button : {screen.coinAmountButton.Get(), screen.gemAmountButton.Get()}) {
        EXPECT_EQ(button->targetGraphic->tint, Color::White());
    }
    // A tap during the lock does nothing.
    screen.SwitchTabs(Panel_Main::kFriendsTab);
    // The screen was moved to the friends tab first because it was already on the shop, where a
    // tap that got through the lock would have changed nothing visible.
    ASSERT_TRUE(driver.Tap("GemButton"));
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kFriendsTab);
    // The lock began at the coin tap. With the 0.5 s already stepped this makes 1.8 s, still
    // inside the two seconds, and the next 0.3 s brings it to 2.1 s, just past them. Changing one
    // step means adjusting the others.
    driver.Step(1.3);
    EXPECT_FALSE(screen.gemAmountButton->Interactable());
    driver.Step(0.3);
    EXPECT_TRUE(screen.coinAmountButton->Interactable());
    EXPECT_TRUE(screen.gemAmountButton->Interactable());
}

TEST_F(MainScreenTest, TheEmailSuggestionShowsOncePerInstallationPastTheFirstLevelWithoutAnAddress) {
    struct Case {
        const char* name;
        int level;
        const char* email;
        int shownOverTwoOpenings;
    };
    // Each row changes one condition: level one is too early, level two without an address is the
    // first that qualifies, and level nine is high enough but already has an address.
    for (const Case& c : {Case{"level one", 1, "", 0}, Case{"level two", 2, "", 1}, Case{"bound address", 9, "a@b.ir", 0}}) {
        SCOPED_TRACE(c.name);
        // The flag is cleared once per case and not per opening, so the second opening sees what
        // the first one stored. For level two the openings count 1 and then 0, which gives the
        // expected total of 1.
        PlayerPrefsData::SetHasSeenEnterEmail(false);
        PlayerPrefsData::SetEmailAddress(c.email);
        world.Self().Level = c.level;
        int shown = 0;
        for (int opening = 0; opening < 2; ++opening) {
            world.Open(PemtarClientState::Online);
            shown += driver.Coordinator().PopupIsUp<Popup_SuggestEmail>() ? 1 : 0;
            driver.Coordinator().CloseAllPopup();
            driver.Step(0.5);
        }
        EXPECT_EQ(shown, c.shownOverTwoOpenings);
    }
}

// The suggestion is the real dialog, on its e-mail step, over the main screen.
TEST_F(MainScreenTest, TheEmailSuggestionOpensOnItsEmailStepOverTheMainScreen) {
    PlayerPrefsData::SetHasSeenEnterEmail(false);
    PlayerPrefsData::SetEmailAddress("");
    world.Open(PemtarClientState::Online);
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_SuggestEmail>());
    EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_Main>());
    auto* dialog = dynamic_cast<Popup_SuggestEmail*>(driver.Coordinator().currentPopup());
    ASSERT_NE(dialog, nullptr);
    // The dialog has an entry section and a verification section. Only the first may be visible
    // before an address has been sent.
    EXPECT_TRUE(NodeShown(dialog->inputEmailSection));
    EXPECT_FALSE(NodeShown(dialog->verifyEmailSection));
    // The flag is already set while the dialog is still up and unanswered, so it records that the
    // suggestion was shown, not that the player gave an address.
    EXPECT_TRUE(PlayerPrefsData::HasSeenEnterEmail());
}

TEST_F(MainScreenTest, TabTapsAreGatedByTheClientState) {
    struct Case {
        const char* name;
        PemtarClientState state;
        const char* tab;
        // Tab positions as the screen counts them: group 0, friends 1, home 2, inventory 3, shop
        // 4. The screen opens on home, so an expected 2 means that the tap was refused or that
        // home itself was tapped.
        int selected;
        bool noInternet;
    };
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
        // The None case opens online and is switched back to None afterwards, so the tap meets a
        // fully set-up screen and the gate alone decides. That state refuses the tab without
        // showing the dialog, unlike Offline.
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
    // On the home tab with the arena section closed, escape has nothing to go back from. The full
    // second is longer than the half-second delay, so a late reaction would also be caught.
    screen.OnEscapeButton();
    driver.Step(1);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kHomeTab);
    EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_Main>());  // never closes the main screen

    ASSERT_TRUE(driver.Tap("OnlineButton"));
    driver.Step(0.5);
    EXPECT_FALSE(Shown("TabButtons"));
    // The return is delayed by half a second: at 0.4 s the section is still open, and at 0.6 s it
    // has closed and the tab bar and game selection are back.
    screen.OnEscapeButton();
    driver.Step(0.4);
    EXPECT_TRUE(screen.ArenaSectionOpen());
    driver.Step(0.2);
    EXPECT_FALSE(screen.ArenaSectionOpen());
    EXPECT_TRUE(Shown("TabButtons"));
    EXPECT_TRUE(Shown("SelectGame"));

    ASSERT_TRUE(driver.Tap("ShopTab"));
    // Going offline after the shop is open shows that the way home is not gated by the client
    // state, although a tap on the shop tab would now be refused.
    driver.Coordinator().SwitchClientState(PemtarClientState::Offline);
    screen.OnEscapeButton();
    driver.Step(0.4);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kShopTab);
    driver.Step(0.2);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kHomeTab);
}

// What other screens call to land the player on a tab, through the coordinator: the shop and the
// group are not gated by the client state and close the arena section; nothing lands while the
// main screen is not on top.
TEST_F(MainScreenTest, OtherScreensLandOnTheShopTheGroupOrAnInventoryKind) {
    auto& screen = world.Open(PemtarClientState::Offline);
    screen.arenaSectionGO->SetActive(true);  // as the online button leaves it
    screen.tabButtonsGO->SetActive(false);
    // The screen is offline here, so a tap on the shop tab would bring up the no-internet dialog.
    // The coordinator's landing goes past that gate, and it must also undo the arena state set by
    // hand above.
    EXPECT_TRUE(driver.Coordinator().LandMainScreenOn(MainScreenTab::Shop));
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kShopTab);
    EXPECT_FALSE(screen.ArenaSectionOpen());
    EXPECT_TRUE(Shown("TabButtons"));

    // Opened again because the shop landing has just closed it; the group landing has to close it
    // by itself.
    screen.arenaSectionGO->SetActive(true);
    EXPECT_TRUE(driver.Coordinator().LandMainScreenOn(MainScreenTab::Group));
    screen.OpenGroupPageButtonClick_WithoutBack();  // already there: selected again
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kGroupTab);
    EXPECT_FALSE(screen.ArenaSectionOpen());
    // Two selections in one call: the main screen moves to the inventory tab, and the inventory's
    // own tab bar moves to the frames at index 1.
    screen.InventorySwitchTabs(InventoryItemType::Frame);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kInventoryTab);
    auto* inventory = screen.inventoryPage->GetComponentInChildren<InventoryPage>(true);
    ASSERT_NE(inventory, nullptr);
    EXPECT_EQ(inventory->profileTabManager->CurrentIndex(), 1);

    driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    EXPECT_TRUE(driver.Coordinator().LandMainScreenOn(MainScreenTab::Friends));
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kFriendsTab);

    // With its panel closed the main screen is no longer on top. The landing must then report
    // false to its caller rather than act on a screen that is gone.
    driver.Coordinator().CloseAllPanels();
    driver.Frames(2);
    EXPECT_FALSE(driver.Coordinator().LandMainScreenOn(MainScreenTab::Shop));
}

// The back button and the progress button take turns: away from home only the first is shown, and
// at home only the second. Each check waits a second for the top bar's slide to finish.
TEST_F(MainScreenTest, ThePageBackButtonReturnsHomeAndBringsTheProgressButtonBack) {
    auto& screen = world.Open(PemtarClientState::Online);
    ASSERT_TRUE(driver.Tap("FriendsTab"));
    driver.Step(1);
    EXPECT_TRUE(Shown("TopBackButton"));
    EXPECT_FALSE(Shown("ProgressButton"));
    ASSERT_TRUE(driver.Tap("TopBackButton"));
    driver.Step(1);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kHomeTab);
    EXPECT_TRUE(Shown("ProgressButton"));
    EXPECT_FALSE(Shown("TopBackButton"));
}

// Each of the four pages makes its entrance when its tab is chosen: the top bar slides aside and
// comes back with the back button in place of the progress button, and the page's own parts come
// in. The back button runs every page's leave and lifts the tab bar home; a second visit plays
// the entrance again.
TEST_F(MainScreenTest, EachPageMakesItsEntranceOnItsTabAndLeavesWithTheBackButton) {
    auto& screen = world.Open(PemtarClientState::Online);
    auto& top = *screen.animationTopSection;
    auto* groupPage = screen.GroupTabPage();
    ASSERT_NE(groupPage, nullptr);
    auto& group = *groupPage->animationGroupPage;
    auto& friends = *screen.animationFriendPage;
    auto* inventoryPage = screen.inventoryPage->GetComponentInChildren<InventoryPage>(true);
    auto* shopPage = screen.shopPage->GetComponentInChildren<ShopPage>(true);
    ASSERT_TRUE(inventoryPage && shopPage);
    auto& inventory = *inventoryPage->animationInventoryPage;
    auto& shop = *shopPage->animationShopPage;

    // Compares world positions on x and y with half a unit of tolerance, which absorbs rounding at
    // the end of a tween. Depth is ignored.
    const auto near = [](const Vector3& a, const Vector3& b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; };
    // The same tolerance, but on anchored positions, so a part and its mark are compared by their
    // offsets from their anchors and not by where they stand in the world.
    const auto at = [](const WeakRef<GameObject>& node, const WeakRef<RectTransform>& mark) {
        auto* rect = node->GetComponent<RectTransform>();
        const Vector2 a = rect->AnchoredPosition(), b = mark->AnchoredPosition();
        return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f;
    };
    const auto position = [](const WeakRef<RectTransform>& mark) { return mark->GetGameObject().Position(); };
    // The checks are stored as functions because they have to read the nodes after the animation
    // has run. They capture the page objects by reference, so one opened screen must serve all the
    // visits.
    struct Case {
        const char* tab;
        int index;
        std::function<bool()> entered, left;
    };
    // Do not infer the direction from the mark names. The group's background enters at its target
    // mark and leaves to its position mark, while the friends section enters at its position mark
    // and leaves to its target mark. The shop list rests at its start point and leaves to its
    // target point.
    const std::vector<Case> cases = {
        {"GroupTab", Panel_Main::kGroupTab,
         [&] {
             return near(group.backGroundObject->Position(), group.targetBackGroundObject->Position()) &&
                    group.textObjectList[0]->LocalScale().x == 1;
         },
         [&] { return near(group.backGroundObject->Position(), group.positionBackGroundObject->Position()); }},
        {"FriendsTab", Panel_Main::kFriendsTab,
         [&] { return near(friends.friendSectionGameObject->Position(), position(friends.positionSectionRectTransform)); },
         [&] { return near(friends.friendSectionGameObject->Position(), position(friends.targetSectionRectTransform)); }},
        {"InventoryTab", Panel_Main::kInventoryTab,
         [&] { return at(inventory.profileTabButton, inventory.profileButtonEnd) && at(inventory.profileTabBody, inventory.bodyEnd); },
         [&] { return at(inventory.profileTabButton, inventory.profileButtonStart) && at(inventory.profileGridView, inventory.gridEnd); }},
        {"ShopTab", Panel_Main::kShopTab,
         [&] { return shop.list->AnchoredPosition() == shop.startPoint->AnchoredPosition(); },
         [&] { return shop.list->AnchoredPosition() == shop.targetPoint->AnchoredPosition(); }},
    };
    ASSERT_FALSE(group.textObjectList.empty());
    // The second round starts from wherever the first leave put the parts, so it fails if a leave
    // ends in a state from which the entrance cannot play again.
    for (int visit : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.tab) + " visit " + std::to_string(visit));
            ASSERT_TRUE(driver.Tap(c.tab));
            driver.Frames(1);
            EXPECT_EQ(screen.CurrentTab(), c.index);
            // At 0.3 s the top bar is caught in the middle of its trip. It ends at the mark it
            // started from, so without this early check a bar that never moved would pass.
            driver.Step(0.3);
            // Aside: the top bar at its away mark and the tab bar's background lowered.
            EXPECT_FALSE(near(top.topSectionGameObject->Position(), position(top.positionTopSectionRectTransform)));
            driver.Step(1.5);
            EXPECT_TRUE(NodeShown(top.backButton));
            EXPECT_FALSE(NodeShown(top.progressButtonGameObject));
            // The bar is back at its resting mark, but with the two buttons swapped. The tab bar's
            // background, in contrast, stays lowered until the player goes home.
            EXPECT_TRUE(near(top.topSectionGameObject->Position(), position(top.positionTopSectionRectTransform)));
            EXPECT_TRUE(near(top.backGroundTABButtonstabManagerGameObject->Position(), position(top.tabBarAwayPoint)));
            EXPECT_TRUE(c.entered()) << "the page's own entrance";

            ASSERT_TRUE(driver.Tap("TopBackButton"));
            driver.Step(1.5);
            EXPECT_EQ(screen.CurrentTab(), Panel_Main::kHomeTab);
            EXPECT_TRUE(NodeShown(top.progressButtonGameObject));
            EXPECT_FALSE(NodeShown(top.backButton));
            EXPECT_TRUE(near(top.topSectionGameObject->Position(), position(top.positionTopSectionRectTransform)));
            EXPECT_TRUE(near(top.backGroundTABButtonstabManagerGameObject->Position(), position(top.tabBarRestPoint)));
            EXPECT_TRUE(c.left()) << "the page's leave";
        }
    }
}

TEST_F(MainScreenTest, TheShopTabSetsUpEachTimeItIsShownAndItsListLeavesWithTheBackButton) {
    // Two packs, of 20 and 40 gems, go into the shop's data before the screen opens, keyed by item
    // name. They are what the list builds its two bundles from.
    for (int n : {1, 2}) {
        auto pack = std::make_shared<ShopStoreItem>();
        pack->ItemName = "com.vorlane.pemtar.gem" + std::to_string(n);
        pack->Cost.Price = "30000";
        pack->Reward.Currencies.push_back(CurrencyData{CurrencyType::Gem, 20 * n, std::nullopt});
        world.nakama->economyDictionary[EconomyCategoryType::Shop].Set(pack->ItemName, pack);
    }
    // Counts the shop-open analytics events recorded by the platform. The set-up is observed this
    // way: the count must be 0 while the page merely exists and 1 once its tab has been shown.
    const auto opened = [&] {
        const auto ids = platform.DesignIds();
        return std::count(ids.begin(), ids.end(), "Shop:Step_1_ShopOpen:ShopPage");
    };
    auto& screen = world.Open(PemtarClientState::Online);
    auto* shop = screen.shopPage->GetComponentInChildren<ShopPage>(true);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(opened(), 0);  // made with the screen, not shown
    EXPECT_TRUE(shop->spawnedbundles.empty());

    ASSERT_TRUE(driver.Tap("ShopTab"));
    driver.Step(1);
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(shop->spawnedbundles.size(), 2u);
    EXPECT_TRUE(Shown("TopBackButton"));  // the tab slid the top bar's progress button away

    ASSERT_TRUE(driver.Tap("TopBackButton"));
    // Steps just past the leave, with 0.05 s to spare for the frame on which it ends, and checks
    // that the list has reached its away mark.
    driver.Step(AnimationShopPage::kLeaveSeconds + 0.05);
    auto& animation = *shop->animationShopPage;
    EXPECT_EQ(animation.list->AnchoredPosition(), animation.targetPoint->AnchoredPosition());
    driver.Step(1);
    EXPECT_EQ(screen.CurrentTab(), Panel_Main::kHomeTab);
}

TEST_F(MainScreenTest, TheNotificationDotFollowsTheNewestFriendRequestAgainstTheSeenMarker) {
    struct Case {
        const char* name;
        std::vector<std::string> senders;
        bool lit;
    };
    // The newest request is the last in the list, and only that one is compared with the marker.
    // With the marker at seen-id, old-id then seen-id stays dark, while seen-id then new-id lights
    // the dot.
    for (const Case& c : {Case{"none", {}, false}, Case{"newest seen", {"old-id", "seen-id"}, false},
                          Case{"newest unseen", {"seen-id", "new-id"}, true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Panel_Main::NotificationDotLit(c.senders, "seen-id"), c.lit);
    }
    auto& screen = world.Open(PemtarClientState::Online);
    EXPECT_FALSE(NodeShown(screen.notificationAlertMarkGameObject)) << "no request could be read";
    // The event alone lights the dot. The requests could not be read from the server, so the
    // handler cannot be relying on a fetched list.
    world.broker->ReceivedNewFriendRequestNotification.Raise(NakamaUserData("friend-id", "arash", "آرش", "", 4));
    EXPECT_TRUE(NodeShown(screen.notificationAlertMarkGameObject));
}

TEST_F(MainScreenTest, TheFriendsDotLightsAtTheFirstFriendWithAnUnseenDirectMessage) {
    std::vector<std::string> fetched;
    // Records the channels asked for, in order, and answers with a task that is already complete.
    // The walk can therefore run to its end inside the call, which is why its completion is
    // checked without stepping the driver.
    const auto fetch = [&fetched](std::string channel) -> Task<std::optional<std::string>> {
        fetched.push_back(channel);
        if (channel == "empty") return FromResult(std::optional<std::string>());
        return FromResult(std::optional<std::string>("last-" + channel));
    };
    using Chat = Panel_Main::FriendChat;
    struct Case {
        const char* name;
        std::vector<Chat> friends;
        bool lit;
        std::vector<std::string> fetched;
    };
    // In the second case, a has no channel and is never fetched, and b's channel holds no message
    // and is passed over. Then c's newest message, last-c3, differs from the seen marker older, so
    // the walk stops lit. The channel c4 is missing from the expected fetches because d is never
    // reached.
    const Case cases[] = {
        {"all seen", {{"a", "c1", "last-c1"}, {"b", "c2", "last-c2"}}, false, {"c1", "c2"}},
        {"no record, no message, then unseen",
         {{"a", std::nullopt, ""}, {"b", "empty", ""}, {"c", "c3", "older"}, {"d", "c4", "older"}}, true, {"empty", "c3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fetched.clear();
        auto walk = Panel_Main::AnyUnseenDirectMessage(c.friends, fetch);
        ASSERT_TRUE(walk.IsCompleted());
        EXPECT_EQ(walk.GetResult(), c.lit);
        EXPECT_EQ(fetched, c.fetched);
    }
    // The screen walks the mutual friends with their stored records; a friend without one is
    // passed over, and without a server nothing lights.
    world.nakama->mutualFriendsDictionary["friend-id"] = Friend{};
    // Records that cannot be parsed must count as no records at all, so the friend added above is
    // passed over instead of the walk failing.
    StoredSettings::Shared().SetString(NakamaManager::kDirectChatChannelPersistentData, "not json");
    auto& screen = world.Open(PemtarClientState::Online);
    // The dot is switched on by hand so that the walk has to turn it off; left dark, it would
    // satisfy the check even if the walk did nothing.
    screen.friendTabButtonAlertGameObject->SetActive(true);
    FireAndForget(screen.InitFriendAlertGameObject());
    driver.Frames(2);
    EXPECT_FALSE(NodeShown(screen.friendTabButtonAlertGameObject));
}

TEST_F(MainScreenTest, AGroupMessageLightsTheGroupDotOnlyAwayFromTheGroupTab) {
    world.nakama->group = ApiGroup{};
    auto& screen = world.Open(PemtarClientState::Online);
    // The two kinds of message are told apart by their fields: a group message carries a group id,
    // a direct one the ids of its two users.
    ChannelMessage group;
    group.groupId = "group-1";
    ChannelMessage direct;
    direct.userIdOne = "self-id";
    direct.userIdTwo = "friend-id";

    world.broker->SocketOnReceivedChannelMessage.Raise(direct);
    EXPECT_FALSE(NodeShown(screen.groupTabButtonAlertGameObject));
    world.broker->SocketOnReceivedChannelMessage.Raise(group);
    EXPECT_TRUE(NodeShown(screen.groupTabButtonAlertGameObject));
    // The dot is lit at this point. Choosing the tab clears it, and a further group message must
    // not light it again while the tab is open.
    ASSERT_TRUE(driver.Tap("GroupTab"));
    world.broker->SocketOnReceivedChannelMessage.Raise(group);
    EXPECT_FALSE(NodeShown(screen.groupTabButtonAlertGameObject));
    driver.Tap("HomeTab");
    // Back on the home tab, where a group message lit the dot before, the player now has no group,
    // so the same message must be ignored.
    world.nakama->group.reset();
    world.broker->SocketOnReceivedChannelMessage.Raise(group);
    EXPECT_FALSE(NodeShown(screen.groupTabButtonAlertGameObject));
}

// The referral code's dialog comes with the referral: a build that registers it under its key
// gets it opened in its turn.
TEST_F(MainScreenTest, TheDialogsOnArrivalOpenInTheirOrderAndTheAnnouncementsOncePerReset) {
    driver.Catalogue().RegisterTemplate("Popup_EnterReferralCode", [](GameObject& root) {
        detail::BuildScreenRoot(root);
        detail::BuildDialogRoot(root, root.AddComponent<Popup>());
    });
    world.nakama->IsConnected = true;
    DeveloperAnnouncement news;
    news.ID = "news";
    news.Title = "خبر";
    // An end far in the future keeps the announcement running whenever the test is run.
    news.ExpirationDate = 4'000'000'000;
    world.nakama->PublicDeveloperAnnouncements.TryAdd(news.ID, news);
    world.Self().TotalPlayedMatch = 1;
    world.Self().TotalLostMatch = 1;
    // Keeps the e-mail suggestion out of the list, so that the order checked below contains just
    // the three dialogs this test is about.
    PlayerPrefsData::SetHasSeenEnterEmail(true);

    world.Open(PemtarClientState::Online);
    EXPECT_EQ(world.Dialogs(), (std::vector<std::string>{"Popup_EnterReferralCode", "Popup_DeveloperAnnouncement",
                                                         "Popup_NewUserTutorial"}));
    driver.Coordinator().CloseAllPopup();
    driver.Step(0.5);
    // An inviter on the account removes the referral dialog. The announcements are missing too,
    // because the first opening was recorded in ShownPopups, which leaves the tutorial alone.
    world.Self().InviterUserID = "inviter";
    world.Open(PemtarClientState::Online);
    EXPECT_EQ(world.Dialogs(), std::vector<std::string>{"Popup_NewUserTutorial"});

    driver.Coordinator().CloseAllPopup();
    driver.Step(0.5);
    world.nakama->PublicDeveloperAnnouncements = DeveloperAnnouncementCollection();
    // Clearing the record makes the announcements due again, but there are none left to show. It
    // must stay empty, so an opening without announcements does not use up the turn of a later
    // one.
    driver.Coordinator().ShownPopups.clear();
    world.Open(PemtarClientState::Online);
    EXPECT_TRUE(driver.Coordinator().ShownPopups.empty());
}

// The home tab carries the button of the first unseen special announcement: it shows while one
// runs, counts down to its end, and a tap opens the announcements on the special ones.
TEST_F(MainScreenTest, TheHomeTabShowsTheSpecialAnnouncementsButtonWhileOneRuns) {
    constexpr int64_t kNow = 1'800'000'000;
    // The clock adds the driver's running time to a fixed start, so the countdown moves with the
    // steps and does not depend on the real date. The announcement ends 2 * 86400 = 172800 seconds
    // after that start.
    DeveloperAnnouncementRules::SetClockForTests([this] { return kNow + static_cast<int64_t>(driver.Loop().UnscaledTime()); });
    DeveloperAnnouncement special;
    special.ID = "festival";
    special.Title = "جشنواره";
    special.AnnouncementScope = AnnouncementScope::Special;
    special.ExpirationDate = kNow + 2 * 86400;
    special.IconURL = "https://cdn.example.org/festival.png";
    world.nakama->SpecialDeveloperAnnouncements.TryAdd(special.ID, special);
    // Its icon is in the file cache already, as an earlier download left it.
    const auto icon = AssetCatalogue::DefaultRoot() / "sprites" / "UI" / "Icon_Gift.png";
    (void)FileUtils::SaveImage(Texture2D{icon.string(), 0, 0}, special.ID);
    // The address is stored under the announcement's ID followed by URL, here festivalURL, beside
    // the cached image. It matches the announcement's own icon address, so the cached picture
    // still counts as the current one.
    StoredSettings::Shared().SetString(special.ID + "URL", special.IconURL);
    // With this record the announcements do not open by themselves on arrival, so the dialog found
    // after the tap must have come from the button.
    driver.Coordinator().ShownPopups.push_back("Popup_DeveloperAnnouncement");  // shown once already

    auto& screen = world.Open(PemtarClientState::Online);
    auto* button = driver.Find("SpecialDevAnnouncementButton");
    ASSERT_NE(button, nullptr) << "the home tab places the button";
    auto& widget = *button->GetComponent<SpecialDevAnnouncementButton>();
    ASSERT_TRUE(widget.announcement);
    EXPECT_EQ(widget.announcement->ID, "festival");
    EXPECT_TRUE(Shown("SpecialAnnouncement"));
    EXPECT_FALSE(widget.timerText->text.empty());
    ASSERT_TRUE(driver.Tap("SpecialAnnouncement"));
    driver.Frames(2);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_DeveloperAnnouncement>());

    // Gone from the home tab with the other pages' tabs, and back with it.
    driver.Coordinator().CloseAllPopup();
    driver.Step(0.5);
    ASSERT_TRUE(driver.Tap("ShopTab"));
    EXPECT_FALSE(Shown("SpecialAnnouncement"));
    ASSERT_TRUE(driver.Tap("HomeTab"));
    EXPECT_TRUE(Shown("SpecialAnnouncement"));
    (void)screen;
    // The clock function captures this fixture and reads its driver, so it must be removed before
    // the fixture is destroyed.
    DeveloperAnnouncementRules::SetClockForTests({});
}

// The home page's entrance on the virtual clock: when each game-button icon starts to grow, when
// the spins and the backgrounds follow.
TEST_F(MainScreenTest, TheHomeEntranceGrowsTheIconsInTurnThenSpinsThemAndWidensTheButtons) {
    Ui stage = Ui::Root(driver.Stage("HomeStage"));
    Ui pageUi = stage.Child("Page").Stretch();
    // The page is kept off while its lists are filled, because switching it on is what starts the
    // entrance. The start time is therefore taken right after it is activated.
    pageUi.Object().SetActive(false);
    auto& page = pageUi.Add<HomePage>();
    for (int i = 0; i < 3; ++i) {
        page.gameIconButtonsGameObjectList.push_back(WeakRef(&pageUi.Child("Icon" + std::to_string(i)).Object()));
        page.gameButtonsGameObjectList.push_back(WeakRef(&pageUi.Child("Face" + std::to_string(i)).Object()));
        page.textButtonGames.push_back(WeakRef(&pageUi.Child("Text" + std::to_string(i)).Object()));
    }
    pageUi.Object().SetActive(true);
    const double start = driver.Loop().UnscaledTime();
    std::vector<double> grows(3, -1), spins(3, -1), widens(3, -1);
    // Keeps the first moment at which a condition holds; -1 means that it has not happened yet,
    // and later frames leave the recorded time alone.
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
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The icons start 0.02 s apart, and up to two frames are allowed for a wait to end and its
        // effect to show. Icon 2 must start between 0.04 s and about 0.107 s.
        EXPECT_GE(grows[i], 0.02 * static_cast<double>(i));
        EXPECT_LE(grows[i], 0.02 * static_cast<double>(i) + 2 * kFrame);
    }
    // The 0.06 is the three icons' waits of 0.02 s each. The spins and the backgrounds are both
    // timed from the end of that sequence, so a change in the number of icons changes these
    // bounds.
    EXPECT_GE(spins[0], 0.06 + HomePage::kSpinsAfter);
    EXPECT_LE(spins[0], 0.06 + HomePage::kSpinsAfter + 3 * kFrame);
    EXPECT_GE(widens[0], 0.06 + HomePage::kBackgroundsAfter);
    EXPECT_LE(widens[0], 0.06 + HomePage::kBackgroundsAfter + 3 * kFrame);
    EXPECT_LT(spins[0], spins[1]);
    EXPECT_LT(widens[0], grows[2] + page.timeScale);  // the last icon is still growing
    driver.Step(1.5);
    // The angle is reported as turned and not wrapped to 0, so one full turn reads -360. The
    // second entrance turns on from there, which gives the -720 below.
    EXPECT_NEAR(page.gameIconButtonsGameObjectList[0]->LocalEulerAngles().z, -360, 0.01);

    // Shown again: collapsed at once, then the whole entrance once more.
    pageUi.Object().SetActive(false);
    pageUi.Object().SetActive(true);
    // Read before any frame has run: the collapse has to happen during activation itself, or the
    // icons would flash at full size before growing again.
    EXPECT_EQ(page.gameIconButtonsGameObjectList[2]->LocalScale().x, 0);
    driver.Step(1.5);
    EXPECT_NEAR(page.gameIconButtonsGameObjectList[0]->LocalEulerAngles().z, -720, 0.01);
}

TEST_F(MainScreenTest, TheDiagnosticsListTheSystemsInterfacesAndLogTheFirstOneUp) {
    ConsoleCapture console;
    auto& screen = world.Open(PemtarClientState::Offline, 0.1);
    screen.LoadNetInterfaces();
    ASSERT_EQ(screen.networkInterfaceViewList.size(), screen.networkInterfaceList.size());
    // The other interfaces differ from machine to machine, so the test picks out the loopback one,
    // which it expects to find wherever it runs.
    const auto loopback = std::find_if(screen.networkInterfaceViewList.begin(), screen.networkInterfaceViewList.end(),
                                       [](const auto& view) { return view.NetworkInterfaceType == NetworkInterfaceKind::Loopback; });
    ASSERT_NE(loopback, screen.networkInterfaceViewList.end());
    const std::string text = loopback->ToString();
    EXPECT_NE(text.find("NetworkInterfaceType: Loopback\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name: " + loopback->Name + "\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9) << "a line for each field";
    // Either message is accepted, since whether an interface is up depends on the machine running
    // the test.
    EXPECT_TRUE(console.Contains("Active interface: ") || console.Contains("No active network interface found."));
}

TEST_F(MainScreenTest, TheTabBarStylesSelectAndReportTheirSwitches) {
    Ui stage = Ui::Root(driver.Stage("TabStage"));
    // Both bars are built while the stage is off, so the callback can be attached before
    // activation makes them select their tabs.
    stage.Object().SetActive(false);
    const std::vector<TabManager::TabEntry> tabs = {{"A", "UI/TabIcon_Home", "الف", nullptr, ""},
                                                   {"B", "UI/TabIcon_Shop", "ب", nullptr, ""},
                                                   {"C", "UI/TabIcon_Group", "پ", nullptr, ""}};
    auto& none = TabManager::Build(stage.Child("NoneArea"), "None", TabType::None, tabs, 200);
    auto& v2 = TabManager::Build(stage.Child("V2Area"), "V2", TabType::MenuTabV2, tabs, 200);
    std::vector<std::pair<int, int>> switches;
    v2.OnTabSwitched = [&switches](int from, int to) { switches.emplace_back(from, to); };
    stage.Object().SetActive(true);  // each bar re-selects its current tab
    // The bars start on index 2. Activation reports a switch from 2 to 2, so a listener must
    // expect equal indexes and not take each report for a real change.
    EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_TRUE(v2.textObjects[2]->ActiveInHierarchy());

    v2.SwitchTabs(0);
    // A real switch reports the old index first and then the new one. The tab that was left loses
    // its label and its background turns fully transparent.
    EXPECT_EQ(switches.back(), std::make_pair(2, 0));
    EXPECT_FALSE(v2.textObjects[2]->ActiveInHierarchy());
    EXPECT_EQ(v2.backgroundImages[2]->color.a, 0);
    // The None style takes no part in switching: the call is ignored and the bar stays on index 2.
    none.SwitchTabs(0);
    EXPECT_EQ(none.CurrentIndex(), 2);
}

}  // namespace
