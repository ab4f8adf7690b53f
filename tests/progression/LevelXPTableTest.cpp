// The level table: its entries and defaults, a refused reply keeping the previous table, the XP
// bar texts over it and the login's fetch filling it from the local game server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/NakamaGameServer.h"
#include "framework/extensions/GameExtensionsText.h"
#include "server/BackendRPCId.h"
#include "tests/server/LocalServerTest.h"

namespace {

using json = nlohmann::json;
using Table = std::map<int32_t, std::pair<int64_t, int64_t>>;


// Each level maps to its own xp and the xp where the next begins, taken from the following list
// entry. The last entry has no follower and repeats its own value, so 250 becomes {250, 250}. A
// follower without xp also falls back to the entry's own value: level 1 at 10 gives {10, 10}, not
// {10, 0}. List order decides even when levels are shuffled, so level 3 followed by level 1 gives
// {300, 0}.
TEST(LevelXPTable, EntriesAndDefaults) {
    struct Case {
        const char* name;
        json levels;
        Table table;
    };
    const Case cases[] = {
        {"no levels", json::array(), {}},
        {"three levels", json::parse(R"([{"level":1,"xp":0},{"level":2,"xp":100},{"level":3,"xp":250}])"),
         {{1, {0, 100}}, {2, {100, 250}}, {3, {250, 250}}}},
        {"no level is level 1", json::parse(R"([{"xp":40}])"), {{1, {40, 40}}}},
        {"no xp starts at 0", json::parse(R"([{"level":4},{"level":5,"xp":90}])"), {{4, {0, 90}}, {5, {90, 90}}}},
        {"a next entry without xp", json::parse(R"([{"level":1,"xp":10},{"level":2}])"),
         {{1, {10, 10}}, {2, {0, 0}}}},
        {"the next entry of the list, not the next level",
         json::parse(R"([{"level":3,"xp":300},{"level":1,"xp":0},{"level":2,"xp":100}])"),
         {{1, {0, 100}}, {2, {100, 100}}, {3, {300, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NakamaManager::ProcessLevelXPJson(c.levels), c.table);
    }
}

TEST(LevelXPTable, RefusedEntries) {
    // The level 4294967296 is 2^32, one past what 32 bits hold, and would wrap to 0 if it were
    // narrowed unchecked. The last case is an object where a list is required.
    const char* cases[] = {
        R"([{"level":2,"xp":0},{"level":2,"xp":100}])",  // a level listed twice
        R"([{"level":"2","xp":0}])",
        R"([{"level":2,"xp":1.5}])",
        R"([{"level":4294967296,"xp":0}])",
        R"([7])",
        R"({"level":1})",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        // The exception type matters: the JSON library's own errors derive from std::exception
        // directly, so neither a leaked type error nor a malformed literal here would pass as a
        // refusal.
        EXPECT_THROW((void)NakamaManager::ProcessLevelXPJson(json::parse(c)), std::runtime_error);
    }
}

struct LevelXPServerTest : ServerTest {
    void Reply(json reply) {
        server.OnRpc(BackendRPCId::RPCIdLevelXPItems,
                     [text = reply.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });
    }
    // A failed ASSERT returns from this helper only, which keeps GetResult from being called on an
    // unfinished read, but the calling test carries on.
    void ExpectRefused() {
        auto reading = nakama->GetLevelXP();
        ASSERT_TRUE(RunUntil([&] { return reading.IsCompleted(); }));
        EXPECT_ANY_THROW(reading.GetResult());
    }
};

TEST_F(LevelXPServerTest, ARefusedReplyKeepsThePreviousTable) {
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    // The extra "other" key shows that unknown fields beside "levels" are tolerated.
    Reply(json::parse(R"({"levels":[{"level":1,"xp":0},{"level":2,"xp":100},{"level":3,"xp":250}],"other":1})"));
    Await(nakama->GetLevelXP());
    const Table loaded{{1, {0, 100}}, {2, {100, 250}}, {3, {250, 250}}};
    EXPECT_EQ(nakama->levelXPDictionary, loaded);

    // These are a repeated level, an object for the list, a missing list and a bare array. The
    // first has one good entry before the bad one, so filling the live table while parsing would
    // show up as a changed dictionary.
    for (const char* reply : {R"({"levels":[{"level":1,"xp":0},{"level":1,"xp":5}]})", R"({"levels":{}})",
                              R"({"rows":[]})", R"([1,2])"}) {
        SCOPED_TRACE(reply);
        Reply(json::parse(reply));
        ExpectRefused();
        EXPECT_EQ(nakama->levelXPDictionary, loaded);
    }
    server.OnRpc(BackendRPCId::RPCIdLevelXPItems, [](const TestRpcCall&) { return TestRpcReply::Fail("down"); });
    ExpectRefused();
    EXPECT_EQ(nakama->levelXPDictionary, loaded);

    // An empty list is a valid answer and replaces the table, unlike the refusals above.
    Reply(json::parse(R"({"levels":[]})"));
    Await(nakama->GetLevelXP());
    EXPECT_TRUE(nakama->levelXPDictionary.empty());
}

TEST_F(LevelXPServerTest, XPBarReadsTheLoadedTable) {
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    ServiceLocator::Register(nakama);
    IGameServer::InstallFinder(&NakamaGameServer::FindRegistered);
    Reply(json::parse(R"({"levels":[{"level":1,"xp":0},{"level":2,"xp":100},{"level":3,"xp":250}]})"));
    Await(nakama->GetLevelXP());
    // The bar's text is kept in logical order: earned, then the level's span.
    EXPECT_EQ(GameExtensions::ReturnLevelXPString(2, 150), "50/150");
    // Level 2 runs from 100 to 250, so 150 xp is 150 - 100 = 50 earned of 250 - 100 = 150.
    EXPECT_EQ(GameExtensions::ReturnLevelProgressString(2, 150), (std::pair<int64_t, int64_t>{50, 150}));
    EXPECT_EQ(GameExtensions::ReturnLevelXPString(3, 400), "سطح نهایی");
    // Level 3 is the last entry and its span is 250 - 250 = 0, so the pair is a fixed full 1 of 1
    // instead of 150 of 0.
    EXPECT_EQ(GameExtensions::ReturnLevelProgressString(3, 400), (std::pair<int64_t, int64_t>{1, 1}));
    IGameServer::InstallFinder(nullptr);
}

// The local game server's own table, the one its matches raise levels by.
using LocalLevelTableTest = LocalServerTest;

TEST_F(LocalLevelTableTest, TheFixtureTableLoads) {
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    Await(nakama->GetLevelXP());
    ASSERT_GE(nakama->levelXPDictionary.size(), 3u);
    EXPECT_EQ(nakama->levelXPDictionary.at(1).first, 0);
    EXPECT_EQ(nakama->levelXPDictionary.at(1).second, nakama->levelXPDictionary.at(2).first);
    // The map is ordered by level, so rbegin is the highest one. Equal values there mean that it
    // also came last in the server's list.
    const auto& [last, xp] = *nakama->levelXPDictionary.rbegin();
    EXPECT_EQ(xp.first, xp.second) << "level " << last;
}

}  // namespace
