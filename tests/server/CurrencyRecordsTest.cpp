/*
 * Checks how rewards, currency records and server replies are read from JSON, and how currencies
 * are written back. BuildReward and ReadStatusTriple return a result to be tested with ok() before
 * its value is used, and log an error line when they refuse their input. The json alias keeps keys
 * in document order, which both the reward order and the exact dump texts depend on. The last test
 * pins the procedure ids.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "server/BackendRPCId.h"
#include "server/CurrencyData.h"
#include "server/RewardBuilder.h"
#include "server/StatusTriple.h"
#include "server/VirtualCurrency.h"

namespace {

using json = nlohmann::ordered_json;

TEST(CurrencyRecordsTest, RewardCurrenciesInDocumentOrderAndItemLists) {
    // Sorted keys would put "Coins" before "price", as capitals sort first; the ordered json keeps
    // the price at index 0.
    const json reward = json::parse(R"({"currencies": {"price": 20000, "Coins": 50}, "inventory_items": ["a", "b"]})");
    auto built = BuildReward(&reward);
    ASSERT_TRUE(built.ok()) << built.error.ToString();
    ASSERT_EQ(built.value.Currencies.size(), 2u);
    EXPECT_EQ(built.value.Currencies[0].CurrencyType, CurrencyType::RealMoney);
    EXPECT_EQ(built.value.Currencies[0].Amount, 20000);
    EXPECT_EQ(built.value.Currencies[1].CurrencyType, CurrencyType::Coin);
    EXPECT_FALSE(built.value.Currencies[1].Name.has_value());
    EXPECT_EQ(built.value.InventoryItems, (std::vector<std::string>{"a", "b"}));

    // A missing item list is kept apart from an empty one: the optional holds no value.
    const json noItems = json::parse(R"({"currencies": {"gem": 3}})");
    auto withoutItems = BuildReward(&noItems);
    ASSERT_TRUE(withoutItems.ok());
    EXPECT_FALSE(withoutItems.value.InventoryItems.has_value());

    // A null pointer is accepted input and gives an empty reward, not an error.
    auto nothing = BuildReward(nullptr);
    ASSERT_TRUE(nothing.ok());
    EXPECT_TRUE(nothing.value.Currencies.empty());
    EXPECT_FALSE(nothing.value.InventoryItems.has_value());
    // A Reward made by default does hold a list, so the absent lists above are BuildReward's
    // doing.
    EXPECT_TRUE(Reward().InventoryItems.has_value());
}

TEST(CurrencyRecordsTest, BadRewardsFailWholly) {
    ConsoleCapture console;
    // One bad entry fails the whole reward: in the first text the valid coin does not rescue the
    // xp beside it. The others have a wrong JSON type for the currencies, an amount, the items or
    // the root.
    for (const char* text : {R"({"currencies": {"coin": 5, "xp": 10}})", R"({"currencies": [1]})",
                             R"({"currencies": {"coin": "many"}})", R"({"inventory_items": "a"})", R"([])"}) {
        SCOPED_TRACE(text);
        const json reward = json::parse(text);
        auto built = BuildReward(&reward);
        EXPECT_FALSE(built.ok());
    }
    EXPECT_TRUE(console.Contains("[Error] :: Reward"));
}

TEST(CurrencyRecordsTest, NamesOnWriting) {
    VirtualCurrency coins(CurrencyType::Coin, 40);
    // A name has three written forms: an empty string stays as "", a reset optional leaves the key
    // out, and a default CurrencyData writes null.
    EXPECT_EQ(json(coins).dump(), R"({"type":1,"amount":40,"name":""})");
    coins.Name.reset();
    EXPECT_EQ(json(coins).dump(), R"({"type":1,"amount":40})");
    EXPECT_EQ(json(VirtualCurrency(CurrencyType::Frame, "frame_gold")).dump(),
              R"({"type":101,"amount":0,"name":"frame_gold"})");
    EXPECT_EQ(json(CurrencyData()).dump(), R"({"type":0,"amount":0,"name":null})");

    auto back = json::parse(R"({"type":2,"amount":7})").get<VirtualCurrency>();
    EXPECT_EQ(back, VirtualCurrency(CurrencyType::Gem, 7));
    // This conversion throws on a wrong type, where BuildReward reports through its result.
    EXPECT_THROW((void)json::parse(R"({"type":"gem"})").get<VirtualCurrency>(), std::exception);
}

TEST(CurrencyRecordsTest, StatusTripleTable) {
    struct Case {
        const char* name;
        const char* reply;
        StatusMessages messages;
        StatusTriple expected;
    };
    // Without a code in the reply, success gives 200 and failure 404, and a missing status counts
    // as failure even beside code 200. The messages argument decides the text: Action() drops a
    // success message, ClaimableRewardClaim() passes an object on as JSON text, and for a reply
    // without a message each kind has its own default.
    const std::vector<Case> cases = {
        {"success without message", R"({"status": true})", StatusMessages::Action(), {true, 200, ""}},
        {"daily coins keep the default", R"({"status": true})", StatusMessages::DailyCoinClaim(), {true, 200, "error"}},
        {"success message ignored", R"({"status": true, "message": "hi"})", StatusMessages::Action(), {true, 200, ""}},
        {"plain failure", R"({"status": false})", StatusMessages::Action(), {false, 404, "error"}},
        {"code 200 without status", R"({"code": 200, "message": "x"})", StatusMessages::Action(), {false, 200, "x"}},
        {"object message as JSON", R"({"status": true, "message": {"coins": 5}})", StatusMessages::ClaimableRewardClaim(),
         {true, 200, R"({"coins":5})"}},
        {"tutorial default", R"({})", StatusMessages::TutorialVideoClaim(), {false, 404, "{}"}},
        {"progression default", R"({"status": false, "code": 409})", StatusMessages::ProgressionClaim(),
         {false, 409, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = ReadStatusTriple(c.reply, c.messages, "test");
        ASSERT_TRUE(read.ok()) << read.error.ToString();
        EXPECT_EQ(read.value, c.expected);
    }
    ConsoleCapture console;
    // Types are not converted: "yes" is no boolean and "404" no number, so both replies are
    // refused like text that is not JSON.
    for (const char* bad : {R"({"status": "yes"})", R"({"status": false, "code": "404"})", "[]", "", "nope"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadStatusTriple(bad, StatusMessages::Action(), "ChangeDisplayName").ok());
    }
    EXPECT_TRUE(console.Contains("[Error] :: ChangeDisplayName"));
}

TEST(CurrencyRecordsTest, ProcedureIdsAreExact) {
    // Adding or removing a procedure id means changing this count too.
    EXPECT_EQ(BackendRPCId::All().size(), 52u);
    EXPECT_EQ(BackendRPCId::RPCIdChangeDisplayName, "change_display_name");
    EXPECT_EQ(BackendRPCId::RpcIdGetPhoneNumberRequests, "cash_reward_phone_number_requests_get");
    EXPECT_EQ(BackendRPCId::RPCIdGetEmailVerificationDataConfig, "email_get_verification_data_config");
    for (const auto& [name, id] : BackendRPCId::All()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string_view::npos);
    }
}

}  // namespace
