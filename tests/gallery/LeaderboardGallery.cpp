// The leaderboard screen against the test server's boards: each period's tab with the podium,
// the list and the player's own row (ranked, and highlighted in the list), the player without a
// record, and a board nobody is on yet.
#include "engine/GameObject.h"
#include "progression/LeaderBoardTop3Item.h"
#include "progression/Panel_Leaderboard.h"
#include "tests/gallery/Gallery.h"
#include "tests/progression/LeaderboardWorld.h"

namespace {

// Opens the screen on `tab` (by its button's name, "" for the first one) and lets its board draw.
void ShowBoard(SceneDriver& driver, LeaderboardWorld& world, const std::string& tab, bool showPrize) {
    auto& panel = driver.OpenScreen<Panel_Leaderboard>();
    world.Await(panel.Setup());
    if (!tab.empty()) driver.Tap(tab);
    world.RunUntil([&] {
        auto* loading = panel.currentLoadingObject.Get();
        return loading && !loading->ActiveSelf();
    });
    driver.Step(0.6);
    if (showPrize) panel.rankOneItem->OnItemButton();
}

void RankedCase(SceneDriver& driver, const std::string& board, int64_t coins, const std::string& tab) {
    LeaderboardWorld world(driver, LeaderboardWorld::WithFixturePlayers());
    world.boards.AddCoins(board, world.me, coins);
    ShowBoard(driver, world, tab, true);
}

}  // namespace

PEMTAR_GALLERY_CASE(Panel_Leaderboard_Weekly) { RankedCase(driver, TestServerLeaderboards::kWeekly, 5000, ""); }

PEMTAR_GALLERY_CASE(Panel_Leaderboard_Monthly) {
    RankedCase(driver, TestServerLeaderboards::kMonthly, 30000, "MonthlyTab");
}

PEMTAR_GALLERY_CASE(Panel_Leaderboard_Seasonal) {
    RankedCase(driver, TestServerLeaderboards::kSeasonal, 160000, "SeasonalTab");
}

PEMTAR_GALLERY_CASE(Panel_Leaderboard_NoRecord) {
    LeaderboardWorld world(driver, LeaderboardWorld::WithFixturePlayers());
    ShowBoard(driver, world, "", false);
}

PEMTAR_GALLERY_CASE(Panel_Leaderboard_Empty) {
    LeaderboardWorld world(driver, TestServerLeaderboardsOptions{});
    ShowBoard(driver, world, "", false);
}
