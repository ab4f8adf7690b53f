// The tournament screen against the test server on the virtual clock: the quest rows' rewards,
// backgrounds and claims, the chest section, the board with its prizes and pinned row, the
// banner strip, and the two countdowns that close the screen.
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/files/FileUtils.h"
#include "framework/rewards/RewardItem.h"
#include "framework/ui/PagedScrollView.h"
#include "tests/tournament/TournamentWorld.h"
#include "tournament/CashRewardChestPresenter.h"
#include "tournament/CashRewardLeaderboardItem.h"
#include "tournament/CashRewardQuestItem.h"
#include "tournament/CashRewardText.h"
#include "tournament/Popup_CashRewardChest.h"

namespace {

using json = nlohmann::ordered_json;
using Type = CashRewardQuestType;

// Goal comes before progress. Both are int32_t, so swapping them still compiles: Quest(101,
// Type::WinMatches, 4, 1) is one win out of four.
TestTournamentQuest Quest(int32_t id, Type type, int32_t goal, int32_t progress) {
    TestTournamentQuest quest;
    quest.id = id;
    quest.type = type;
    quest.goal = goal;
    quest.progress = progress;
    return quest;
}

// Tests prepare the server first and open the screen afterwards. Player writes a fresh record and
// logs in, so chest settings go in before it, while changes to the player's record go in after it
// or they are overwritten. Tests may call Player or open the screen several times in one world.
struct CashRewardScreen : ::testing::Test {
    TournamentWorld world;

    // "me" joined at `stage` with these quests, keys and chests, then the login's loads.
    void Player(int32_t stage, std::vector<TestTournamentQuest> quests, int32_t keys = 0, int32_t claimedChests = 0) {
        TestTournamentPlayer player;
        player.joined = true;
        player.stage = stage;
        player.keys = keys;
        player.claimedChests = claimedChests;
        player.quests = std::move(quests);
        world.tournament.SetPlayer(world.me, std::move(player));
        world.Login();
    }
    // The pointers are borrowed from the screen and follow its row order. They are good only as
    // long as the screen keeps those rows.
    std::vector<CashRewardQuestItem*> Rows(Panel_CashReward& screen) {
        std::vector<CashRewardQuestItem*> rows;
        for (auto& row : screen.questItemInstances) rows.push_back(row.Get());
        return rows;
    }
    // A dead reference counts as not shown, so EXPECT_FALSE(Shown(x)) passes for a missing object
    // as well as for an inactive one. For a GameObject this overload is chosen over the template
    // below, being the non-template match.
    static bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveSelf(); }
    template <typename T>
    static bool Shown(const WeakRef<T>& component) { return component && component->GetGameObject().ActiveSelf(); }
    // Tells whether a message popup is the one up, as 1 or 0. Two messages would still give 1.
    [[nodiscard]] size_t Notes() { return world.driver.Coordinator().PopupIsUp<Popup_Message>() ? 1 : 0; }
};

TEST_F(CashRewardScreen, QuestRowsShowTheirRewardsAndTheBackgroundOfTheirDifficulty) {
    // 101 Easy (5 CRC × 2), 103 Rare, 105 Epic, 102 Medium finished.
    Player(3, {Quest(101, Type::WinMatches, 4, 1), Quest(103, Type::PlayMatchesWithOneFriend, 3, 0),
               Quest(105, Type::CollectCoins, 1200, 600), Quest(102, Type::PlayMatches, 5, 5)});
    auto& screen = world.Open();
    const auto rows = Rows(screen);
    ASSERT_EQ(rows.size(), 4u);
    // The 5 CRC × 2 of quest 101 are multiplied by the stage: 5 × 2 × 3 = 30.
    EXPECT_EQ(rows[0]->crcAmount, 30);
    EXPECT_EQ(rows[0]->crcCount->text, CashRewardText::Times(30));
    EXPECT_EQ(rows[0]->progress->text, CashRewardText::Fraction(4, 1)) << "the goal first";
    EXPECT_FLOAT_EQ(rows[0]->progressBar->fillAmount, 0.25f);
    struct Case {
        const char* name;
        size_t row;
        // A pointer to member, so each row is compared with its own sprite for that state rather
        // than with a sprite looked up elsewhere.
        std::shared_ptr<const Sprite> CashRewardQuestItem::*background;
        bool claimable;
    };
    // The last row is Medium but finished: the done background replaces the one its difficulty
    // would give. Rare and Epic share the gold one.
    const Case cases[] = {
        {"easy, unfinished", 0, &CashRewardQuestItem::normalBackground, false},
        {"rare, unfinished", 1, &CashRewardQuestItem::goldBackground, false},
        {"epic, unfinished", 2, &CashRewardQuestItem::goldBackground, false},
        {"finished", 3, &CashRewardQuestItem::doneBackground, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* row = rows[c.row];
        EXPECT_EQ(row->background->sprite, row->*c.background);
        EXPECT_EQ(row->button->Interactable(), c.claimable);
        EXPECT_EQ(Shown(row->completed), c.claimable);
        EXPECT_EQ(Shown(row->uncompleted), !c.claimable);
    }
    // The description shows Persian digits, so the goal is converted before it is searched for.
    EXPECT_NE(rows[0]->questDescription->text.find(GameExtensions::ToFixFarsi("4")), std::string::npos)
        << "the info text carries the goal: " << rows[0]->questDescription->text;
    // ChestNumber is the count of claimed chests, 0 for this player, not a number starting at one.
    EXPECT_TRUE(world.Designed("CRT:QuestShow:Stage3:ChestNumber0:QID101"));
}

TEST_F(CashRewardScreen, ARowWithoutDefinitionOrInfoIsHidden) {
    // 999 is an id without a quest definition. 102 has one, but the type value 77 has no info
    // entry, so each of the two lookups fails once on its own.
    Player(1, {Quest(101, Type::WinMatches, 2, 0), Quest(999, Type::WinMatches, 2, 0), Quest(102, static_cast<Type>(77), 2, 0)});
    auto& screen = world.Open();
    const auto rows = Rows(screen);
    // Hidden rows stay in the list, which keeps row indexes in step with the player's quests.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rows[1]->GetGameObject().ActiveSelf()) << "no definition";
    EXPECT_FALSE(rows[2]->GetGameObject().ActiveSelf()) << "no info entry";
}

TEST_F(CashRewardScreen, ChestSectionFollowsTheKeysAndTheChestIndexIsClamped) {
    // The chests need 3, 5, 8, 12 and 20 keys.
    struct Case {
        const char* name;
        int32_t keys;
        int32_t claimed;
        bool claimShown;
        size_t picture;
    };
    // The number of claimed chests is also the index of the chest being earned. With one claimed,
    // index 1 needs 5 keys, so 5 keys show the claim section and 4 do not. An index of 7 is
    // clamped to 4, the 20-key chest, and -1 to 0, the 3-key chest.
    const Case cases[] = {
        {"the keys of the chest", 5, 1, true, 1},
        {"one key fewer", 4, 1, false, 1},
        {"beyond the pictures", 0, 7, false, 4},
        {"below the first", 0, -1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player(1, {Quest(101, Type::WinMatches, 2, 0)}, c.keys, c.claimed);
        auto& screen = world.Open();
        EXPECT_EQ(Shown(screen.chestClaimSection), c.claimShown);
        EXPECT_EQ(Shown(screen.chestProgressSection), !c.claimShown);
        // The clamped index selects the key requirement as well as the picture, so both are
        // checked against the same expected value.
        const int32_t needed = world.nakama->cRRewardConfig->QuestChests->at(c.picture).Key;
        // The progress text is compared only where its section is shown. The second case reads as
        // Fraction(5, 4), the need first and the held keys after it.
        if (!c.claimShown) {
            EXPECT_EQ(screen.chestProgressText->text, CashRewardText::Fraction(needed, c.keys));
        }
        EXPECT_EQ(screen.questChest->chestImage->sprite, screen.chestSprites.at(c.picture));
    }
}

TEST_F(CashRewardScreen, TheChestOpensTheChestDialogOnTheChestBeingEarned) {
    // Six keys against the 5 needed by chest index 1, so the dialog's claim can succeed.
    Player(2, {Quest(101, Type::WinMatches, 2, 0)}, 6, 1);
    auto& screen = world.Open();
    ASSERT_TRUE(screen.chestButton->Interactable());
    ASSERT_TRUE(world.driver.Tap("QuestChest"));
    world.driver.Frames(2);
    // The cast gives null for no popup and for a popup of another type, and the assertion below
    // stops the test before it is used.
    auto* dialog = dynamic_cast<Popup_CashRewardChest*>(world.driver.Coordinator().currentPopup());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->chestNumber, 1);
    // The dialog works with the screen's own loading panel instead of one of its own.
    EXPECT_EQ(dialog->panel_cashRewardLoading.Get(), screen.loading.Get());
    // A claim in the dialog redraws the screen's chest from the new state.
    ASSERT_TRUE(world.driver.Tap("ClaimButton"));
    // Waits on the screen's data, not the dialog's: one claimed chest becomes two only once the
    // claim's result has reached the screen.
    ASSERT_TRUE(world.RunUntil([&] { return screen.PalyerCashRewardData.ClaimedChests == 2; }));
}

TEST_F(CashRewardScreen, AnAcceptedClaimMovesTheRowToTheServersNextQuest) {
    // Only quest 101 is finished, and 102 is held as well, which is why the replacement further
    // down is 103 and not 102.
    Player(2, {Quest(101, Type::WinMatches, 3, 3), Quest(102, Type::PlayMatches, 4, 0)});
    auto& screen = world.Open();
    // The pointer is kept across the claim on purpose: the same row object must later carry the
    // new quest.
    auto* row = Rows(screen).at(0);
    ASSERT_TRUE(world.driver.Tap("ClaimButton"));
    ASSERT_TRUE(world.RunUntil([&] { return Shown(row->doneRewardAnimation); }));
    EXPECT_TRUE(world.Designed("CRT:QuestDone:Stage2:ChestNumber0:QID101"));
    EXPECT_TRUE(world.Designed("CRT:CRC:Stage2:ChestNumber0:QID101"));
    // Gives the reward animation time to finish. The checks below need the new quest in place and
    // the animation hidden again.
    world.driver.Step(2.5);
    // The claimed quest is replaced in place by the next definition the player does not hold.
    EXPECT_EQ(row->questData.ID, 103);
    EXPECT_FALSE(Shown(row->doneRewardAnimation));
    // 5 × 2 at stage 2 gives 20 CRC, from a player who started with none.
    EXPECT_EQ(world.tournament.PlayerOf(world.me).crc, 5 * 2 * 2);
    EXPECT_EQ(screen.PalyerCashRewardData.Keys, 1) << "the chest section read the new state";
}

TEST_F(CashRewardScreen, ARefusedClaimPlaysNothingAndRedrawsFromTheHeldState) {
    Player(1, {Quest(101, Type::WinMatches, 3, 3)});
    auto& screen = world.Open();
    // The server has counted the quest back since (another device claimed it): it refuses.
    world.tournament.SetPlayer(world.me, [&] {
        // Copies the server's record, lowers the progress to 1 of 3 and puts it back. The screen
        // opened earlier and still holds 3 of 3, so the button stays tappable while the server
        // disagrees.
        auto p = world.tournament.PlayerOf(world.me);
        p.quests[0].progress = 1;
        return p;
    }());
    auto* row = Rows(screen).at(0);
    ASSERT_TRUE(world.driver.Tap("ClaimButton"));
    // Both parts are needed: the claim must have ended and the message must be up.
    ASSERT_TRUE(world.RunUntil([&] { return !row->IsClaiming() && Notes() == 1; }));
    // Extra time, so that an animation or an event started late by mistake would show up in the
    // checks below.
    world.driver.Step(2);
    EXPECT_FALSE(world.Designed("CRT:QuestDone"));
    EXPECT_FALSE(world.Designed("CRT:CRC"));
    EXPECT_FALSE(Shown(row->doneRewardAnimation));
    EXPECT_EQ(row->questData.ID, 101);
    EXPECT_TRUE(row->button->Interactable()) << "the held state still calls it finished: another try";
}

TEST_F(CashRewardScreen, BoardShowsPrizesToRankTenAndPinsTheOwnRow) {
    // The scores run 1000, 990 and so on down to 910, so a player with 5 CRC comes eleventh.
    for (int32_t i = 0; i < 10; ++i) world.tournament.AddBoardPlayer("", "بازیکن " + std::to_string(i + 1), 1000 - i * 10);
    Player(1, {Quest(101, Type::WinMatches, 2, 0)});
    // Taken after Player, which writes a whole new record: a score set earlier would be lost.
    TestTournamentPlayer me = world.tournament.PlayerOf(world.me);
    me.crc = 5;  // eleventh
    world.tournament.SetPlayer(world.me, me);
    auto& screen = world.Open();
    screen.SwitchTab(1);
    ASSERT_TRUE(world.RunUntil([&] { return screen.leaderboardItemInstances.size() == 11 && Shown(screen.leaderboardPlayerItem); }));
    world.driver.Frames(3);
    // Rows are indexed from zero, so index 9 is rank 10, the last with a prize, and index 10 is
    // the player's own row.
    auto* tenth = screen.leaderboardItemInstances[9].Get();
    auto* eleventh = screen.leaderboardItemInstances[10].Get();
    EXPECT_EQ(tenth->rankText->text, GameExtensions::ToFixFarsi("10"));
    EXPECT_TRUE(Shown(tenth->chestImage));
    ASSERT_TRUE(tenth->coinItem);
    EXPECT_EQ(tenth->coinItem->virtualCurrency.Amount, 400);
    EXPECT_FALSE(tenth->gemItem) << "rank 10 has no gems";
    EXPECT_FALSE(Shown(eleventh->chestImage));
    EXPECT_FALSE(eleventh->coinItem);
    // The pinned row follows this target, the player's own entry in the list.
    EXPECT_EQ(screen.targetPos.Get(), eleventh->GetGameObject().GetComponent<RectTransform>());
    const float y = screen.player->GetGameObject().Position().y;
    // The pinned row has to stay between the two markers. Min and max spare the test from assuming
    // which marker has the larger y, and 0.01 allows for rounding.
    EXPECT_GE(y, std::min(screen.bottomPos->GetGameObject().Position().y, screen.topPos->GetGameObject().Position().y) - 0.01f);
    EXPECT_LE(y, std::max(screen.bottomPos->GetGameObject().Position().y, screen.topPos->GetGameObject().Position().y) + 0.01f);
}

TEST_F(CashRewardScreen, PinnedRowWithoutOwnRecordOrBeyondTheTop) {
    for (int32_t i = 0; i < 3; ++i) world.tournament.AddBoardPlayer("", "بازیکن " + std::to_string(i + 1), 100 - i);
    Player(1, {Quest(101, Type::WinMatches, 2, 0)});
    {
        auto& screen = world.Open();
        screen.SwitchTab(1);
        ASSERT_TRUE(world.RunUntil([&] { return screen.leaderboardItemInstances.size() == 3; }, 4000));
        // A few more frames once the rows are there, so that a pinned row appearing late would be
        // caught.
        world.driver.Frames(4);
        EXPECT_FALSE(Shown(screen.leaderboardPlayerItem)) << "no own record";
    }
    // Brings the other players to 101. Their scores repeat after 90 steps and go no lower than 11
    // (i = 89), so the player with 1 CRC is ranked 102nd, outside the 100 rows the board lists.
    for (int32_t i = 3; i < 101; ++i) world.tournament.AddBoardPlayer("", "بازیکن " + std::to_string(i + 1), 100 - i % 90);
    TestTournamentPlayer me = world.tournament.PlayerOf(world.me);
    me.crc = 1;
    world.tournament.SetPlayer(world.me, me);
    auto& screen = world.Open();
    // Read before the board tab is opened, while the pinned row is still at its starting place.
    const Vector3 marker = screen.player->GetGameObject().Position();
    screen.SwitchTab(1);
    ASSERT_TRUE(world.RunUntil([&] { return screen.leaderboardItemInstances.size() == 100 && Shown(screen.leaderboardPlayerItem); }));
    world.driver.Frames(4);
    // With no own row among the 100 there is nothing to follow, so the exact comparison of y below
    // holds: the row has not been moved at all.
    EXPECT_FALSE(screen.targetPos);
    EXPECT_EQ(screen.player->GetGameObject().Position().y, marker.y) << "the pinned row stays at its marker";
}

TEST_F(CashRewardScreen, BannerStripKeepsOnePageWithoutAnAllowedAddress) {
    struct Case {
        const char* name;
        std::string address;
    };
    const Case cases[] = {{"no address", ""}, {"plain http", "http://cdn.pemtar.example/b.png"},
                          {"another host", "https://elsewhere.example/b.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new default configuration and changes only the banner address.
        // It is set before Player so that the login loads it.
        auto config = TestServerTournament::DefaultChestConfigJson();
        config["reward_banner_url"] = c.address;
        world.tournament.SetChestConfig(config);
        Player(1, {Quest(101, Type::WinMatches, 2, 0)});
        auto& screen = world.Open();
        EXPECT_EQ(screen.bannersCount, 1);
        EXPECT_FALSE(Shown(screen.bannerPageDots[1]));
        EXPECT_FALSE(Shown(screen.secondaryBanner));
        // Twelve seconds is more than twice the five-second interval, so a strip that still turned
        // its pages would have moved.
        world.driver.Step(12);
        EXPECT_EQ(screen.bannerScroll->CurrentPage(), 0);
    }
}

TEST_F(CashRewardScreen, BannerStripMovesOnAfterFiveSecondsWithTheDownloadedBanner) {
    const std::string address = "https://cdn.pemtar.example/banner.png";
    // The picture is in the download cache under its address already: nothing is fetched.
    const auto source = AssetCatalogue::DefaultRoot() / "sprites" / "CashReward" / "Banner_Main.png";
    // The cache needs two entries that agree: the picture under the banner key, and the address it
    // came from under the same key plus "URL". That address must equal the configured one for the
    // picture to be used without a download.
    ASSERT_TRUE(FileUtils::SaveImage(Texture2D{source.string(), 1000, 525}, Panel_CashReward::kBannerKey));
    StoredSettings::Shared().SetString(Panel_CashReward::kBannerKey + "URL", address);
    auto config = TestServerTournament::DefaultChestConfigJson();
    config["reward_banner_url"] = address;
    world.tournament.SetChestConfig(config);
    Player(1, {Quest(101, Type::WinMatches, 2, 0)});
    auto& screen = world.Open();
    EXPECT_EQ(screen.bannersCount, 2);
    ASSERT_TRUE(screen.secondaryBanner->sprite);
    EXPECT_EQ(screen.bannerScroll->CurrentPage(), 0);
    // The count starts from the last page change, whatever the set-up's replies took.
    screen.BannerScroll_onPageChange(0);
    // Four seconds stay short of the five-second interval. The seven that follow bring the total
    // to eleven and past it.
    world.driver.Step(4);
    EXPECT_EQ(screen.bannerScroll->CurrentPage(), 0);
    world.driver.Step(7);
    EXPECT_EQ(screen.bannerScroll->CurrentPage(), 1);
    EXPECT_EQ(screen.bannerPageDots[1]->color, screen.dotOnColor);
    EXPECT_EQ(screen.bannerPageDots[0]->color, screen.dotOffColor);
}

TEST_F(CashRewardScreen, CountdownsThatHaveRunOutCloseTheScreen) {
    Player(1, {Quest(101, Type::WinMatches, 2, 0)});
    struct Case {
        const char* name;
        std::optional<std::string> refresh;  // none: today's start
        int64_t endFromNow;
        size_t joins;  // joins the closing starts
    };
    // Each case lets only one countdown run out. In the first the tournament still has a day to
    // go. In the second the quests refreshed at today's start, so their next refresh lies ahead.
    // Only the expired refresh makes the closing screen join again.
    const Case cases[] = {
        {"the quests' refresh plus a day is past", "2020-01-01T00:00:00Z", 86400, 1},
        {"the tournament's end is past", std::nullopt, -10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.tournament.SetQuestRefreshTime(c.refresh);
        // The tournament has to be running for the join below. The end the case is about is set
        // only after that join.
        world.tournament.SetDates(world.tournament.Now() - 86400, world.tournament.Now() + 86400);
        world.Await(world.nakama->JoinCashRewardTournament());
        world.tournament.SetDates(world.tournament.Now() - 86400, world.tournament.Now() + c.endFromNow);
        // Counted after the set-up's own join, so only joins started by the closing screen are
        // compared.
        const size_t before = world.CallsOf("cash_reward_join_tournament");
        // Held weakly because the screen may close, and be destroyed, during its first frames.
        auto screen = world.OpenWeak();
        world.driver.Frames(3);
        EXPECT_TRUE(!screen || screen->IsCloseCalled);
        ASSERT_TRUE(world.RunUntil([&] { return world.CallsOf("cash_reward_join_tournament") >= before + c.joins; }));
        // The wait above ends at the first count that is high enough, at once when no join is
        // expected. These frames give a surplus join time to appear before the exact comparison.
        world.driver.Frames(10);
        EXPECT_EQ(world.CallsOf("cash_reward_join_tournament"), before + c.joins);
    }
}

TEST_F(CashRewardScreen, TheTournamentCountdownRunsToTheEnd) {
    Player(1, {Quest(101, Type::WinMatches, 2, 0)});
    world.tournament.SetDates(world.tournament.Now() - 86400, world.tournament.Now() + 30);
    world.Await(world.nakama->JoinCashRewardTournament());
    auto& screen = world.Open();
    WeakRef<Panel_CashReward> alive(&screen);  // a closed screen is released
    // The set-up's replies take frames of virtual time too: the count is read against the clock.
    const int64_t end = world.tournament.Now() + 30;
    const int64_t left = end - CashRewardUnixNow();
    ASSERT_GT(left, 2);
    EXPECT_EQ(screen.tournamentTimer->text, CashRewardText::Countdown(left));
    world.driver.Step(1);
    EXPECT_FALSE(screen.IsCloseCalled);
    EXPECT_EQ(screen.tournamentTimer->text, CashRewardText::Countdown(left - 1));
    // Together with the second already stepped this leaves three on the clock: with 30 left, 1 +
    // 26 = 27. The screen must still be open then, and the last 5.5 seconds carry it past the end.
    world.driver.Step(static_cast<double>(left - 4));
    EXPECT_FALSE(screen.IsCloseCalled);
    world.driver.Step(5.5);
    // The plain reference may no longer be valid here, so the weak one is asked instead.
    EXPECT_TRUE(!alive || alive->IsCloseCalled);
    EXPECT_FALSE(world.driver.Coordinator().PanelIsUp<Panel_CashReward>()) << "closed when the tournament ends";
}

TEST(CashRewardScreenRules, NextQuestRefreshIsADayLaterInLocalTime) {
    // Tests run in UTC: a time written in UTC or without a zone is that wall time.
    const auto utc = DateTime::ParseIso("2026-12-28T04:30:00Z");
    const auto plain = DateTime::ParseIso("2026-12-28T04:30:00");
    ASSERT_TRUE(utc && plain);
    // For both spellings the result is 04:30 on 29 December, as Unix seconds.
    EXPECT_EQ(Panel_CashReward::NextQuestRefresh(*utc), utc->ToUnixSeconds() + 86400);
    EXPECT_EQ(Panel_CashReward::NextQuestRefresh(*plain), plain->ToUnixSeconds() + 86400);
}

}  // namespace
