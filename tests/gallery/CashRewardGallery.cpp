// The tournament screen against the test server: the quests tab with unfinished rows (normal and
// gold) and finished ones under the chest's key progress, the same with the chest ready to open,
// the board tab with the prizes of the first ranks and the player's pinned row, and the banner
// strip on its second, downloaded page.
#include <utility>

#include "engine/storage/StoredSettings.h"
#include "framework/files/FileUtils.h"
#include "framework/ui/PagedScrollView.h"
#include "tests/gallery/Gallery.h"
#include "tests/support/TestServerLeaderboards.h"
#include "tests/tournament/TournamentWorld.h"
#include "tournament/CashRewardLeaderboardItem.h"

namespace {

using Type = CashRewardQuestType;

TestTournamentQuest Quest(int32_t id, Type type, int32_t goal, int32_t progress) {
    TestTournamentQuest quest;
    quest.id = id;
    quest.type = type;
    quest.goal = goal;
    quest.progress = progress;
    return quest;
}

// The server and the player's facade for one picture; gone once the picture is set up (the
// screen keeps what it holds).
std::unique_ptr<TournamentServer> Joined(SceneDriver& driver, int32_t keys, int32_t crc = 0, bool finishedFirst = false) {
    auto world = std::make_unique<TournamentServer>(driver);
    for (const auto& player : TestServerLeaderboards::FixturePlayers()) {
        (void)world->tournament.AddBoardPlayer(player.userId, player.displayName,
                                               static_cast<int32_t>(player.weeklyCoins / 10));
    }
    TestTournamentPlayer me;
    me.joined = true;
    me.stage = 2;
    me.keys = keys;
    me.claimedChests = 1;
    me.crc = crc;
    me.quests = {Quest(101, Type::WinMatches, 3, 1), Quest(103, Type::PlayMatchesWithOneFriend, 2, 1),
                 Quest(102, Type::PlayMatches, 4, 4), Quest(109, Type::PlayTwoPlayerMatches, 4, 2)};
    me.quests[3].isStreak = true;
    if (finishedFirst) std::swap(me.quests[0], me.quests[2]);
    world->tournament.SetPlayer(world->me, me);
    return world;
}

Panel_CashReward& Open(SceneDriver& driver, TournamentServer& world) {
    world.Login();
    auto& screen = world.Open();
    driver.Step(0.4);
    return screen;
}

}  // namespace

PEMTAR_GALLERY_CASE(Panel_CashReward_Quests) {
    auto world = Joined(driver, 2);
    Open(driver, *world);
}

PEMTAR_GALLERY_CASE(Panel_CashReward_ChestReady) {
    auto world = Joined(driver, 6, 0, true);
    Open(driver, *world);
}

PEMTAR_GALLERY_CASE(Panel_CashReward_Board) {
    auto world = Joined(driver, 2, 610);
    auto& screen = Open(driver, *world);
    screen.SwitchTab(1);
    world->RunUntil([&] { return screen.leaderboardPlayerItem && screen.leaderboardPlayerItem->GetGameObject().ActiveSelf(); },
                    40000);
    driver.Step(0.6);
}

PEMTAR_GALLERY_CASE(Panel_CashReward_SecondBanner) {
    const std::string address = "https://cdn.pemtar.example/tournament-banner.png";
    // The banner is in the download cache under its address already.
    const auto source = AssetCatalogue::DefaultRoot() / "sprites" / "CashReward" / "Banner_Prizes.png";
    (void)FileUtils::SaveImage(Texture2D{source.string(), 1000, 525}, Panel_CashReward::kBannerKey);
    StoredSettings::Shared().SetString(Panel_CashReward::kBannerKey + "URL", address);
    auto world = Joined(driver, 2);
    auto config = TestServerTournament::DefaultChestConfigJson();
    config["reward_banner_url"] = address;
    world->tournament.SetChestConfig(config);
    auto& screen = Open(driver, *world);
    screen.bannerScroll->GoToPage(1);
    driver.Step(0.6);
}
