// The tournament's server data as the facade reads it from the test server: the quest
// definitions kept by id, the chest configuration, the player's state of a join, a quest read and
// the claims (given as an object or as a text), the phone registration decided by its code, and
// the board.
#include <nlohmann/json.hpp>

#include "tests/tournament/TournamentWorld.h"
#include "tournament/CashRewardJson.h"

namespace {

using json = nlohmann::ordered_json;

// The tests call the facade directly and compare both what it returns and what it goes on holding.
// Some use the test server's own tournament, others replace one procedure's answer to try a
// particular reply.
struct CashRewardData : ::testing::Test {
    TournamentWorld world;
    // A shortcut into `world`. It must stay declared after it, because members are initialised in
    // the order of their declaration.
    NakamaManager& nakama = *world.nakama;

    // The procedure answers `reply` from now on.
    void Answer(const std::string& procedure, json reply) {
        // The reply is turned into text once, here, and every later call gets that same text. A
        // new answer for the same procedure takes the place of the last.
        world.server.OnRpc(procedure, [text = reply.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });
    }
};

// A complete state in the server's form. Only `crc` varies, so the tests use it to tell which
// reply a held state came from. The end date is larger than 2147483647 and so does not fit a
// signed 32-bit number.
json State(int32_t crc) {
    return json{{"is_active", true}, {"crc", crc}, {"stage", 2}, {"keys", 4},
                {"tournament_end_date", 4102444800LL}, {"tournament_start_date", 1798632000},
                {"quest_refresh_time", "2026-12-28T00:00:00Z"}, {"claimed_chests", 1},
                {"quests", json::array({json{{"goal", 3}, {"progress", 1}, {"is_completed", false}, {"start_progress", 0},
                                             {"is_streak", true}, {"quest_type", 3}, {"id", 101}}})}};
}

// Loads three times. A reply without a list changes nothing; the last one brings a changed 101,
// which is ignored, and a new 500, which is added. Definitions already held therefore survive
// every load.
TEST_F(CashRewardData, QuestDefinitionsAreKeptByIdAndOnlyNewIdsAreAdded) {
    world.Await(nakama.GetCashRewardQuestsConfig());
    ASSERT_EQ(nakama.cashRewardQuests.size(), 9u);
    const auto first = nakama.cashRewardQuests.at(101);
    EXPECT_EQ(first.CRCAmount, 5);
    EXPECT_EQ(first.Goal, (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(first.Label, CashRewardQuestLabel::Easy);

    Answer("cash_reward_quests_get", json{{"status", true}});  // no "quests"
    world.Await(nakama.GetCashRewardQuestsConfig());
    EXPECT_EQ(nakama.cashRewardQuests.size(), 9u);

    Answer("cash_reward_quests_get",
           json{{"quests", json::array({json{{"quest_id", 101}, {"crc_amount", 99}}, json{{"quest_id", 500}, {"label", 4}}})}});
    world.Await(nakama.GetCashRewardQuestsConfig());
    EXPECT_EQ(nakama.cashRewardQuests.at(101), first) << "a held id keeps its first definition";
    ASSERT_EQ(nakama.cashRewardQuests.count(500), 1u);
    EXPECT_EQ(nakama.cashRewardQuests.at(500).Label, CashRewardQuestLabel::Epic);
}

TEST_F(CashRewardData, ChestConfigurationOfNullIsEmpty) {
    world.Await(nakama.GetCashRewardChestConfig());
    ASSERT_TRUE(nakama.cRRewardConfig && nakama.cRRewardConfig->QuestChests);
    EXPECT_EQ(nakama.cRRewardConfig->QuestChests->size(), 5u);
    EXPECT_EQ(nakama.cRRewardConfig->LeaderboardRewards->at(9).Coins, 400);
    EXPECT_FALSE(nakama.cRRewardConfig->LeaderboardRewards->at(9).Gems) << "a null prize is none";

    // Unlike the quest definitions, the configuration is replaced by each load, so a null reply
    // wipes the one loaded above instead of keeping it.
    Answer("cash_reward_chest_config_get", json(nullptr));
    world.Await(nakama.GetCashRewardChestConfig());
    EXPECT_EQ(nakama.cRRewardConfig, CRRewardConfg{});
}

// A refusal is tried twice: first with nothing held, where it must not create a state, and then
// over a held one, which must stay as it was with its 70.
TEST_F(CashRewardData, RefusedJoinKeepsTheHeldStateOrLeavesNone) {
    Answer("cash_reward_join_tournament", json{{"status", false}});
    world.Await(nakama.JoinCashRewardTournament());
    EXPECT_FALSE(nakama.PalyerCashRewardData);

    Answer("cash_reward_join_tournament", json{{"status", true}, {"message", State(70)}});
    world.Await(nakama.JoinCashRewardTournament());
    ASSERT_TRUE(nakama.PalyerCashRewardData);
    EXPECT_EQ(nakama.PalyerCashRewardData->CRC, 70);
    EXPECT_EQ(nakama.PalyerCashRewardData->TournamentEndDate, 4102444800LL) << "dates past 2038 stay whole";

    Answer("cash_reward_join_tournament", json{{"status", false}, {"code", 403}});
    world.Await(nakama.JoinCashRewardTournament());
    ASSERT_TRUE(nakama.PalyerCashRewardData);
    EXPECT_EQ(nakama.PalyerCashRewardData->CRC, 70);
}

// A claim's success follows `status` alone, and a missing status counts as a refusal even beside
// code 200. When the code is missing, it reads as 404 for a refusal and 200 for an acceptance.
TEST_F(CashRewardData, ClaimRepliesReadAsTheTriple) {
    struct Case {
        const char* name;
        json reply;
        bool success;
        int32_t code;
        std::optional<int32_t> crc;  // of the state returned and held
    };
    const Case cases[] = {
        {"refused with a code", json{{"status", false}, {"code", 409}}, false, 409, std::nullopt},
        {"refused without a code", json{{"status", false}}, false, 404, std::nullopt},
        {"no status at all", json{{"code", 200}}, false, 200, std::nullopt},
        {"accepted with an object", json{{"status", true}, {"message", State(11)}}, true, 200, 11},
        {"accepted with a text holding it", json{{"status", true}, {"message", State(12).dump()}}, true, 200, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a state, so one found afterwards can only come from this reply.
        nakama.PalyerCashRewardData.reset();
        Answer("cash_reward_claim_tournament_quest", c.reply);
        const auto reply = world.Await(nakama.ClaimCRTournamentQuest(101));
        EXPECT_EQ(reply.success, c.success);
        EXPECT_EQ(reply.code, c.code);
        // The state returned and the state held must be there together or not at all: a refusal
        // gives neither.
        EXPECT_EQ(reply.data.has_value(), c.crc.has_value());
        EXPECT_EQ(nakama.PalyerCashRewardData.has_value(), c.crc.has_value());
        if (c.crc && reply.data) {
            EXPECT_EQ(reply.data->CRC, *c.crc);
            EXPECT_EQ(reply.data->Quests.at(0).QuestType, CashRewardQuestType::WinMatches);
            EXPECT_TRUE(reply.data->Quests.at(0).IsStreak);
            EXPECT_EQ(reply.data->QuestRefreshTime, DateTime::ParseIso("2026-12-28T00:00:00Z"));
        }
    }
}

// The server may send the state as an object or as a string holding its JSON. Both must give equal
// values in every field compared, not only the same `crc`.
TEST_F(CashRewardData, TheStateGivenAsTextReadsAsTheObject) {
    const auto asObject = ReadPlayerCashRewardReply(json{{"status", true}, {"message", State(5)}});
    const auto asText = ReadPlayerCashRewardReply(json{{"status", true}, {"message", State(5).dump()}});
    ASSERT_TRUE(asObject.ok());
    ASSERT_TRUE(asText.ok());
    EXPECT_EQ(asObject.value, asText.value);
}

// A state with 40 is loaded first. Each broken reply must then throw and leave that state
// untouched, which means that a reply has to be read completely before it replaces anything.
TEST_F(CashRewardData, MalformedRepliesAreErrorsAndKeepTheState) {
    Answer("cash_reward_get_player_tournament_quests", json{{"status", true}, {"message", State(40)}});
    (void)world.Await(nakama.GetPlayerCRTournamentQuests());
    struct Case {
        const char* name;
        json reply;
    };
    // The first three replies are broken around the state, the last three inside it. A field of
    // the wrong type or out of range is an error, not a default: 1 << 40 does not fit the 32-bit
    // stage and is not cut down to fit.
    const Case cases[] = {
        {"accepted without a message", json{{"status", true}}},
        {"a status that is no bool", json{{"status", "yes"}, {"message", State(1)}}},
        {"a message text that is no JSON", json{{"status", true}, {"message", "{not json"}}},
        {"a quest list that is no list", json{{"status", true}, {"message", {{"quests", 3}}}}},
        {"a refresh time that is no date", json{{"status", true}, {"message", {{"quest_refresh_time", "tomorrow"}}}}},
        {"a stage beyond 32 bits", json{{"status", true}, {"message", {{"stage", 1LL << 40}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer("cash_reward_get_player_tournament_quests", c.reply);
        EXPECT_THROW((void)world.Await(nakama.GetPlayerCRTournamentQuests()), NakamaException);
        ASSERT_TRUE(nakama.PalyerCashRewardData);
        EXPECT_EQ(nakama.PalyerCashRewardData->CRC, 40);
    }
}

// The reverse of a claim: here `status` is ignored, and only code 200 means success. A missing
// code reads as 404, so even a true status without a code fails.
TEST_F(CashRewardData, PhoneRegistrationIsDecidedByTheCodeAlone) {
    struct Case {
        const char* name;
        json reply;
        std::pair<bool, int32_t> result;
    };
    const Case cases[] = {
        {"code 200 without status", json{{"code", 200}}, {true, 200}},
        {"status true without code", json{{"status", true}}, {false, 404}},
        {"another code with status true", json{{"status", true}, {"code", 400}}, {false, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer("cash_reward_register_phone_number", c.reply);
        EXPECT_EQ(world.Await(nakama.RegisterPhoneNumber("09121234567")), c.result);
    }
    // The number goes as a JSON string, whatever it holds.
    bool sent = false;
    world.server.OnRpc("cash_reward_register_phone_number", [&sent](const TestRpcCall& call) {
        const auto payload = json::parse(call.payload, nullptr, false);
        // The number contains quotes and braces that would end the string early if it were pasted
        // into the payload as it is. It comes back equal only when it was escaped. A payload that
        // does not parse gives a value that is no object, so `sent` stays false.
        sent = payload.is_object() && payload["phone_number"] == "0912\"}, {\"x\": 1";
        return TestRpcReply::Ok(R"({"code":200})");
    });
    EXPECT_EQ(world.Await(nakama.RegisterPhoneNumber("0912\"}, {\"x\": 1")), std::make_pair(true, 200));
    EXPECT_TRUE(sent);
}

// The second load returns null, and the player found by the first must be gone: the list is
// replaced, not added to.
TEST_F(CashRewardData, PhoneNumberRequestsAreReplacedByEachLoad) {
    world.tournament.AskPhoneNumberOf(world.me);
    world.Await(nakama.GetPhoneNumberRequests());
    EXPECT_EQ(nakama.PhoneNumberRequests.count(world.me), 1u);
    Answer("cash_reward_phone_number_requests_get", json(nullptr));
    world.Await(nakama.GetPhoneNumberRequests());
    EXPECT_TRUE(nakama.PhoneNumberRequests.empty());
}

// The higher score was added second, so its place at the top comes from the ranking and not from
// the order of adding. Rank and score are handed on as text.
TEST_F(CashRewardData, BoardRowsComeInRankOrderWithTheOwnRow) {
    world.tournament.AddBoardPlayer("", "سارا", 300);
    world.tournament.AddBoardPlayer("", "نیما", 500);
    world.Login();
    auto [rows, own] = world.Await(nakama.ProcessCRLeaderboard());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u) << "the player has no record yet";
    EXPECT_EQ(rows->at(0).DisplayName, "نیما");
    EXPECT_EQ(rows->at(0).Rank, "1");
    EXPECT_EQ(rows->at(1).Score, "300");
    // An own row that is present but empty means that the board was read and the player is not on
    // it. The next test has no value at all, which means no board.
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->empty());
}

TEST_F(CashRewardData, EmptyTopRecordsGiveNoBoardEvenWithAnOwnRecord) {
    // Copied into the handler below, so the reply can name the player as the owner of a record.
    const std::string owner = world.me;
    world.server.OnHttp("GET", "/v2/tournament/{tournament_id}", [owner](const TestHttpRequest&) {
        json reply{{"records", json::array()},
                   {"owner_records", json::array({json{{"leaderboard_id", "cash_reward_tournament"}, {"owner_id", owner},
                                                       {"score", "10"}, {"rank", "4"}}})}};
        return TestHttpReply::Raw(200, reply.dump());
    });
    auto [rows, own] = world.Await(nakama.ProcessCRLeaderboard());
    EXPECT_FALSE(rows);
    EXPECT_FALSE(own);

    // A server error ends the same way as an empty board: no exception, and neither part has a
    // value. Callers cannot tell the two apart from the result.
    world.server.OnHttp("GET", "/v2/tournament/{tournament_id}",
                        [](const TestHttpRequest&) { return TestHttpReply::Error(13, "down"); });
    auto [failedRows, failedOwn] = world.Await(nakama.ProcessCRLeaderboard());
    EXPECT_FALSE(failedRows);
    EXPECT_FALSE(failedOwn);
}

// Plays two matches, reads the quests again and then tries to claim. Progress changes on the
// server, so the held quests show it only after the read.
TEST_F(CashRewardData, FinishedMatchesMoveTheQuestsAndOnlyAFinishedQuestIsPaid) {
    world.Login();
    ASSERT_TRUE(nakama.PalyerCashRewardData);
    ASSERT_EQ(nakama.PalyerCashRewardData->Quests.size(), 4u);
    // Dealt in the fixture's order: a win (2 at stage 1), a match (3), a match with a friend (1), XP (100).
    world.tournament.RecordMatch(world.me, {.players = 2, .won = true, .friends = 1, .xp = 60});
    world.tournament.RecordMatch(world.me, {.players = 4, .xp = 60});
    (void)world.Await(nakama.GetPlayerCRTournamentQuests());
    const auto& quests = nakama.PalyerCashRewardData->Quests;
    EXPECT_EQ(quests[0].Progress, 1);
    EXPECT_EQ(quests[1].Progress, 2);
    EXPECT_TRUE(quests[2].IsCompleted);
    EXPECT_TRUE(quests[3].IsCompleted) << "the XP is held at the goal";
    EXPECT_EQ(quests[3].Progress, 100);

    // One win of the two needed: the server answers 409 and pays nothing.
    const auto refused = world.Await(nakama.ClaimCRTournamentQuest(101));
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.code, 409);
    // Quest 103, finished by the match with a friend, stands at index 2. Once it is paid, the same
    // index holds 105, so the other quests keep their places.
    const auto paid = world.Await(nakama.ClaimCRTournamentQuest(103));
    ASSERT_TRUE(paid.success && paid.data);
    EXPECT_EQ(paid.data->CRC, 10 * 1 * 2);
    EXPECT_EQ(paid.data->Keys, 2);
    EXPECT_EQ(paid.data->Quests[2].ID, 105) << "replaced in place by the next definition not held";
    const auto chest = world.Await(nakama.ClaimCRTournamentChest(0));
    EXPECT_FALSE(chest.success) << "2 keys of the 3 the first chest needs";
}

// An address passes only with the https scheme and an allowed host. Letter case, a port and a
// query do not matter. The host is compared as a whole: an allowed name placed before an @, or
// used as the beginning of a longer host name, does not count. An address without a host is
// refused.
TEST(CashRewardScreenRules, BannerAddressesMustBeHttpsOnAnAllowedHost) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://cdn.pemtar.example/banner.png", true},
        {"HTTPS://PEMTAR.example:443/b.png?x=1", true},
        {"http://cdn.pemtar.example/banner.png", false},
        {"https://elsewhere.example/banner.png", false},
        {"https://cdn.pemtar.example@elsewhere.example/banner.png", false},
        {"https://cdn.pemtar.example.elsewhere.example/b.png", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Panel_CashReward::IsAllowedBannerAddress(c.address), c.allowed);
    }
}

}  // namespace
