// The coin boards as the facade reads them from the test server: the top rows in rank order with
// the player's own row in place or after them, the cases that give no board, the defaults of a
// record's look, and the prize of each rank from the prize table.
#include <nlohmann/json.hpp>

#include "server/ServerJson.h"
#include "tests/progression/LeaderboardWorld.h"

namespace {

using json = nlohmann::ordered_json;
using Rows = NakamaManager::LeaderboardRows;

// Checks what ProcessWeeklyLeaderboard and the prize methods of the facade make of server replies.
// Board tests either fill the test server's weekly board through Player and AddCoins, or replace
// the listing with a handwritten reply through Answer and Record. Prize tests read a table from
// JSON or ask for it by RPC, then look prizes up by board type and rank. The facade keeps the
// rows, the expiry and the prize table as state of its own, so several tests plant an old value
// first to see it replaced or cleared.
const std::string kWeekly = TestServerLeaderboards::kWeekly;

struct LeaderboardData : ::testing::Test {
    LeaderboardData() : world(TestServerLeaderboardsOptions{}, SceneDriver::Options{.render = false}) {}

    // A player with `coins` on the weekly board; their user id.
    std::string Player(const std::string& name, int64_t coins) {
        TestAccount account;
        account.username = name;
        account.displayName = name;
        const auto id = world.server.World().AddAccount(account);
        world.boards.AddCoins(kWeekly, id, coins);
        return id;
    }
    // Keys come in the rows' own iteration order, which is what the rank order checks rely on.
    std::vector<std::string> Keys(const Rows& rows) const {
        std::vector<std::string> keys;
        for (const auto& [id, row] : rows) keys.push_back(id);
        return keys;
    }
    // Serves the weekly listing with `reply` instead of the board.
    void Answer(json reply) {
        // The reply is turned into text once, up front. A later Answer in the same test takes the
        // place of the earlier one.
        world.server.OnHttp("GET", "/v2/leaderboard/{leaderboard_id}",
                            [text = reply.dump()](const TestHttpRequest&) { return TestHttpReply::Raw(200, text); });
    }
    // Score and rank travel as strings, and the metadata is JSON text inside a string. An empty
    // `rank` leaves the field out altogether, which is not the same as a rank of zero.
    json Record(const std::string& owner, std::optional<int64_t> rank, const std::string& metadata = "{}") {
        json r{{"leaderboard_id", kWeekly}, {"owner_id", owner}, {"score", "700"}, {"num_score", 2},
               {"metadata", metadata},     {"expiry_time", "2027-01-02T00:00:00Z"}};
        if (rank) r["rank"] = std::to_string(*rank);
        return r;
    }

    LeaderboardWorld world;
};

TEST_F(LeaderboardData, TheTopRowsComeInRankOrderWithThePlayersOwnInPlaceOrAfterThem) {
    struct Case {
        const char* name;
        int players;  // others on the board
        int64_t myRank;
        size_t rows;
        size_t myIndex;
    };
    // Fifth of ten sits inside the top rows, at index 4. At 250th the first hundred rows come
    // without the player, whose own row is added after them: 101 rows, the last at index 100.
    const Case cases[] = {
        {"fifth of ten", 9, 5, 10, 4},
        {"250th", 259, 250, 101, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Records of the case before would shift the ranks. The accounts stay, which is why the
        // usernames below start with the case's name.
        world.server.World().With([](TestServerWorld::Data& data) { data.leaderboardRecords.clear(); });
        std::vector<std::string> ranked;
        const int64_t top = 100000;
        for (int i = 0, rank = 1; i < c.players; ++i, ++rank) {
            // Leaves a gap in the scores for the player. With myRank 5, the fifth other player
            // gets rank 6 and 99940 coins, and the player's 99950 fall between ranks 4 and 6.
            if (rank == c.myRank) ++rank;
            ranked.push_back(Player(std::string(c.name) + "-" + std::to_string(i), top - 10 * rank));
        }
        world.boards.AddCoins(kWeekly, world.me, top - 10 * c.myRank);
        auto rows = world.Await(world.nakama->ProcessWeeklyLeaderboard());
        ASSERT_TRUE(rows);
        const auto keys = Keys(*rows);
        ASSERT_EQ(keys.size(), c.rows);
        EXPECT_EQ(keys[c.myIndex], world.me);
        const auto* mine = rows->Find(world.me);
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine->Rank, std::to_string(c.myRank));
        EXPECT_EQ(mine->NumRank, c.myRank);
        EXPECT_EQ(mine->Score, std::to_string(top - 10 * c.myRank));
        EXPECT_EQ(mine->DisplayName, "بازیکن من");
        EXPECT_EQ(mine->AvatarName, "cosmetic_avatar_opponent_boy");
        // Every other row keeps its rank's place: the first hundred of the board, best first.
        for (size_t i = 0, other = 0; i < std::min<size_t>(keys.size(), 100); ++i) {
            // The player's row is passed over without moving `other` on, so in the first case row
            // 5 is compared with ranked[4]. In the second case the loop stops before the player's
            // row.
            if (keys[i] == world.me) continue;
            EXPECT_EQ(keys[i], ranked[other++]) << "row " << i;
        }
        // The same rows are also kept on the facade, along with the end of the period as an ISO
        // string.
        EXPECT_EQ(world.nakama->weeklyLeaderboardUserDataDictionary.Count(), c.rows);
        EXPECT_EQ(world.nakama->WeeklyExpireTimeString,
                  DateTime::FromTimePoint(world.boards.PeriodEnd(kWeekly)).ToIsoString());
    }
}

// In these cases the call finishes with an empty result instead of throwing, so a caller has to
// test the result before using it.
TEST_F(LeaderboardData, RepliesWithoutABoardGiveNoneAndAnEmptyExpiry) {
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* logged;
    };
    const Case cases[] = {
        {"no top records, an owner record",
         [&] { Answer(json{{"owner_records", json::array({Record(world.me, 3)})}}); }, nullptr},
        {"an owner record without a rank",
         [&] { Answer(json{{"records", json::array({Record("lb-x", 1)})}, {"owner_records", json::array({Record(world.me, {})})}}); },
         nullptr},
        {"the listing fails", [&] { world.server.OnHttp("GET", "/v2/leaderboard/{leaderboard_id}", [](const TestHttpRequest&) {
             return TestHttpReply::Error(5, "Leaderboard not found.");
         }); },
         "GetLeaderboard : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An expiry left from an earlier read must not survive a reply without a board, so one is
        // planted here to be cleared.
        world.nakama->WeeklyExpireTimeString = "2026-01-01T00:00:00Z";
        c.serve();
        // Clearing the console ties the logged line to this case's read.
        world.console.Clear();
        EXPECT_FALSE(world.Await(world.nakama->ProcessWeeklyLeaderboard()));
        EXPECT_EQ(world.nakama->WeeklyExpireTimeString, "");
        if (c.logged) {
            EXPECT_TRUE(world.console.Contains(c.logged));
        }
    }
}

TEST_F(LeaderboardData, ARecordsLookTakesItsDefaultsAndTheScoreAsSent) {
    // A look field that is missing and one that is null both fall back to the default, while a
    // frame that was sent is kept. The reply has no owner records at all, and the board is still
    // given; an owner record without a rank, by contrast, gives none.
    Answer(json{{"records", json::array({Record("lb-a", 1, R"({"frame":"cosmetic_frame_gold"})"),
                                         Record("lb-b", 2, R"({"display_name":null,"avatar":null})")})}});
    auto rows = world.Await(world.nakama->ProcessWeeklyLeaderboard());
    ASSERT_TRUE(rows);
    const auto& a = *rows->Find("lb-a");
    EXPECT_EQ(a, LeaderboardUserData("lb-a", "کاربر Zelmora", "cosmetic_frame_default", "cosmetic_frame_gold", "1", 1,
                                     "700", 2));
    const auto& b = *rows->Find("lb-b");
    EXPECT_EQ(b.DisplayName, "کاربر Zelmora");
    EXPECT_EQ(b.AvatarName, "cosmetic_frame_default");
    EXPECT_EQ(b.Frame, "cosmetic_frame_default");
    EXPECT_EQ(world.nakama->WeeklyExpireTimeString, "2027-01-02T00:00:00Z");
}

// Unlike a failed listing, a record that cannot be read makes the awaited task throw. Metadata has
// to be JSON and an object: "[1]" parses but is still refused.
TEST_F(LeaderboardData, AnUnreadableRecordEndsTheRead) {
    for (const char* metadata : {"not json", "[1]"}) {
        SCOPED_TRACE(metadata);
        Answer(json{{"records", json::array({Record("lb-a", 1, metadata)})}});
        EXPECT_THROW(world.Await(world.nakama->ProcessWeeklyLeaderboard()), std::exception);
    }
    // A rank of 3000000000 is above 2147483647, the largest signed 32-bit value, and is refused
    // instead of being wrapped.
    Answer(json{{"records", json::array({Record("lb-a", 3000000000LL)})}});
    EXPECT_THROW(world.Await(world.nakama->ProcessWeeklyLeaderboard()), std::exception);
}

TEST_F(LeaderboardData, ThePrizeOfARankComesFromItsBoardsTableCoinsFirst) {
    const json table = json::parse(R"({
        "total_earned_coins_weekly": {"leaderboard_id": "total_earned_coins_weekly",
            "first_rank": {"coins": 500, "gems": 20}, "second_rank": {"gems": 10}, "third_rank": {}},
        "total_earned_coins_monthly": {"leaderboard_id": "total_earned_coins_monthly", "first_rank": {"coins": 7}}
    })");
    world.nakama->leaderboardRewardDataDictionary = NakamaManager::ReadLeaderboardRewardTable(table);
    using T = LeaderboardTypeEnum;
    struct Case {
        const char* name;
        T type;
        int32_t rank;
        std::optional<VirtualCurrency> prize;
    };
    // A rank has a prize when its board is in the table and its entry names coins or gems; coins
    // win when both are there. Everything else, ranks outside 1 to 3 and an unknown enum value
    // included, gives nullopt and no error.
    const Case cases[] = {
        {"coins and gems give the coins", T::Weekly, 1, VirtualCurrency(CurrencyType::Coin, 500)},
        {"gems alone", T::Weekly, 2, VirtualCurrency(CurrencyType::Gem, 10)},
        {"a prize of neither", T::Weekly, 3, std::nullopt},
        {"rank 4", T::Weekly, 4, std::nullopt},
        {"rank 0", T::Weekly, 0, std::nullopt},
        {"a missing prize", T::Monthly, 2, std::nullopt},
        {"a table without the board", T::Seasonal, 1, std::nullopt},
        {"no such type", static_cast<T>(7), 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(world.nakama->GetLeaderboardRewardDataByRank(c.type, c.rank), c.prize);
    }
    world.nakama->leaderboardRewardDataDictionary.clear();
    EXPECT_EQ(world.nakama->GetLeaderboardRewardDataByRank(T::Weekly, 1), std::nullopt);

    // The three bad tables break one level deeper each time: the board, the prize, then the
    // amount. A wrong type is an error, whereas a missing prize is simply no prize.
    for (const char* bad : {R"({"b": 3})", R"({"b": {"first_rank": 5}})", R"({"b": {"second_rank": {"gems": "many"}}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)NakamaManager::ReadLeaderboardRewardTable(json::parse(bad)), ServerJsonError);
    }
}

TEST_F(LeaderboardData, ThePrizeTableIsAskedOfTheServerAndReplacedWhole) {
    // The planted entry shows that the reply replaces the table; merging would leave "old" beside
    // the three boards.
    world.nakama->leaderboardRewardDataDictionary["old"] = {};
    world.Await(world.nakama->GetLeaderboardRewardData());
    const auto& table = world.nakama->leaderboardRewardDataDictionary;
    EXPECT_EQ(table.size(), 3u);
    EXPECT_FALSE(table.count("old"));
    EXPECT_EQ(world.nakama->GetLeaderboardRewardDataByRank(LeaderboardTypeEnum::Weekly, 3),
              VirtualCurrency(CurrencyType::Gem, 10));
    EXPECT_TRUE(world.console.Contains("GetLeaderboardRewardData : {"));

    // An array is not a prize table, so the read throws. The table loaded before stays whole, and
    // lookups keep working after a failed refresh.
    world.server.OnRpc("leaderboard_reward_data_list_items", [](const TestRpcCall&) { return TestRpcReply::Ok("[1,2]"); });
    EXPECT_THROW(world.Await(world.nakama->GetLeaderboardRewardData()), std::exception);
    EXPECT_EQ(world.nakama->leaderboardRewardDataDictionary.size(), 3u);
}

}  // namespace
