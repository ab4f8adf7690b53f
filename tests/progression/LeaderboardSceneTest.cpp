// The leaderboard screen on the virtual clock against the test server's boards: the weekly tab
// first and asked for once, each tab showing only its own period however fast the player
// switches, the podium with the prizes, the player's pinned row with and without a record, the
// empty podium places, a failed listing, the period's reminder and a read that ends after the
// screen has closed.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"
#include "progression/LeaderBoardTimer.h"
#include "progression/LeaderBoardTop3Item.h"
#include "progression/List_LeaderboardItem.h"
#include "progression/Panel_Leaderboard.h"
#include "progression/TripleTabManager.h"
#include "tests/progression/LeaderboardWorld.h"

namespace {

using namespace std::chrono;
using Boards = TestServerLeaderboards;
// Drives Panel_Leaderboard through taps and virtual time and reads the result back from its
// widgets. A test sets up the boards or the listing's reply, calls Open, then Settle, and checks
// the podium, the list, the pinned row, the timer and the reminders. Open returns once the panel's
// Setup is done, which does not wait for the board, so checks on drawn rows need Settle first. The
// route pattern held here covers the three boards, so Hold and Release on it stop and free the
// reads of every tab.
const std::string kListing = "GET /v2/leaderboard/{leaderboard_id}";

std::string Farsi(const std::string& text) { return GameExtensions::ToFixFarsi(text); }

// Holds the world and a weak reference to the open panel, which Open sets and the other helpers
// read. The options are a constructor parameter so that a derived fixture can choose other
// players.
struct LeaderboardScreen : ::testing::Test {
    explicit LeaderboardScreen(TestServerLeaderboardsOptions options = LeaderboardWorld::WithFixturePlayers())
        : world(std::move(options), SceneDriver::Options{.render = false}) {}
    ~LeaderboardScreen() override {
        // A failed test prints the last 40 console lines; with 100 lines it starts at index 60.
        // The world is a member, so its console still exists while this destructor body runs.
        if (HasFailure()) {
            const auto& lines = world.console.Lines();
            for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) {
                std::fprintf(stderr, "  | %s\n", lines[i].text.c_str());
            }
        }
    }

    Panel_Leaderboard& Open() {
        auto& panel = world.driver.OpenScreen<Panel_Leaderboard>();
        // Stored before Setup is awaited; opening the screen again in the same test points the
        // helpers at the new panel.
        screen = WeakRef(&panel);
        world.Await(panel.Setup());
        return panel;
    }
    // Frames until the shown tab's read has drawn (or given up) and the pause has passed.
    void Settle() {
        // A loading object that is not there yet counts as still loading, so the wait cannot end
        // before the panel has chosen one.
        EXPECT_TRUE(world.RunUntil([&] {
            auto* loading = screen->currentLoadingObject.Get();
            return loading && !loading->ActiveSelf();
        }));
        world.driver.Step(0.6);
    }
    std::vector<std::string> ListNames() const {
        std::vector<std::string> names;
        for (const auto& row : screen->currentList) names.push_back(row->profileNameText->text);
        return names;
    }
    // Rows under a tab's list, the ones being destroyed left out.
    size_t RowsUnder(int tab) const {
        // Tab indexes are 0 for the season, 1 for the month and 2 for the week. Counting the
        // children under a tab finds rows drawn twice or left behind, which currentList alone
        // would not show.
        size_t count = 0;
        auto* content = screen->scrollContents[static_cast<size_t>(tab)].Get();
        for (size_t i = 0; i < content->ChildCount(); ++i) count += content->GetChild(i)->ActiveSelf() ? 1 : 0;
        return count;
    }
    // Any rank other than 1 or 2 gives the third place.
    LeaderBoardTop3Item& Place(int rank) const {
        return *(rank == 1 ? screen->rankOneItem : rank == 2 ? screen->rankTwoItem : screen->rankThreeItem).Get();
    }
    // Needs a pinned row to exist. A board that could not be shown has none, so such tests look at
    // currentSelfRecord itself.
    List_LeaderboardItem& Pinned() const { return *screen->currentSelfRecord.Get(); }
    std::shared_ptr<const Sprite> FirstAvatar() {
        auto loader = ServiceLocator::TryFind<CosmeticLoader>();
        return world.Await(loader->GetAvatarData(""))->GetSprite();
    }

    LeaderboardWorld world;
    WeakRef<Panel_Leaderboard> screen;
};

// Opening must cost one weekly listing and none for the other tabs, whose boards are read when the
// player goes to them.
TEST_F(LeaderboardScreen, OpeningShowsTheWeeklyBoardAskedForOnce) {
    auto& panel = Open();
    Settle();
    EXPECT_EQ(panel.tripleTabManager->_currentIndex, 2);
    EXPECT_EQ(world.ListingsOf(Boards::kWeekly), 1u);
    EXPECT_EQ(world.ListingsOf(Boards::kMonthly) + world.ListingsOf(Boards::kSeasonal), 0u);
    EXPECT_TRUE(world.driver.Find("WeeklyTabBody"));
    EXPECT_FALSE(world.driver.Find("MonthlyTabBody"));
    EXPECT_EQ(Place(1).profileNameText->text, "آرش");
    EXPECT_EQ(Place(2).profileNameText->text, "سارا");
    EXPECT_EQ(Place(1).leaderboardCurrencyText->text, Farsi(GameExtensions::GetNumericDisplayAmountFromRaw("9600")));
    // Ranks 4 to 12 in the list, in rank order.
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"مینا", "کاوه", "شیرین", "بابک", "لاله", "امید", "پریسا", "رضا",
                                                     "یاسمن"}));
    // Twelve fixture players less the three on the podium leave nine rows.
    EXPECT_EQ(RowsUnder(2), 9u);
    EXPECT_EQ(screen->currentList.front()->rankText->text, Farsi("4"));
    // The player without a record: their own look, "-" and "0".
    EXPECT_EQ(Pinned().profileNameText->text, "بازیکن من");
    EXPECT_EQ(Pinned().rankText->text, "-");
    EXPECT_EQ(Pinned().leaderboardCurrencyText->text, "0");
    EXPECT_EQ(Pinned().itemBackground->sprite, Pinned().selfItemBG);
    EXPECT_EQ(world.driver.TextOf("TimerText"),
              Farsi(LeaderBoardTimer::FormatSpan(duration_cast<seconds>(world.boards.PeriodEnd(Boards::kWeekly) -
                                                                         world.boards.Now())
                                                     .count())));
}

// Replies to tabs the player has already left must not draw into the tab now shown, nor may two
// reads of the same tab both add their rows.
TEST_F(LeaderboardScreen, QuickSwitchesWhileTheServerHoldsItsRepliesEndWithTheShownTabsOwnPeriod) {
    // Held before the screen opens, so the first weekly read is waiting too when the taps begin.
    world.server.Hold(kListing);
    Open();
    ASSERT_TRUE(world.driver.Tap("MonthlyTab"));
    ASSERT_TRUE(world.driver.Tap("SeasonalTab"));
    ASSERT_TRUE(world.driver.Tap("MonthlyTab"));
    ASSERT_TRUE(world.driver.Tap("SeasonalTab"));
    world.server.Release(kListing);
    EXPECT_TRUE(world.RunUntil([&] {
        // One weekly read from opening plus two monthly and two seasonal from the taps make five;
        // a quick switch does not save a tab its request.
        return world.ListingsOf(Boards::kWeekly) + world.ListingsOf(Boards::kMonthly) + world.ListingsOf(Boards::kSeasonal) == 5;
    }));
    Settle();
    // Gives late replies another second to draw, so that the counts below would catch them.
    world.driver.Step(1);
    EXPECT_EQ(screen->tripleTabManager->_currentIndex, 0);
    EXPECT_EQ(Place(1).profileNameText->text, "بابک");  // the season's leader
    EXPECT_EQ(RowsUnder(0), 9u);
    EXPECT_EQ(RowsUnder(1) + RowsUnder(2), 0u);
    // The season was asked for twice, yet its nine rows are there once; eighteen would mean that
    // both replies had been drawn.
    EXPECT_EQ(screen->currentList.size(), 9u);

    // Back to a tab shown before: its board is read again and drawn once.
    ASSERT_TRUE(world.driver.Tap("WeeklyTab"));
    Settle();
    // Nothing is reused from the first visit: coming back sends a second weekly listing, and the
    // season's rows are cleared away.
    EXPECT_EQ(world.ListingsOf(Boards::kWeekly), 2u);
    EXPECT_EQ(Place(1).profileNameText->text, "آرش");
    EXPECT_EQ(RowsUnder(2), 9u);
    EXPECT_EQ(RowsUnder(0), 0u);
}

TEST_F(LeaderboardScreen, APlayerInThirdPlaceStandsOnThePodiumWithThePrizeAndInThePinnedRow) {
    // 8500 coins put the player third, which pushes the fixture's third player down to rank 4.
    world.boards.AddCoins(Boards::kWeekly, world.me, 8500);
    Open();
    Settle();
    auto& third = Place(3);
    EXPECT_EQ(third.profileNameText->text, "بازیکن من");
    EXPECT_EQ(third.rankText->text, Farsi("3"));
    // The backgrounds are indexed from zero, so third place uses entry 2.
    EXPECT_EQ(third.itemBackground->sprite, third.backgroundList[2]);
    EXPECT_TRUE(third.leaderboardItemButton->Interactable());
    // The weekly third prize: 10 gems.
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    EXPECT_EQ(third.rewardImage->sprite, assets->GetShopIconSprite(ShopCurrencyTypeEnum::Gem_02));
    EXPECT_EQ(third.rewardAmountText->text, "x " + Farsi("10"));
    EXPECT_EQ(Place(1).rewardImage->sprite, assets->GetShopIconSprite(ShopCurrencyTypeEnum::Coin_02));
    EXPECT_FALSE(third.rewardPopup->ActiveSelf());
    third.OnItemButton();
    EXPECT_TRUE(third.rewardPopup->ActiveSelf());
    // A second press leaves the popup open: the button shows the prize and does not toggle it.
    third.OnItemButton();
    EXPECT_TRUE(third.rewardPopup->ActiveSelf());

    EXPECT_EQ(Pinned().profileNameText->text, "بازیکن من");
    EXPECT_EQ(Pinned().rankText->text, Farsi("3"));
    // Thirteen records less three on the podium leave ten rows.
    EXPECT_EQ(ListNames().size(), 10u);  // the fixture's third moved down to the list
}

// A board with a single player, so the second and third podium places have nobody to show and the
// list stays empty.
struct EmptyLeaderboardScreen : LeaderboardScreen {
    EmptyLeaderboardScreen() : LeaderboardScreen(OnePlayer()) {}
    static TestServerLeaderboardsOptions OnePlayer() {
        TestServerLeaderboardsOptions options;
        options.players = {TestLeaderboardPlayer{"lb-solo", "تنها", "cosmetic_avatar_opponent_boy",
                                                 "cosmetic_frame_default", 1200, 0, 0}};
        return options;
    }
};

TEST_F(EmptyLeaderboardScreen, APodiumPlaceWithoutAPlayerKeepsTheEmptyLook) {
    Open();
    Settle();
    EXPECT_EQ(Place(1).profileNameText->text, "تنها");
    const auto first = FirstAvatar();
    for (int rank : {2, 3}) {
        SCOPED_TRACE(rank);
        auto& place = Place(rank);
        EXPECT_EQ(place.rankText->text, "-");
        EXPECT_EQ(place.profileNameText->text, "کاربر Zelmora");
        EXPECT_EQ(place.leaderboardCurrencyText->text, "0");
        // With no player there is no prize to look at, so the button is off and the popup stays
        // closed.
        EXPECT_FALSE(place.leaderboardItemButton->Interactable());
        EXPECT_FALSE(place.rewardPopup->ActiveSelf());
        EXPECT_EQ(place.avatarImage->sprite, first);
    }
    EXPECT_TRUE(screen->currentList.empty());
    EXPECT_EQ(Pinned().rankText->text, "-");
}

// A period that has run out and a server error end alike for the player: the loading object goes
// away and the screen stays usable, with no rows, timer or reminder.
TEST_F(EmptyLeaderboardScreen, ABoardWithNoRecordsOrAFailedListingShowsAnEmptyBoard) {
    struct Case {
        const char* name;
        std::function<void()> serve;
    };
    const Case cases[] = {
        {"the period ended", [&] { world.boards.SetTime(world.boards.PeriodEnd(Boards::kWeekly) + seconds{5}); }},
        {"the listing fails", [&] {
             world.server.OnHttp("GET", "/v2/leaderboard/{leaderboard_id}", [](const TestHttpRequest&) {
                 return TestHttpReply::Error(13, "database down");
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        Open();
        Settle();
        EXPECT_FALSE(screen->currentLoadingObject->ActiveSelf());
        EXPECT_TRUE(screen->currentList.empty());
        // There is no pinned row at all here, unlike on a board where the player merely has no
        // record and the row shows "-" and "0".
        EXPECT_FALSE(screen->currentSelfRecord);
        EXPECT_EQ(Place(1).profileNameText->text, "کاربر Zelmora");
        EXPECT_FALSE(world.driver.Find("Timer"));
        // An id of -1 means that no reminder is pending under the key.
        EXPECT_EQ(world.reminders->PendingIdOf("WEEKLY_LEADERBOARD_NOTIFICATION"), -1);
        // The panel is closed and given two frames to go, so that the next case opens a fresh one.
        world.driver.Coordinator().CloseAllPanels();
        world.driver.Frames(2);
    }
}

// Reminders are kept one to a period. Weekly, monthly and weekly again leave two pending, not
// three, and a period's reminder fires at the moment it ends.
TEST_F(LeaderboardScreen, EachReadSchedulesItsPeriodsReminderReplacingTheLastOne) {
    Open();
    Settle();
    auto pending = world.reminders->PendingNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].key, "WEEKLY_LEADERBOARD_NOTIFICATION");
    EXPECT_EQ(pending[0].notification.fireTime, world.boards.PeriodEnd(Boards::kWeekly));
    ASSERT_TRUE(world.driver.Tap("MonthlyTab"));
    Settle();
    ASSERT_TRUE(world.driver.Tap("WeeklyTab"));
    Settle();
    pending = world.reminders->PendingNotifications();
    EXPECT_EQ(pending.size(), 2u);
    for (const char* key : {"WEEKLY_LEADERBOARD_NOTIFICATION", "MONTHLY_LEADERBOARD_NOTIFICATION"}) {
        EXPECT_EQ(std::count_if(pending.begin(), pending.end(), [&](const auto& p) { return p.key == key; }), 1) << key;
    }
}

TEST_F(LeaderboardScreen, APeriodAlreadyOverByTheServersClockShowsZerosAndNoReminder) {
    // The records still carry the end that has just passed on the server's clock.
    const auto end = world.boards.PeriodEnd(Boards::kWeekly);
    // The reply is written by hand because the test board lists no records once its period has
    // ended, and this case needs a record with an end in the past.
    world.server.OnHttp("GET", "/v2/leaderboard/{leaderboard_id}", [end](const TestHttpRequest&) {
        nlohmann::json record{{"leaderboard_id", Boards::kWeekly}, {"owner_id", "lb-arash"}, {"score", "10"},
                              {"metadata", "{}"}, {"rank", "1"}, {"expiry_time", DateTime::FromTimePoint(end).ToIsoString()}};
        return TestHttpReply::Json(nlohmann::json{{"records", {record}}});
    });
    // Thirty seconds past the end, the timer is still shown but stands at zero, and a reminder for
    // a moment already gone is not scheduled.
    world.boards.SetTime(end + seconds{30});
    Open();
    Settle();
    EXPECT_EQ(world.driver.TextOf("TimerText"), Farsi("00:00:00:00"));
    EXPECT_TRUE(world.reminders->PendingNotifications().empty());
}

TEST_F(LeaderboardScreen, AReadEndingAfterTheScreenClosedDrawsNothing) {
    // Keeps the weekly read unanswered until the panel has been closed, so its reply arrives with
    // no screen to draw on.
    world.server.Hold(kListing);
    auto& panel = Open();
    panel.OnEscapeButton();
    EXPECT_TRUE(panel.IsCloseCalled);
    world.server.Release(kListing);
    EXPECT_TRUE(world.RunUntil([&] { return world.ListingsOf(Boards::kWeekly) == 1; }));
    // The reply has been sent by now; this second lets the client take it in before the checks
    // that it neither brought the panel back nor scheduled a reminder.
    world.driver.Step(1);
    EXPECT_FALSE(world.driver.Coordinator().PanelIsUp<Panel_Leaderboard>());
    EXPECT_TRUE(world.reminders->PendingNotifications().empty());
}

}  // namespace
