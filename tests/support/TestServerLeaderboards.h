#pragma once
// The game server's three coin leaderboards on the test server: "total_earned_coins_weekly",
// "_monthly" and "_seasonal", each holding the coins its players earned in the current week,
// month or season (three months), ranked best first. Every record carries the player's look as
// its metadata ("display_name", "avatar", "frame") and the end of its period as its expiry time;
// the server's listing route answers them with the owner records and ranks.
//
// Time: the boards keep a clock of their own (the real one with `realTime`); a test moves it with
// SetTime, and a board whose period has ended by then starts its next period empty. Coins that
// players earn in matches reach the boards through CoinsEarnedHook.
//
// Threads: every method may be called from any thread; the boards live in the server's world.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/nakama/NakamaRealtimeTypes.h"

class TestServer;

// A fixture player: an account of the world with coins on each board.
struct TestLeaderboardPlayer {
    std::string userId;  // made up when empty
    std::string displayName;
    std::string avatar = "cosmetic_avatar_default";
    std::string frame = "cosmetic_frame_default";
    int64_t weeklyCoins = 0;  // 0: no record on that board
    int64_t monthlyCoins = 0;
    int64_t seasonalCoins = 0;
};

struct TestServerLeaderboardsOptions {
    bool realTime = false;
    // Without realTime: the clock's first reading (a Wednesday at noon, UTC, by default).
    NakamaTimePoint start = NakamaTimePoint{std::chrono::seconds{1798632000}};
    std::vector<TestLeaderboardPlayer> players;  // empty: none
    // The reply of "leaderboard_reward_data_list_items"; empty: DefaultRewardTableJson().
    std::string rewardTableJson;
};

class TestServerLeaderboards {
public:
    using Options = TestServerLeaderboardsOptions;
    static inline const std::string kWeekly = "total_earned_coins_weekly";
    static inline const std::string kMonthly = "total_earned_coins_monthly";
    static inline const std::string kSeasonal = "total_earned_coins_seasonal";

    // Adds the boards and the fixture players' accounts and records.
    TestServerLeaderboards(TestServer& server, Options options = {});
    ~TestServerLeaderboards();
    TestServerLeaderboards(const TestServerLeaderboards&) = delete;
    TestServerLeaderboards& operator=(const TestServerLeaderboards&) = delete;

    // Twelve players with Persian names, looks from the build and coins on every board.
    [[nodiscard]] static std::vector<TestLeaderboardPlayer> FixturePlayers();
    // Coins and gems for ranks 1 to 3 of each board.
    [[nodiscard]] static std::string DefaultRewardTableJson();

    // Serves "leaderboard_reward_data_list_items" with the table, and "time_unix" with the
    // boards' clock.
    void InstallRpcs();
    // Wraps the server's listing of a board so that a period that has ended is reset first.
    void InstallRoutes();

    // Adds the player's record on each board (the look from their account) or adds to it.
    void AddCoins(const std::string& userId, int64_t coins);
    // The same for one board only; gives false for another id.
    bool AddCoins(const std::string& boardId, const std::string& userId, int64_t coins);
    // What the match server calls with the coins a player earned.
    [[nodiscard]] std::function<void(const std::string& userId, int32_t coins)> CoinsEarnedHook();

    [[nodiscard]] NakamaTimePoint Now() const;
    // Moves the clock (not with realTime); periods that end by then are reset.
    void SetTime(NakamaTimePoint now);
    // The end of the board's current period.
    [[nodiscard]] NakamaTimePoint PeriodEnd(const std::string& boardId) const;
    // Resets every board whose period has ended by Now().
    void Roll();

    // The end of the period that holds `now` for a board id (the next Saturday, the next first of
    // a month, the next first of January, April, July or October, all at midnight UTC).
    [[nodiscard]] static NakamaTimePoint PeriodEndAfter(const std::string& boardId, NakamaTimePoint now);

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
