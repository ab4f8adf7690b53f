// The arena list: its items with their defaults, and the errors (with the error that caused
// them inside) for every way the reply can be wrong.
#include <gtest/gtest.h>

#include <string>

#include "match/ArenaDatas.h"

namespace {

// Rethrows the exception nested in the error to read its text. When nothing is nested,
// rethrow_if_nested returns quietly and "(none)" comes back, which holds none of the fragments the
// cases look for, so a lost cause fails its case.
std::string InnerMessage(const ArenaDataError& error) {
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        return inner.what();
    }
    return "(none)";
}

TEST(ArenaDatas, ReadsEveryArenaUnderItsKey) {
    auto arenas = ProcessArenaJson(R"({"arenas":{
        "4_8_2":{"name":"4_8_2","player_count":4,"box_count":8,"arena_type":2,
                 "fee_cost":{"type":1,"amount":100,"name":null},
                 "reward_winner_first":[{"type":1,"amount":300},{"type":3,"amount":20}],
                 "reward_winner_second":[{"type":1,"amount":50}],"reward_looser":[]},
        "nameless":{"player_count":2}}})");
    ASSERT_EQ(arenas.size(), 2u);
    const auto& team = arenas.at("4_8_2");
    EXPECT_EQ(team.name, "4_8_2");
    EXPECT_EQ(team.playerCount, 4);
    EXPECT_EQ(team.boxCount, 8);
    EXPECT_EQ(team.arenaType, ArenaTypeEnum::Team);
    // Currency type 1 reads as Coin, and the null "name" beside it in the fee does not stop the
    // item from being read.
    EXPECT_EQ(team.feeCurrencyData.CurrencyType, CurrencyType::Coin);
    EXPECT_EQ(team.feeCurrencyData.Amount, 100);
    // Stops the test here on a short list, since the next check indexes the second reward.
    ASSERT_EQ(team.virtualCurrencyWinnerFirst.size(), 2u);
    EXPECT_EQ(team.virtualCurrencyWinnerFirst[1].Type, CurrencyType::XP);
    EXPECT_EQ(team.virtualCurrencyWinnerSecond[0].Amount, 50);
    EXPECT_TRUE(team.virtualCurrencyLooser.empty());
    // An item without "name" is kept under its key, nameless.
    EXPECT_EQ(arenas.at("nameless").name, "");
    // The fee, the rewards, the box count and the arena type are absent from this item too, and it
    // still loads.
    EXPECT_EQ(arenas.at("nameless").playerCount, 2);

    // An empty "arenas" object is a valid reply with no arenas; a missing or null one is an error,
    // as the next test shows.
    EXPECT_TRUE(ProcessArenaJson(R"({"arenas":{}})").empty());
    // The ends of a 32-bit count still read.
    auto ends = ProcessArenaJson(R"({"arenas":{"a":{"box_count":-2147483648,"player_count":2147483647}}})");
    EXPECT_EQ(ends.at("a").boxCount, INT32_MIN);
    EXPECT_EQ(ends.at("a").playerCount, INT32_MAX);
    // Writes the item back to JSON and reads it again under the same key, so the writer must
    // produce a form the reader accepts, with both first-place rewards kept.
    auto back = ProcessArenaJson(R"({"arenas":{"4_8_2":)" + ArenaItemToJson(team).dump() + "}}");
    EXPECT_EQ(back.at("4_8_2").virtualCurrencyWinnerFirst.size(), 2u);
}

TEST(ArenaDatas, EveryFailureIsAnArenaDataErrorWithItsCause) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // the start of the error's message
        std::string inner;    // a fragment of the inner error's message
    };
    // Expected twice for a reply without arenas: alone in the inner error, and after the
    // "Unexpected error" prefix in the outer one.
    const std::string noArenas = "Failed to deserialize arena data or arenas dictionary is null";
    // The range cases sit where a careless narrowing would hide the error: 4294967396 is 2^32 +
    // 100 and would wrap to a believable fee of 100, and -2147483649 is one below the smallest
    // 32-bit value.
    const Case cases[] = {
        {"empty object", "{}", "Unexpected error processing arena data: " + noArenas, noArenas},
        {"null", "null", "Unexpected error processing arena data: " + noArenas, noArenas},
        {"arenas null", R"({"arenas":null})", "Unexpected error processing arena data: " + noArenas, noArenas},
        {"not JSON", "{arenas", "Error deserializing JSON: ", "parse error"},
        {"a list", "[]", "Error deserializing JSON: ", "not an object"},
        {"a count as text", R"({"arenas":{"a":{"player_count":"4"}}})", "Error deserializing JSON: ", "type must be number"},
        {"a reward that is not a list", R"({"arenas":{"a":{"reward_looser":{}}}})", "Error deserializing JSON: ",
         "not a list"},
        {"an amount beyond any integer", R"({"arenas":{"a":{"reward_winner_first":[{"type":1,"amount":3.6e26}]}}})",
         "Error deserializing JSON: ", "amount is out of range"},
        {"an amount beyond 32 bits", R"({"arenas":{"a":{"fee_cost":{"type":1,"amount":4294967396}}}})",
         "Error deserializing JSON: ", "amount is out of range"},
        {"a count below 32 bits", R"({"arenas":{"a":{"box_count":-2147483649}}})", "Error deserializing JSON: ",
         "box_count is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)ProcessArenaJson(c.text);
            // Reached only when the call returns; the failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ArenaDataError& error) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // check that leaves the parser's own wording after it free.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
            EXPECT_NE(InnerMessage(error).find(c.inner), std::string::npos) << InnerMessage(error);
        }
    }
}

}  // namespace
