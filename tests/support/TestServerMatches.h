#pragma once
// The game server's online matches on the test server: a matchmaker that groups compatible
// tickets and creates an authoritative match for each group, and the match handler of every
// match (TestServerMatchGame) wired to the socket. Usable in-process by tests and by the
// standalone local server.
//
// Time: with `realTime` the matches keep their own clock and tick ten times a second; without
// it they stand still until SetTime moves them (tests pass their loop's virtual time every
// frame, so a turn's 15 seconds pass in frames, not in seconds).
//
// Threads: every match runs on the server's thread, like the server's other behaviour; the
// public methods may be called from any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "match/ArenaItem.h"
#include "tests/support/TestServerMatchGame.h"

class TestServer;
class TestServerRealtime;

struct TestServerMatchesOptions {
    // The arenas the matchmaker and the matches know; empty: "2_8_0", "4_8_0" and "4_8_2".
    std::vector<ArenaItem> arenas;
    bool realTime = false;
    bool matchmaker = true;  // group tickets on every tick
    TestMatchSettings defaults;  // turn length, hearts, prices; the arena is filled per match
    std::string mmrConfigJson = R"({"arenas":{}})";  // no arena rated
    // A ticket that has waited this long for others is matched with the waiting tickets that fit
    // it and bots on the seats left (below 0: never), so one player alone, or two players in an
    // arena of four, can play on the local server.
    double botFillSeconds = -1;
    // The level table: (level, experience it takes), lowest first. A finished match adds its
    // experience to the player's profile and raises the level by it; empty: the level stays.
    std::vector<std::pair<int32_t, int64_t>> levels;
};

// What a test may read of a match.
struct TestMatchView {
    std::string matchId;
    TestServerMatchGame::Phase phase = TestServerMatchGame::Phase::WaitingForPlayers;
    std::vector<TestServerMatchGame::Seat> seats;
    PlayerID turn = PlayerID::Player_Unspecified;
    int32_t linesDrawn = 0;
    int32_t capturedBoxes = 0;
};

class TestServerMatches {
public:
    using Options = TestServerMatchesOptions;

    TestServerMatches(TestServer& server, TestServerRealtime& realtime, Options options = {});
    ~TestServerMatches();
    TestServerMatches(const TestServerMatches&) = delete;
    TestServerMatches& operator=(const TestServerMatches&) = delete;

    // The three arenas the client knows by name, with their fees and rewards.
    [[nodiscard]] static std::vector<ArenaItem> DefaultArenas();
    // {"arenas": {...}}: the reply of the arena list call.
    [[nodiscard]] std::string ArenaListJson() const;

    // (level, experience) pairs from the reply of the level table's procedure
    // ({"levels": [{"level": 2, "xp": 100}, ...]}); entries that are not both numbers are left out.
    [[nodiscard]] static std::vector<std::pair<int32_t, int64_t>> LevelTable(const std::string& replyJson);

    // Serves the procedures of online play: "arena_data_config_get" (the arenas above),
    // "mmr_config_get" (options.mmrConfigJson) and "mmr_get_win_rate" (the user's results in the
    // arena, 1 for each match won here, oldest first).
    void InstallRpcs();

    // Moves the matches' clock (not with realTime). Takes effect on the server thread.
    void SetTime(double seconds);
    // Creates a match of the arena for exactly these users, in seat order (a full party's
    // match); gives its id, or "" for an unknown arena or a wrong number of players.
    std::string CreateMatch(const std::string& arenaName, const std::vector<std::string>& userIds);
    // The same with `bots` more seats that the server plays itself (after the players).
    std::string CreateMatchWithBots(const std::string& arenaName, const std::vector<std::string>& userIds,
                                    int32_t bots);
    // Groups the open tickets now instead of at the next tick.
    void RunMatchmaker();

    [[nodiscard]] std::vector<TestMatchView> Matches() const;
    [[nodiscard]] std::optional<TestMatchView> Match(const std::string& matchId) const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
