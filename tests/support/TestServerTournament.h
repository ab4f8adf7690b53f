#pragma once
// The cash-reward tournament on the test server. The quest definitions come from a fixture; a
// player who joins before the tournament's end (also before its start, when the state shows an
// upcoming tournament) is dealt the first quests of it at stage 1; after the end only a player
// who took part is answered, with the final state. Finished matches (RecordMatch) and purchases
// (RecordPurchase) move the progress of the quests they count for. A claimed quest pays its CRC
// (amount × stage × multiplier) and keys and is replaced in place by the next definition the
// player does not hold; a claim of a quest not finished or not held is refused with 409. A chest
// claim needs the chest being earned and its keys: it pays the chest's CRC of the stage, takes
// the keys and moves on to the next chest, and after the last chest to the next stage while the
// chests pay for one (at the last stage every chest stays opened). The tournament's board ranks
// the players by CRC, each record with the player's look as metadata; the chest configuration
// carries the prizes of ranks 1 to 10 and the banner address. The phone-number request list and
// the phone registration (answered by "code" alone) are kept per player.
//
// Time: the tournament keeps a clock of its own (Unix seconds) that tests set; FollowRealClock
// lets it run with the real one. Threads: procedures run on the server thread; the other
// methods may be called from any thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tournament/CashRewardQuestType.h"

class TestServer;

// One finished match as a player's quests count it.
struct TestTournamentMatch {
    int32_t players = 2;  // seats of the arena
    bool team = false;    // the two-against-two arena
    bool won = false;
    int32_t friends = 0;      // the player's friends among the other players
    int32_t clanMembers = 0;  // members of the player's group among them
    int32_t xp = 0;
    int32_t coins = 0;
    int32_t hints = 0;
    int32_t folds = 0;
    int32_t boxes = 0;  // boxes the player captured
};

struct TestTournamentQuest {
    int32_t id = 0;  // the definition's quest_id
    int32_t goal = 0;
    int32_t progress = 0;
    int32_t startProgress = 0;
    bool isStreak = false;
    CashRewardQuestType type = CashRewardQuestType::PlayMatches;
    [[nodiscard]] bool Completed() const { return progress >= goal; }
};

struct TestTournamentPlayer {
    bool joined = false;
    int32_t crc = 0;
    int32_t stage = 1;
    int32_t keys = 0;
    int32_t claimedChests = 0;
    std::vector<TestTournamentQuest> quests;
    std::optional<std::string> phoneNumber;  // registered
};

struct TestServerTournamentOptions {
    // The reply of "cash_reward_quests_get" ({"quests": [...]}) and of
    // "cash_reward_chest_config_get"; empty: DefaultQuestsJson(), DefaultChestConfigJson().
    nlohmann::ordered_json quests;
    nlohmann::ordered_json chestConfig;
    int32_t questsDealt = 4;
    int64_t start = 1798632000;          // Unix seconds
    int64_t end = 1798632000 + 7 * 86400;
    int64_t now = 1798632000 + 3600;     // the clock's first reading
};

class TestServerTournament {
public:
    using Options = TestServerTournamentOptions;
    static inline const std::string kTournamentId = "cash_reward_tournament";

    TestServerTournament(TestServer& server, Options options = {});
    ~TestServerTournament();
    TestServerTournament(const TestServerTournament&) = delete;
    TestServerTournament& operator=(const TestServerTournament&) = delete;

    // Eight quests of every difficulty (wins, matches, friends, XP, coins, hints, folds, a
    // purchase, a streak), their goals by stage.
    [[nodiscard]] static nlohmann::ordered_json DefaultQuestsJson();
    // Five chests of 3, 5, 8, 12 and 20 keys, the prizes of ranks 1 to 10 and no banner.
    [[nodiscard]] static nlohmann::ordered_json DefaultChestConfigJson();

    // The eight "cash_reward_*" procedures.
    void InstallRpcs();

    [[nodiscard]] int64_t Now() const;
    void SetNow(int64_t unixSeconds);
    void FollowRealClock();
    void SetDates(int64_t start, int64_t end);
    // The quests' refresh time every player's state carries (ISO 8601 text); none: the start of
    // the day on the tournament's clock, UTC.
    void SetQuestRefreshTime(std::optional<std::string> iso);
    void SetChestConfig(nlohmann::ordered_json config);

    void RecordMatch(const std::string& userId, const TestTournamentMatch& match);
    void RecordPurchase(const std::string& userId, CashRewardQuestType kind);
    [[nodiscard]] TestTournamentPlayer PlayerOf(const std::string& userId) const;
    void SetPlayer(const std::string& userId, TestTournamentPlayer player);
    // The player's state as the replies carry it.
    [[nodiscard]] nlohmann::ordered_json StateJson(const std::string& userId) const;
    // A player of the board with this CRC (a new account when the id is empty); its user id.
    std::string AddBoardPlayer(const std::string& userId, const std::string& displayName, int32_t crc);
    void AskPhoneNumberOf(const std::string& userId);

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
