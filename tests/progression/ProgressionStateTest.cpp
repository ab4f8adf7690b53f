// The chests' configuration, the player's record sorted by level and its waiting chest, the
// check and the claim against the test server; then the local game server playing the path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/BackendRPCId.h"
#include "tests/server/LocalServerTest.h"
#include "tests/support/TestServerProgression.h"

namespace {

using json = nlohmann::ordered_json;
using Waiting = std::pair<bool, std::optional<std::string>>;

// Every test here starts signed in: SetUp connects a client and keeps its user id, under which
// records are then stored. A test either puts raw record text into storage or scripts the answer
// of one procedure, runs the facade's call to its end and compares what the facade holds
// afterwards. The waiting chest is worked out from the record already held, so a read has to come
// before that question. The last test uses the local game server instead, where the check, the
// record and the claim have to agree with one another.
struct ProgressionStateTest : ServerTest {
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an id
        // taken from a failed connect.
        ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
        self = nakama->NakamaUserId;
    }
    // The text goes in as it is, without being parsed, which lets a test store a broken record as
    // easily as a good one.
    void Store(const std::string& value) {
        TestStorageObject object;
        object.collection = NakamaManager::StorageObjectCollectionName::KRewards;
        object.key = NakamaManager::StorageObjectCollectionKeyName::KProgression;
        object.userId = self;
        object.value = value;
        // In Nakama a write permission of 0 means no client may write the object; only the server
        // can.
        object.permissionWrite = 0;
        server.World().PutObject(object);
    }
    void Reply(const std::string& id, const std::string& reply) {
        // The reply is captured by value because the handler is called long after this method has
        // returned.
        server.OnRpc(id, [reply](const TestRpcCall&) { return TestRpcReply::Ok(reply); });
    }
    // Asks the finished task whether it faulted and doesn't take its result, so an expected
    // failure becomes a bool instead of an exception in the test.
    template <typename T>
    bool Fails(Task<T> task) {
        RunUntil([&] { return task.IsCompleted(); });
        return task.IsFaulted();
    }
    // Lists the keys in the order the held record keeps them, which is what the sorting tests
    // compare. A record with its items must be held: both optionals are dereferenced unchecked.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& [key, item] : *nakama->playerProgressionState->PlayerProgressionRewardItems) keys.push_back(key);
        return keys;
    }
    // Gives one chest as JSON text, to be spliced into a larger record. The name inside is
    // independent of the key the caller puts it under, and some cases need the two to differ.
    static std::string Item(const std::string& name, bool claimed) {
        return json{{"reward_name", name}, {"is_claimed", claimed}, {"claimed_date_unix_time", 0}}.dump();
    }
    std::string self;
};

TEST_F(ProgressionStateTest, RecordIsSortedByLevelAndGivesTheWaitingChest) {
    // No record ever read: nothing waits.
    EXPECT_EQ(nakama->IsThereAnyUnClaimedProgressionReward(), (Waiting{false, std::nullopt}));
    // A missing record is no error: the read completes with an empty result and leaves the held
    // state unset.
    EXPECT_FALSE(Await(nakama->GetPlayerProgressionState()).has_value());
    EXPECT_FALSE(nakama->playerProgressionState.has_value());

    // `items` is the JSON text of the chests, `order` the keys expected after the read, and
    // `waiting` the flag with the key of the chest to claim.
    struct Case {
        const char* name;
        std::string items;
        std::vector<std::string> order;
        Waiting waiting;
    };
    // The levels compare as numbers: as text "progression_10" would come before "progression_2".
    // In the third case the reward names give levels 3 and 5, so key progression_7 comes before
    // progression_5, and the waiting chest is reported by its key, not its reward name. An
    // unclaimed progression_1 on its own counts as nothing waiting.
    const Case cases[] = {
        {"stored as levels 10, 2, 5, all unclaimed",
         R"({"progression_10":)" + Item("progression_10", false) + R"(,"progression_2":)" +
             Item("progression_2", false) + R"(,"progression_5":)" + Item("progression_5", false) + "}",
         {"progression_2", "progression_5", "progression_10"},
         {true, "progression_2"}},
        {"only the first level's chest unclaimed",
         R"({"progression_1":)" + Item("progression_1", false) + R"(,"progression_2":)" +
             Item("progression_2", true) + "}",
         {"progression_1", "progression_2"},
         {false, std::nullopt}},
        {"a key naming level 7 with a reward name of level 3",
         R"({"progression_5":)" + Item("progression_5", false) + R"(,"progression_7":)" +
             Item("progression_3", false) + "}",
         {"progression_7", "progression_5"},
         {true, "progression_7"}},
        // The store gives shorter keys first: equal levels keep that order, not the keys'.
        {"equal levels keep the server's order",
         R"({"aaa_1":)" + Item("y_4", false) + R"(,"zz_9":)" + Item("x_4", false) + "}",
         {"zz_9", "aaa_1"},
         {true, "zz_9"}},
        {"an empty record", "{}", {}, {false, std::nullopt}},
    };
    // One facade reads all the records in turn, so each read must replace the last. The empty
    // record comes after one with a waiting chest and would still report zz_9 if the items were
    // merged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(R"({"player_progression_reward_items":)" + c.items + R"(,"last_checked_level":12})");
        const auto read = Await(nakama->GetPlayerProgressionState());
        ASSERT_TRUE(read.has_value());
        ASSERT_TRUE(nakama->playerProgressionState.has_value());
        EXPECT_EQ(Keys(), c.order);
        EXPECT_EQ(nakama->IsThereAnyUnClaimedProgressionReward(), c.waiting);
    }
}

// Sorts a state built by hand, with no server. The reward names give levels 10, 2, 5, 5 and 3 in
// order of insertion, and the result runs 2, 3, 5, 5, 10. "b" stays ahead of "progression_5"
// because it was inserted first, and the claimed flag of progression_2 plays no part.
TEST(ProgressionItems, SortedStablyByTheLevelOfTheirRewardName) {
    PlayerProgressionState state;
    // The items are optional and start out unset, so they have to be created before the reference
    // below is taken.
    state.PlayerProgressionRewardItems.emplace();
    auto& items = *state.PlayerProgressionRewardItems;
    items.Set("progression_10", {"progression_10", false, 0});
    items.Set("progression_2", {"progression_2", true, 0});
    items.Set("b", {"chest_5", false, 0});
    items.Set("progression_5", {"progression_5", false, 0});
    items.Set("progression_7", {"progression_3", false, 0});
    const auto sorted = NakamaManager::SortProgressionItems(state);
    std::vector<std::string> keys;
    for (const auto& [key, item] : *sorted.PlayerProgressionRewardItems) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"progression_2", "progression_7", "b", "progression_5", "progression_10"}));
    // An entry moves as a whole: the key keeps the reward name it was stored with, even where the
    // two name different levels.
    EXPECT_EQ(sorted.PlayerProgressionRewardItems->Find("progression_7")->RewardName, "progression_3");
}

TEST_F(ProgressionStateTest, ARecordThatFailsKeepsThePreviousOneWhole) {
    Store(R"({"player_progression_reward_items":{"progression_10":)" + Item("progression_10", false) +
          R"(,"progression_4":)" + Item("progression_4", false) + "}}");
    (void)Await(nakama->GetPlayerProgressionState());
    const std::vector<std::string> kept{"progression_4", "progression_10"};
    // The two chests were stored as 10, then 4, so this also proves that the sorted record is in
    // place before the failing reads begin.
    ASSERT_EQ(Keys(), kept);

    // The values fail at different depths: a reward name without a number, absent items, text
    // where a flag belongs, an array where the map belongs, and text that isn't JSON. The read may
    // therefore touch the held record only once the new one is complete.
    const std::string broken[] = {
        R"({"player_progression_reward_items":{"progression_3":)" + Item("chest", false) + "}}",  // no level
        R"({"last_checked_level":3})",                                                           // no items
        R"({"player_progression_reward_items":{"progression_3":{"is_claimed":"no"}}})",
        R"({"player_progression_reward_items":[]})",
        "not json",
    };
    for (const auto& value : broken) {
        SCOPED_TRACE(value);
        Store(value);
        EXPECT_TRUE(Fails(nakama->GetPlayerProgressionState()));
        EXPECT_EQ(Keys(), kept);
    }
    // No record in storage any more: the previous record stays.
    server.World().With([&](TestServerWorld::Data& data) {
        // The object is found by collection, key and owner, the same three values Store used.
        return data.storage.erase({NakamaManager::StorageObjectCollectionName::KRewards,
                                   NakamaManager::StorageObjectCollectionKeyName::KProgression, self});
    });
    // An absent record completes with an empty result, while a broken one faults. Both leave the
    // held keys alone.
    EXPECT_FALSE(Await(nakama->GetPlayerProgressionState()).has_value());
    EXPECT_EQ(Keys(), kept);
}

TEST_F(ProgressionStateTest, ClaimAndCheckReplies) {
    struct Case {
        const char* name;
        std::string reply;
        StatusTriple triple;
    };
    // A refusal without a code is reported as 404 with an empty message; a code and message sent
    // by the server are passed on unchanged.
    const Case cases[] = {
        {"credited", R"({"status":true})", {true, 200, ""}},
        {"refused without a code", R"({"status":false})", {false, 404, ""}},
        {"refused with a code and message", R"({"status":false,"code":409,"message":"claimed already"})",
         {false, 409, "claimed already"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply(BackendRPCId::RPCIdProgressionClaimReward, c.reply);
        EXPECT_EQ(Await(nakama->ProgressionClaimReward("progression_5")), c.triple);
    }
    // Taken before any check is called, so the last procedure call recorded is the third claim.
    const auto calls = server.CallsOf("rpc");
    ASSERT_FALSE(calls.empty());
    const auto envelope = json::parse(calls.back().body);
    // The payload is a string holding JSON inside the JSON envelope, hence the second parse. If it
    // were absent, the default "{}" would show up as a mismatch, not as a parse error.
    EXPECT_EQ(json::parse(envelope.value("payload", "{}")), (json{{"progression", "progression_5"}}));

    // An answer without a status counts as false, whereas a status of the wrong type, as in the
    // last reply below, faults the task.
    Reply(BackendRPCId::RPCIdProgressionCheck, R"({"other":1})");
    EXPECT_FALSE(Await(nakama->ProgressionCheck()));
    EXPECT_TRUE(console.Contains("ProgressionCheck response : "));
    Reply(BackendRPCId::RPCIdProgressionCheck, R"({"status":true})");
    EXPECT_TRUE(Await(nakama->ProgressionCheck()));
    Reply(BackendRPCId::RPCIdProgressionCheck, R"({"status":"yes"})");
    EXPECT_TRUE(Fails(nakama->ProgressionCheck()));
}

TEST_F(ProgressionStateTest, ConfigurationReplacesTheMapWholeOrNotAtAll) {
    // The second entry leaves out its name and rewards, which is allowed: it loads with an empty
    // reward list.
    Reply(BackendRPCId::RPCIdGetProgressionConfig,
          R"({"progression_4":{"name":"progression_4","level":4,"rewards":[{"type":1,"amount":200},)"
          R"({"type":101,"amount":1,"name":"frame_gold"}]},"progression_2":{"level":2}})");
    Await(nakama->GetProgressionConfig());
    ASSERT_TRUE(nakama->progressionRewardDataDictionary.has_value());
    const auto& config = *nakama->progressionRewardDataDictionary;
    ASSERT_EQ(config.size(), 2u);
    EXPECT_EQ(config.at("progression_4").Level, 4);
    ASSERT_EQ(config.at("progression_4").Rewards.size(), 2u);
    EXPECT_EQ(config.at("progression_4").Rewards[1].Name, "frame_gold");
    EXPECT_TRUE(config.at("progression_2").Rewards.empty());

    // Each of these replies holds a single entry, so a count of 1 afterwards would mean that a
    // broken configuration had replaced the good one, and 0 that the map was emptied before the
    // reply was read.
    for (const char* reply : {R"({"progression_4":{"rewards":{}}})", R"({"progression_4":{"level":"four"}})",
                              R"({"progression_4":[]})"}) {
        SCOPED_TRACE(reply);
        Reply(BackendRPCId::RPCIdGetProgressionConfig, reply);
        EXPECT_TRUE(Fails(nakama->GetProgressionConfig()));
        EXPECT_EQ(nakama->progressionRewardDataDictionary->size(), 2u);
    }
}

// The local game server: the check writes the chests reached; a claim pays once.

struct LocalProgressionTest : LocalServerTest {
    // Changes the level on the server only, leaving the other metadata fields as they were. The
    // metadata must already be a JSON object.
    void SetLevel(int level) {
        local.Server().World().EditAccount(nakama->NakamaUserId, [&](TestAccount& account) {
            auto metadata = json::parse(account.metadata);
            metadata["level"] = level;
            account.metadata = metadata.dump();
        });
    }
    // Reads the balance from the server's wallet, not from the client's copy. A wallet without
    // coins counts as 0, and the typed zero makes the value come back as 64 bits.
    int64_t Coins() {
        return json::parse(local.Server().World().Account(nakama->NakamaUserId)->wallet).value("coins", int64_t{0});
    }
};

TEST_F(LocalProgressionTest, CheckWritesTheChestsReachedAndAClaimPaysOnce) {
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    Await(nakama->GetProgressionConfig());
    ASSERT_TRUE(nakama->progressionRewardDataDictionary.has_value());
    EXPECT_TRUE(nakama->progressionRewardDataDictionary->contains("progression_7"));

    // The level has to be raised before the check, which decides by it which chests to write.
    // Level 8 lies between the chests of 7 and 10, so the first must appear and the second must
    // not.
    SetLevel(8);
    // The check only answers yes or no; the chests it wrote reach the client through the separate
    // read that follows.
    EXPECT_TRUE(Await(nakama->ProgressionCheck()));
    (void)Await(nakama->GetPlayerProgressionState());
    EXPECT_EQ(nakama->IsThereAnyUnClaimedProgressionReward(), (Waiting{true, "progression_2"}));
    const auto items = *nakama->playerProgressionState->PlayerProgressionRewardItems;
    EXPECT_TRUE(items.ContainsKey("progression_7"));
    EXPECT_FALSE(items.ContainsKey("progression_10"));

    const int64_t before = Coins();
    // The expected payment comes from the loaded configuration, so the test holds whatever amount
    // the fixture gives. It takes the chest's first reward to be coins.
    const auto amount = nakama->progressionRewardDataDictionary->at("progression_2").Rewards.at(0).Amount;
    EXPECT_EQ(Await(nakama->ProgressionClaimReward("progression_2")), (StatusTriple{true, 200, ""}));
    EXPECT_EQ(Coins(), before + amount);
    // A chest already claimed answers 409 and one not yet reached 404, and the balance below shows
    // that neither refusal paid anything.
    EXPECT_EQ(Await(nakama->ProgressionClaimReward("progression_2")).code, 409);
    EXPECT_EQ(Await(nakama->ProgressionClaimReward("progression_10")).code, 404);
    EXPECT_EQ(Coins(), before + amount);
    (void)Await(nakama->GetPlayerProgressionState());
    // With progression_2 claimed, the next unclaimed chest in level order is progression_4.
    EXPECT_EQ(nakama->IsThereAnyUnClaimedProgressionReward(), (Waiting{true, "progression_4"}));
}

}  // namespace
