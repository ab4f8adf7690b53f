/*
 * Runs a cash reward tournament in memory and serves it through the test server's procedures.
 * Recorded matches and purchases move the quests of joined players; claiming a completed quest
 * yields CRC and keys, and keys open chests that pay more CRC and lead to the next stage. One
 * mutex guards the players, options and clock, and helpers that read them expect the caller to
 * hold it. After a claim the mutex is released before the player's new CRC is written to the
 * leaderboard in the world. InstallRpcs must run before the procedures answer, and a phone number
 * is taken only after AskPhoneNumberOf.
 */
#include "tests/support/TestServerTournament.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

#include "server/DateTime.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::ordered_json;
using Type = CashRewardQuestType;

constexpr int64_t kDaySeconds = 86400;

int64_t RealNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The payload's whole-number member `key`; none when the payload or the member is not one.
std::optional<int32_t> IntMember(const std::string& payload, const char* key) {
    const Json parsed = Json::parse(payload, nullptr, false);
    // Text such as "2" and a fraction-typed 2.0 both give none, since the JSON library does not
    // count them as integers.
    if (!parsed.is_object() || !parsed.contains(key) || !parsed[key].is_number_integer()) return std::nullopt;
    return parsed[key].get<int32_t>();
}

// A refusal is still an Ok reply at RPC level. The codes used here are 400 for an unusable
// payload, 403 for joining after the end, 404 for a player who has not joined and 409 for a claim
// that can't be met now.
TestRpcReply Refused(int32_t code) { return TestRpcReply::Ok(Json{{"status", false}, {"code", code}}.dump()); }

// How much a match moves a quest of `type`.
int32_t MatchCount(Type type, const TestTournamentMatch& m) {
    // Team matches are kept out of the two-player and four-player counts. A won team match of four
    // with one friend adds 1 to PlayMatches, WinMatches, PlayMatchesWithOneFriend and the three
    // matching 2v2 types, but 0 to PlayFourPlayerMatches.
    const bool two = m.players == 2 && !m.team;
    switch (type) {
        case Type::PlayMatches: return 1;
        case Type::PlayFourPlayerMatches: return m.players == 4 && !m.team ? 1 : 0;
        case Type::PlayTwoPlayerMatches: return two ? 1 : 0;
        case Type::WinMatches: return m.won ? 1 : 0;
        case Type::PlayMatchesWithOneFriend: return m.friends >= 1 ? 1 : 0;
        case Type::PlayMatchesWithTwoFriends: return m.friends >= 2 ? 1 : 0;
        case Type::PlayMatchesWithThreeFriends: return m.friends >= 3 ? 1 : 0;
        case Type::PlayWithClanMembers: return m.clanMembers >= 1 ? 1 : 0;
        // From here some types return an amount instead of 0 or 1; Count treats a negative one as
        // 0.
        case Type::EarnXp: return m.xp;
        case Type::CollectCoins: return m.coins;
        case Type::UseHint: return m.hints;
        case Type::UseFold: return m.folds;
        case Type::Play2v2Matches: return m.team ? 1 : 0;
        case Type::Win2v2Matches: return m.team && m.won ? 1 : 0;
        case Type::Play2v2MatchesWithOneFriend: return m.team && m.friends >= 1 ? 1 : 0;
        case Type::Play2v2MatchesWithClanMembers: return m.team && m.clanMembers >= 1 ? 1 : 0;
        case Type::CaptureBoxInTwoPlayerMatches: return two ? m.boxes : 0;
        case Type::CaptureBoxIn2v2Matches: return m.team ? m.boxes : 0;
        // Types that no match moves, such as BuyAvatar, end here and advance through
        // RecordPurchase.
        default: return 0;
    }
}

// goals holds one goal per stage, picked by Deal. The group id is the quest id without its last
// digit, so 101 to 109 all fall into group 10.
Json Definition(int32_t id, Type type, std::vector<int32_t> goals, int32_t crc, int32_t multiplier, int32_t keys,
                CashRewardQuestLabel label, bool streak = false) {
    return Json{{"quest_id", id},          {"quest_group_id", id / 10},
                {"goal", goals},           {"is_streak", streak},
                {"type", static_cast<int32_t>(type)}, {"crc_amount", crc},
                {"crc_multiplier", multiplier},       {"key_amount", keys},
                {"label", static_cast<int32_t>(label)}};
}

}  // namespace

struct TestServerTournament::Impl {
    Impl(TestServer& s, Options o) : server(s), options(std::move(o)) {
        // Null stands for "use the defaults"; this happens only at construction, so a config set
        // later is taken as it is.
        if (options.quests.is_null()) options.quests = DefaultQuestsJson();
        if (options.chestConfig.is_null()) options.chestConfig = DefaultChestConfigJson();
        // The clock starts frozen at the given time and stands still until SetNow or
        // FollowRealClock.
        frozen = options.now;
    }

    // Held by reference, and the installed handlers keep this state alive, so the server must
    // outlive both.
    TestServer& server;
    Options options;
    mutable std::mutex mutex;
    bool followRealClock = false;
    int64_t frozen = 0;
    // When set, it is reported as it stands in place of the computed start of the day.
    std::optional<std::string> refreshTime;
    std::map<std::string, TestTournamentPlayer> players;
    // Only the presence of a user's entry decides whether register_phone_number accepts a number.
    std::map<std::string, bool> phoneRequests;

    // Under the lock.
    [[nodiscard]] int64_t Current() const { return followRealClock ? RealNow() : frozen; }
    // at throws when the member is missing, so the options need a "quests" list, and likewise
    // "quest_chests" for Chests.
    [[nodiscard]] const Json& Definitions() const { return options.quests.at("quests"); }
    // The pointer leads into options.quests, so it is for use under the lock only.
    [[nodiscard]] const Json* DefinitionOf(int32_t id) const {
        for (const auto& d : Definitions()) {
            if (d.value("quest_id", 0) == id) return &d;
        }
        return nullptr;
    }
    [[nodiscard]] const Json& Chests() const { return options.chestConfig.at("quest_chests"); }

    TestTournamentQuest Deal(const Json& d, int32_t stage) const {
        TestTournamentQuest quest;
        quest.id = d.value("quest_id", 0);
        const auto& goals = d.at("goal");
        // Stages count from 1 and the last goal serves all later stages: goals {2, 3, 4} give 2 at
        // stage 1, 4 at stage 3 and still 4 at stage 5. The max keeps a stage of 0 from wrapping
        // to a huge index. The goal list must not be empty, or at throws.
        const size_t at = std::min<size_t>(static_cast<size_t>(std::max(stage - 1, 0)), goals.size() - 1);
        quest.goal = goals.at(at).get<int32_t>();
        quest.isStreak = d.value("is_streak", false);
        quest.type = static_cast<Type>(d.value("type", 0));
        return quest;
    }

    // The next definition after `after` in the fixture's order that the player does not hold.
    std::optional<TestTournamentQuest> NextQuest(const TestTournamentPlayer& player, int32_t after) const {
        const auto& list = Definitions();
        size_t start = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            // An id not in the list leaves start at 0, so the search begins with the first
            // definition.
            if (list[i].value("quest_id", 0) == after) start = i + 1;
        }
        for (size_t k = 0; k < list.size(); ++k) {
            // The modulo wraps the search: after the ninth of nine definitions start is 9 and the
            // first one is tried next. If 101, 102 and 103 are held and 101 is claimed, 102 and
            // 103 are skipped and 104 is dealt.
            const auto& d = list[(start + k) % list.size()];
            const int32_t id = d.value("quest_id", 0);
            const bool held = std::any_of(player.quests.begin(), player.quests.end(), [id](const auto& q) { return q.id == id; });
            if (!held && id != after) return Deal(d, player.stage);
        }
        // Every definition is held or was just claimed, so there is nothing left to deal.
        return std::nullopt;
    }

    [[nodiscard]] std::string RefreshIso() const {
        if (refreshTime) return *refreshTime;
        // Integer division drops the time of day: 90000 seconds becomes 86400, the start of that
        // UTC day.
        return DateTime::FromUnixSeconds(Current() / kDaySeconds * kDaySeconds).ToIsoString();
    }

    // Under the lock.
    [[nodiscard]] Json State(const TestTournamentPlayer& p) const {
        // Progress is capped at the goal in the reply, because a player put in by SetPlayer may
        // hold more.
        Json quests = Json::array();
        for (const auto& q : p.quests) {
            quests.push_back(Json{{"goal", q.goal},
                                  {"progress", std::min(q.progress, q.goal)},
                                  {"is_completed", q.Completed()},
                                  {"start_progress", q.startProgress},
                                  {"is_streak", q.isStreak},
                                  {"quest_type", static_cast<int32_t>(q.type)},
                                  {"id", q.id}});
        }
        // is_active tells whether the player has joined; it does not depend on the dates or the
        // clock.
        return Json{{"is_active", p.joined},
                    {"crc", p.crc},
                    {"stage", p.stage},
                    {"keys", p.keys},
                    {"tournament_end_date", options.end},
                    {"tournament_start_date", options.start},
                    {"quest_refresh_time", RefreshIso()},
                    {"claimed_chests", p.claimedChests},
                    {"quests", std::move(quests)}};
    }

    // Reads the player through State, so the caller must hold the lock. Here "message" carries the
    // whole state as an object, not a text.
    TestRpcReply Accepted(const TestTournamentPlayer& p) const {
        return TestRpcReply::Ok(Json{{"status", true}, {"message", State(p)}}.dump());
    }

    // The player's board record follows their CRC; the look comes from their account.
    void WriteRecord(const std::string& userId, int32_t crc) {
        // Callers release the mutex first, so it is not held while the world is entered.
        const auto account = server.World().Account(userId);
        Json look = Json::object();
        if (account) {
            Json metadata = Json::parse(account->metadata, nullptr, false);
            look["display_name"] = account->displayName;
            // Metadata that does not parse to an object is passed over, leaving just the display
            // name in the look.
            if (metadata.is_object()) {
                if (metadata.contains("avatar")) look["avatar"] = metadata["avatar"];
                if (metadata.contains("frame")) look["frame"] = metadata["frame"];
            }
        }
        server.World().With([&](TestServerWorld::Data& data) {
            for (auto& record : data.leaderboardRecords) {
                if (record.leaderboardId == kTournamentId && record.ownerId == userId) {
                    // crc is the player's total, so it replaces the score instead of adding to it;
                    // numScore counts these rewrites.
                    record.score = crc;
                    record.metadata = look.dump();
                    ++record.numScore;
                    return;
                }
            }
            TestLeaderboardRecord record;
            record.leaderboardId = kTournamentId;
            record.ownerId = userId;
            // Without an account the user id stands in as the username.
            record.username = account ? account->username : userId;
            record.score = crc;
            record.metadata = look.dump();
            data.leaderboardRecords.push_back(std::move(record));
        });
    }

    // Each procedure keeps the state it reads alive: the server's thread may still run one while
    // the tournament's owner goes, so the state lasts as long as the server holds the procedure.
    void Install(const std::shared_ptr<Impl>& keep) {
        server.OnRpc("cash_reward_quests_get", [this, keep](const TestRpcCall&) {
            std::lock_guard lock(mutex);
            return TestRpcReply::Ok(options.quests.dump());
        });
        server.OnRpc("cash_reward_chest_config_get", [this, keep](const TestRpcCall&) {
            std::lock_guard lock(mutex);
            return TestRpcReply::Ok(options.chestConfig.dump());
        });
        server.OnRpc("cash_reward_phone_number_requests_get", [this, keep](const TestRpcCall&) {
            std::lock_guard lock(mutex);
            Json list = Json::object();
            for (const auto& [userId, asked] : phoneRequests) list[userId] = asked;
            return TestRpcReply::Ok(list.dump());
        });
        server.OnRpc("cash_reward_join_tournament", [this, keep](const TestRpcCall& call) {
            std::lock_guard lock(mutex);
            const int64_t now = Current();
            // After the end only a player who took part hears the final state.
            auto known = players.find(call.userId);
            // The end second itself already counts as ended. The test uses find, so a refused
            // caller leaves no entry behind.
            if (now >= options.end && (known == players.end() || !known->second.joined)) return Refused(403);
            auto& p = players[call.userId];
            // Joining again deals nothing and resets nothing; it just returns the present state.
            if (!p.joined) {
                p.joined = true;
                const auto& list = Definitions();
                // Deals the first questsDealt definitions in list order, or all of them when the
                // list is shorter.
                for (size_t i = 0; i < list.size() && static_cast<int32_t>(i) < options.questsDealt; ++i) {
                    p.quests.push_back(Deal(list[i], p.stage));
                }
            }
            return Accepted(p);
        });
        server.OnRpc("cash_reward_get_player_tournament_quests", [this, keep](const TestRpcCall& call) {
            std::lock_guard lock(mutex);
            auto found = players.find(call.userId);
            if (found == players.end() || !found->second.joined) return Refused(404);
            return Accepted(found->second);
        });
        server.OnRpc("cash_reward_claim_tournament_quest", [this, keep](const TestRpcCall& call) {
            const auto asked = IntMember(call.payload, "quest_id");
            if (!asked) return Refused(400);
            const int32_t id = *asked;
            int32_t crc = 0;
            TestRpcReply reply;
            {
                // The lock covers this block only. The CRC and the reply are taken inside it,
                // since another call may change the player once it is released.
                std::lock_guard lock(mutex);
                auto found = players.find(call.userId);
                if (found == players.end() || !found->second.joined) return Refused(404);
                auto& p = found->second;
                auto quest = std::find_if(p.quests.begin(), p.quests.end(), [id](const auto& q) { return q.id == id; });
                const Json* definition = DefinitionOf(id);
                // Answers 409 for a quest the player does not hold, one without a definition and
                // one not yet completed.
                if (quest == p.quests.end() || !definition || !quest->Completed()) return Refused(409);
                // Amount times stage times multiplier: quest 101 at stage 2 pays 5 * 2 * 2 = 20. A
                // member missing from the definition counts as 0.
                p.crc += definition->value("crc_amount", 0) * p.stage * definition->value("crc_multiplier", 0);
                p.keys += definition->value("key_amount", 0);
                // Searched while the claimed quest is still in the list. The new quest then takes
                // its slot, so the order of the others stays and a second claim of the same id
                // gets 409.
                auto next = NextQuest(p, id);
                if (next) {
                    *quest = *next;
                } else {
                    // With no definition left to deal, the player goes on with one quest fewer.
                    p.quests.erase(quest);
                }
                crc = p.crc;
                reply = Accepted(p);
            }
            WriteRecord(call.userId, crc);
            return reply;
        });
        server.OnRpc("cash_reward_claim_tournament_chest", [this, keep](const TestRpcCall& call) {
            const auto asked = IntMember(call.payload, "claimed_chest_number");
            if (!asked) return Refused(400);
            const int32_t number = *asked;
            int32_t crc = 0;
            TestRpcReply reply;
            {
                std::lock_guard lock(mutex);
                auto found = players.find(call.userId);
                if (found == players.end() || !found->second.joined) return Refused(404);
                auto& p = found->second;
                const auto& chests = Chests();
                // Numbers count from 0 and must equal the chests already claimed, so chests open
                // in order and a repeated claim is refused. With all five open at the last stage,
                // number 5 is past the end and is refused too.
                if (number != p.claimedChests || number < 0 || static_cast<size_t>(number) >= chests.size()) return Refused(409);
                const auto& chest = chests[static_cast<size_t>(number)];
                const int32_t needed = chest.value("key", 0);
                if (p.keys < needed) return Refused(409);
                const auto& pays = chest.at("crc");
                // The same stage rule as in Deal: the first default chest pays {20, 30, 40}, so 30
                // at stage 2 and 40 from stage 3 on.
                const size_t slot = std::min<size_t>(static_cast<size_t>(std::max(p.stage - 1, 0)), pays.size() - 1);
                p.crc += pays.at(slot).get<int32_t>();
                // Opening a chest spends its keys: with 5 keys and a price of 3, 2 remain.
                p.keys -= needed;
                ++p.claimedChests;
                // After the last chest the next stage begins while the chests pay for one; at the
                // last stage every chest stays opened.
                if (static_cast<size_t>(p.claimedChests) >= chests.size() && static_cast<size_t>(p.stage) < pays.size()) {
                    // With five chests and three pays, the fifth chest at stage 1 leads to stage 2
                    // with none claimed; at stage 3 the count stays at 5. Quests already held keep
                    // their old goals, but their claims now multiply by the new stage.
                    p.claimedChests = 0;
                    ++p.stage;
                }
                crc = p.crc;
                reply = Accepted(p);
            }
            WriteRecord(call.userId, crc);
            return reply;
        });
        server.OnRpc("cash_reward_register_phone_number", [this, keep](const TestRpcCall& call) {
            const Json payload = Json::parse(call.payload, nullptr, false);
            if (!payload.is_object() || !payload.contains("phone_number") || !payload["phone_number"].is_string()) {
                return TestRpcReply::Ok(Json{{"code", 400}}.dump());
            }
            std::lock_guard lock(mutex);
            // These replies carry only a code and no status. The request is not used up, so a
            // later call may replace the number.
            if (!phoneRequests.count(call.userId)) return TestRpcReply::Ok(Json{{"code", 403}}.dump());
            // May create the player's entry without a join.
            players[call.userId].phoneNumber = payload["phone_number"].get<std::string>();
            return TestRpcReply::Ok(Json{{"code", 200}}.dump());
        });
    }

    // Moves all quests of a joined player and ignores anyone else. amount runs under the lock, so
    // it must not call back into the tournament, whose mutex can't be locked twice by one thread.
    void Count(const std::string& userId, const std::function<int32_t(Type)>& amount) {
        std::lock_guard lock(mutex);
        auto found = players.find(userId);
        if (found == players.end() || !found->second.joined) return;
        for (auto& quest : found->second.quests) {
            // Progress never falls and stops at the goal: 80 of 100 plus 50 gives 100.
            quest.progress = std::min(quest.goal, quest.progress + std::max(amount(quest.type), 0));
        }
    }
};

TestServerTournament::TestServerTournament(TestServer& server, Options options)
    : impl(std::make_shared<Impl>(server, std::move(options))) {
    // The options have been moved into impl, so the dates are read from there and not from the
    // parameter.
    TestTournament tournament;
    tournament.id = kTournamentId;
    tournament.title = "cash reward";
    tournament.sortOrder = 1;
    tournament.startTime = NakamaTimePoint{std::chrono::seconds{impl->options.start}};
    tournament.endTime = NakamaTimePoint{std::chrono::seconds{impl->options.end}};
    server.World().AddTournament(std::move(tournament));
    server.World().AddLeaderboard(kTournamentId);
}

TestServerTournament::~TestServerTournament() = default;

// Each definition has three goals, one per stage, matching the three pays of the default chests.
// The object is served whole by cash_reward_quests_get, hence the status beside the list.
Json TestServerTournament::DefaultQuestsJson() {
    using L = CashRewardQuestLabel;
    Json quests = Json::array();
    quests.push_back(Definition(101, Type::WinMatches, {2, 3, 4}, 5, 2, 1, L::Easy));
    quests.push_back(Definition(102, Type::PlayMatches, {3, 4, 5}, 4, 1, 1, L::Medium));
    quests.push_back(Definition(103, Type::PlayMatchesWithOneFriend, {1, 2, 3}, 10, 2, 2, L::Rare));
    quests.push_back(Definition(104, Type::EarnXp, {100, 200, 300}, 6, 2, 1, L::Hard));
    quests.push_back(Definition(105, Type::CollectCoins, {500, 800, 1200}, 8, 2, 2, L::Epic));
    quests.push_back(Definition(106, Type::UseHint, {2, 3, 4}, 3, 1, 1, L::Easy));
    quests.push_back(Definition(107, Type::UseFold, {1, 2, 3}, 3, 1, 1, L::Medium));
    quests.push_back(Definition(108, Type::BuyAvatar, {1, 1, 2}, 12, 2, 3, L::Epic));
    quests.push_back(Definition(109, Type::PlayTwoPlayerMatches, {3, 4, 5}, 4, 2, 2, L::Hard, true));
    return Json{{"status", true}, {"quests", std::move(quests)}};
}

Json TestServerTournament::DefaultChestConfigJson() {
    Json prizes = Json::array();
    const int32_t coins[] = {5000, 3000, 2000, 1500, 1200, 1000, 800, 600, 500, 400};
    for (int32_t rank = 1; rank <= 10; ++rank) {
        Json prize{{"coins", coins[rank - 1]}};
        // Ranks 1 to 3 get 40, 30 and 20 gems; the others carry an explicit null instead of a
        // number.
        prize["gems"] = rank <= 3 ? Json(50 - rank * 10) : Json(nullptr);
        prizes.push_back(std::move(prize));
    }
    Json chests = Json::array();
    const int32_t keys[] = {3, 5, 8, 12, 20};
    for (int32_t i = 0; i < 5; ++i) {
        // The first chest pays 20, 30 or 40 by stage for 3 keys, the fifth 100, 150 or 200 for 20
        // keys. The length of this list also sets the number of stages.
        chests.push_back(Json{{"crc", {20 * (i + 1), 30 * (i + 1), 40 * (i + 1)}}, {"key", keys[i]}});
    }
    return Json{{"leaderboard_reward", std::move(prizes)}, {"quest_chests", std::move(chests)}, {"reward_banner_url", ""}};
}

void TestServerTournament::InstallRpcs() { impl->Install(impl); }

int64_t TestServerTournament::Now() const {
    std::lock_guard lock(impl->mutex);
    return impl->Current();
}

void TestServerTournament::SetNow(int64_t unixSeconds) {
    std::lock_guard lock(impl->mutex);
    // Without this the frozen time would be ignored while the real clock is followed.
    impl->followRealClock = false;
    impl->frozen = unixSeconds;
}

void TestServerTournament::FollowRealClock() {
    std::lock_guard lock(impl->mutex);
    impl->followRealClock = true;
}

// The end decides whether a new player may still join, and both dates appear in the state. The
// tournament entry added to the world at construction is not touched.
void TestServerTournament::SetDates(int64_t start, int64_t end) {
    std::lock_guard lock(impl->mutex);
    impl->options.start = start;
    impl->options.end = end;
}

// None brings back the computed start of the current day.
void TestServerTournament::SetQuestRefreshTime(std::optional<std::string> iso) {
    std::lock_guard lock(impl->mutex);
    impl->refreshTime = std::move(iso);
}

// Takes effect with the next claim. The config must hold "quest_chests", each with a "crc" list
// that is not empty.
void TestServerTournament::SetChestConfig(Json config) {
    std::lock_guard lock(impl->mutex);
    impl->options.chestConfig = std::move(config);
}

// One match can move several quests at once, as each is measured by its own type.
void TestServerTournament::RecordMatch(const std::string& userId, const TestTournamentMatch& match) {
    impl->Count(userId, [&match](Type type) { return MatchCount(type, match); });
}

void TestServerTournament::RecordPurchase(const std::string& userId, CashRewardQuestType kind) {
    impl->Count(userId, [kind](Type type) { return type == kind ? 1 : 0; });
}

// Returns a copy, so later changes do not show in it; an unknown user gives a default player and
// no entry is made.
TestTournamentPlayer TestServerTournament::PlayerOf(const std::string& userId) const {
    std::lock_guard lock(impl->mutex);
    auto found = impl->players.find(userId);
    return found == impl->players.end() ? TestTournamentPlayer{} : found->second;
}

void TestServerTournament::SetPlayer(const std::string& userId, TestTournamentPlayer player) {
    int32_t crc = 0;
    {
        std::lock_guard lock(impl->mutex);
        // Read before the move below, which may leave the parameter emptied.
        crc = player.crc;
        impl->players[userId] = std::move(player);
    }
    // A player without CRC has no record on the board yet.
    if (crc > 0) impl->WriteRecord(userId, crc);
}

Json TestServerTournament::StateJson(const std::string& userId) const {
    std::lock_guard lock(impl->mutex);
    // Unlike PlayerOf, this adds a default entry for an unknown user.
    return impl->State(impl->players[userId]);
}

// Puts someone on the board without making them a tournament player: only the world's account and
// record are written. An existing account keeps its own name and look.
std::string TestServerTournament::AddBoardPlayer(const std::string& userId, const std::string& displayName, int32_t crc) {
    std::string id = userId;
    if (id.empty() || !impl->server.World().Account(id)) {
        TestAccount account;
        account.userId = userId;
        account.displayName = displayName;
        account.metadata = R"({"avatar":"cosmetic_avatar_default","frame":"cosmetic_frame_default"})";
        // The id the world returns is used from here on, since the one passed in may be empty.
        id = impl->server.World().AddAccount(account);
    }
    // Written even for a CRC of 0, where SetPlayer would leave the board alone.
    impl->WriteRecord(id, crc);
    return id;
}

void TestServerTournament::AskPhoneNumberOf(const std::string& userId) {
    std::lock_guard lock(impl->mutex);
    impl->phoneRequests[userId] = true;
}

