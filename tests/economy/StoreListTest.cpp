// The store-list parser on fixture replies: the currency keys, the price's fields, absent costs
// and rewards, the first property of an element, the reply's order, the list's kind, a reply for
// another list, and the replies of another shape.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "economy/StoreItem.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// Feeds hand-built JSON replies to StoreItem::ProcessEconomyJson and checks the StoreList that
// comes out. The parser has three outcomes, and the tests keep them apart: a filled list, no list
// when the reply's category is not the one asked for, and a ServerJsonError when the shape is
// wrong. Replies are built with ordered_json, so properties stay in the order written, which the
// checks on entry order and on an element's first property depend on.
json Reply(const std::string& category, json items) { return {{"category", category}, {"store_items", items}}; }

// Uses EXPECT because gtest's ASSERT macros need a function returning void. When no list comes
// back the failure is recorded and the caller goes on with an empty StoreList.
StoreList Parse(EconomyCategoryType category, const json& reply) {
    auto list = StoreItem::ProcessEconomyJson(category, reply);
    EXPECT_TRUE(list.has_value());
    return list ? std::move(*list) : StoreList{};
}

TEST(StoreList, CurrencyKeysInAnyCaseAndNoOtherWord) {
    struct Case {
        const char* key;
        CurrencyType type;
    };
    // The spellings mix singular, plural and letter case; "Price" stands for real money. Each key
    // is tried twice, directly through GetCurrencyType and then as a cost inside a whole reply.
    const Case accepted[] = {{"Coins", CurrencyType::Coin}, {"GEM", CurrencyType::Gem}, {"coin", CurrencyType::Coin},
                             {"gems", CurrencyType::Gem},   {"Price", CurrencyType::RealMoney}};
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(StoreItem::GetCurrencyType(c.key), c.type);
        const auto list = Parse(EconomyCategoryType::Inventory,
                                Reply("inventory", {{{"x", {{"cost", {{"currencies", {{c.key, 40}}}}}}}}}));
        // Has to stop the test on failure, since the next line dereferences what Find returns for
        // "x".
        ASSERT_EQ(list.Count(), 1u);
        const auto& lines = (*list.Find("x"))->Cost.Currencies;
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].CurrencyType, c.type);
        EXPECT_EQ(lines[0].Amount, 40);
    }
    // "coinz" starts with an accepted word, so matching on a prefix would wrongly let it through.
    // An unknown key must throw from the full parse too, rather than drop the cost line and leave
    // the item looking cheaper.
    for (const char* key : {"diamond", "coinz", ""}) {
        SCOPED_TRACE(key);
        EXPECT_THROW((void)StoreItem::GetCurrencyType(key), ServerJsonError);
        EXPECT_THROW((void)StoreItem::ProcessEconomyJson(
                         EconomyCategoryType::Inventory, Reply("inventory", {{{"x", {{"cost", {{"currencies", {{key, 1}}}}}}}}})),
                     ServerJsonError);
    }
}

TEST(StoreList, EntriesKeepTheReplysOrderAndTheirFields) {
    const json reply = Reply(
        "shop",
        {{{"com.vorlane.pemtar.gem2",
           {{"cost", {{"sku", "com.vorlane.pemtar.gem2"}, {"price", 60000}}},
            {"reward", {{"currencies", {{"gems", 40}}}, {"inventory_items", {"cosmetic_frame_default"}}}}}}},
         {{"com.vorlane.pemtar.coin1", {{"reward", {{"currencies", {{"Coins", 1000}}}}}}}},
         {{"bare", json::object()}},
         {{"first", {{"cost", {{"currencies", {{"coin", 7}}}}}}}, {"second", {{"cost", {{"sku", "ignored"}}}}}}});
    const auto list = Parse(EconomyCategoryType::Shop, reply);
    // Sorted by name, "bare" would come first; here it stays third, as in the reply. The fourth
    // element holds two properties but adds only "first", so four elements give four keys.
    EXPECT_EQ(list.Keys(), (std::vector<std::string>{"com.vorlane.pemtar.gem2", "com.vorlane.pemtar.coin1", "bare", "first"}));

    // Only "sku" and a numeric "price": the number's text and no currency.
    const auto& pack = **list.Find("com.vorlane.pemtar.gem2");
    // pack is a reference to the item itself, so typeid reports the object's dynamic type and not
    // the declared type of the pointer.
    EXPECT_EQ(typeid(pack), typeid(ShopStoreItem));
    EXPECT_EQ(pack.Category, "shop");
    EXPECT_EQ(pack.Cost.Sku, "com.vorlane.pemtar.gem2");
    // The reply holds the number 60000 and the item holds text, so the parser has to convert it.
    // No currency line is made from it, as the cost has no "currencies" object.
    EXPECT_EQ(pack.Cost.Price, "60000");
    EXPECT_TRUE(pack.Cost.Currencies.empty());
    ASSERT_EQ(pack.Reward.Currencies.size(), 1u);
    EXPECT_EQ(pack.Reward.Currencies[0].CurrencyType, CurrencyType::Gem);
    EXPECT_EQ(pack.Reward.InventoryItems, (std::vector<std::string>{"cosmetic_frame_default"}));

    // No "cost": an empty price.
    const auto& coins = **list.Find("com.vorlane.pemtar.coin1");
    EXPECT_TRUE(coins.Cost.Currencies.empty());
    EXPECT_EQ(coins.Cost.Sku, "");
    EXPECT_EQ(coins.Cost.Price, "");
    EXPECT_EQ(coins.Reward.Currencies[0].Amount, 1000);

    // No "reward": an empty reward.
    const auto& bare = **list.Find("bare");
    EXPECT_TRUE(bare.Reward.Currencies.empty());
    // InventoryItems is optional: a reward that lists no items leaves it unset, which differs from
    // holding an empty list.
    EXPECT_FALSE(bare.Reward.InventoryItems.has_value());

    // Two properties in one element: only the first counts.
    EXPECT_FALSE(list.ContainsKey("second"));
    EXPECT_EQ((*list.Find("first"))->Cost.Currencies[0].Amount, 7);
    EXPECT_NE(pack.ToString().find("ItemName: com.vorlane.pemtar.gem2, Category: shop, Cost: "), std::string::npos);
}

TEST(StoreList, EachListMakesItsKindAndAReplyForAnotherListGivesNone) {
    struct Case {
        EconomyCategoryType category;
        const char* word;
        // A reference, because std::type_info cannot be copied. The objects typeid refers to last
        // until the program ends, so it cannot dangle.
        const std::type_info& kind;
    };
    const Case cases[] = {{EconomyCategoryType::Shop, "shop", typeid(ShopStoreItem)},
                          {EconomyCategoryType::Inventory, "inventory", typeid(InventoryStoreItem)},
                          {EconomyCategoryType::Offer, "offer", typeid(OfferStoreItem)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const auto list = Parse(c.category, Reply(c.word, {{{"entry", json::object()}}}));
        EXPECT_EQ(typeid(**list.Find("entry")), c.kind);
        // "Shop" is here because the category word is matched by exact case, unlike the currency
        // keys: even a request for the shop list gets nothing from it.
        for (const char* other : {"shop", "inventory", "offer", "Shop", ""}) {
            // Builds a std::string so that the characters are compared; comparing two const char
            // pointers would compare addresses.
            if (std::string(other) == c.word) continue;
            // The item list is empty but well formed, so only the category can be the cause. A
            // mismatch is an ordinary empty result, not an exception.
            EXPECT_FALSE(StoreItem::ProcessEconomyJson(c.category, Reply(other, json::array())).has_value()) << other;
        }
    }
}

TEST(StoreList, RepliesOfAnotherShapeThrow) {
    struct Case {
        const char* name;
        json reply;
    };
    // Where a row has a category it is "offer", the list asked for below, so the parser cannot
    // stop early at a mismatch and has to meet the malformed part. The amount 1.5 must be refused,
    // not cut down to 1, and a repeated name must not overwrite the earlier entry.
    const Case cases[] = {
        {"not an object", json::array()},
        {"no category", {{"store_items", json::array()}}},
        {"store items not a list", Reply("offer", json::object())},
        {"no store items", {{"category", "offer"}}},
        {"an element not an object", Reply("offer", {1})},
        {"an empty element", Reply("offer", {json::object()})},
        {"an entry not an object", Reply("offer", {{{"x", 3}}})},
        {"an amount with a fraction", Reply("offer", {{{"x", {{"cost", {{"currencies", {{"gems", 1.5}}}}}}}}})},
        {"an amount as a word", Reply("offer", {{{"x", {{"cost", {{"currencies", {{"gems", "many"}}}}}}}}})},
        {"currencies not an object", Reply("offer", {{{"x", {{"cost", {{"currencies", {1, 2}}}}}}}})},
        {"a reward's unknown key", Reply("offer", {{{"x", {{"reward", {{"currencies", {{"hearts", 1}}}}}}}}})},
        {"a name twice", Reply("offer", {{{"x", json::object()}}, {{"x", json::object()}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)StoreItem::ProcessEconomyJson(EconomyCategoryType::Offer, c.reply), ServerJsonError);
    }
}

}  // namespace
