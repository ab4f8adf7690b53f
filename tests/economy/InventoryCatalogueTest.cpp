// The catalogue parser on fixture replies: the kinds by their exact word, several items in one
// element, the free flag, the purchase state, a repeated name, and the replies of another shape.
#include "economy/InventoryCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// Holds the fields the parser insists on plus the set. Tests for bad input start from this and
// spoil one field, so a failure points at that field alone.
json Item(const std::string& set, int rarity = 0) {
    return {{"active", true}, {"category", set}, {"item_set", set}, {"rarity", rarity}};
}

// Returns the catalogue by value, so it suits only replies that parse; an exception would take the
// partly filled catalogue with it.
InventoryCatalogue Read(const json& reply) {
    InventoryCatalogue catalogue;
    ReadInventoryCatalogue(reply, catalogue);
    return catalogue;
}

TEST(InventoryCatalogue, EachKindWordMakesItsClassTypeAndCurrency) {
    struct Case {
        const char* word;
        InventoryItemType type;
        CurrencyType currency;
        // A reference, because type_info cannot be copied. The objects that typeid refers to live
        // until the program ends.
        const std::type_info& kind;
    };
    const Case cases[] = {
        {"avatar", InventoryItemType::Avatar, CurrencyType::Avatar, typeid(AvatarInventoryItem)},
        {"frame", InventoryItemType::Frame, CurrencyType::Frame, typeid(FrameInventoryItem)},
        {"banner", InventoryItemType::Banner, CurrencyType::Banner, typeid(BannerInventoryItem)},
        {"logo", InventoryItemType::Logo, CurrencyType::Logo, typeid(LogoInventoryItem)},
        {"badge", InventoryItemType::Badge, CurrencyType::Badge, typeid(BadgeInventoryItem)},
        {"line", InventoryItemType::Line, CurrencyType::Line, typeid(LineInventoryItem)},
        {"board", InventoryItemType::Board, CurrencyType::Board, typeid(BoardInventoryItem)},
        {"sticker", InventoryItemType::Sticker, CurrencyType::Sticker, typeid(StickerInventoryItem)},
        {"chat", InventoryItemType::Chat, CurrencyType::Chat, typeid(ChatInventoryItem)},
    };
    // One element per kind, in an order the dictionary must keep.
    json items = json::array();
    // The doubled braces matter: a list holding one name and value pair becomes a JSON object, and
    // that object is appended as one element of the array.
    for (const auto& c : cases) items.push_back({{std::string("item_") + c.word, Item(c.word, 2)}});
    const auto catalogue = Read({{"items", items}});
    // Fatal on purpose: the loop below indexes cases by a running counter, and a longer catalogue
    // would read past the end of the array.
    ASSERT_EQ(catalogue.Count(), std::size(cases));
    size_t index = 0;
    for (const auto& [name, item] : catalogue) {
        const auto& c = cases[index++];
        SCOPED_TRACE(c.word);
        EXPECT_EQ(name, std::string("item_") + c.word);
        EXPECT_EQ(item->ItemName, name);
        EXPECT_EQ(item->ItemSet, c.word);
        EXPECT_EQ(item->ItemType, c.type);
        EXPECT_EQ(item->CurrencyType, c.currency);
        // Dereferencing a pointer to a polymorphic class makes typeid report the class of the
        // object itself, so a plain InventoryItem with the right ItemType would still fail here.
        EXPECT_EQ(typeid(*item), c.kind);
        // The number maps straight onto the enum: the 2 given to Item above reads as Epic, and a 1
        // reads as Rare in the repeated-name test.
        EXPECT_EQ(item->RarityType, InventoryRarityType::Epic);
        EXPECT_TRUE(item->Active);
        EXPECT_EQ(item->Category, std::optional<std::string>(c.word));
    }
}

TEST(InventoryCatalogue, OneElementOfThreePropertiesGivesThreeItemsInOrder) {
    const auto catalogue =
        Read({{"items", {{{"zeta", Item("frame")}, {"alpha", Item("line")}, {"mid", Item("chat")}}}}});
    // The names are deliberately out of alphabetical order. A JSON type that sorts its keys would
    // give alpha, mid, zeta, so both ordered_json and the catalogue have to keep insertion order.
    EXPECT_EQ(catalogue.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

// The flag is an exact comparison with 1, not a test for non-zero: an amount of 2 is not free.
TEST(InventoryCatalogue, OnlyAFreeOfOneIsFree) {
    struct Case {
        const char* name;
        json numeric;  // null: no "numeric_properties"
        bool free;
    };
    const Case cases[] = {
        {"free 1", {{"free", 1}}, true},
        {"free 2", {{"free", 2}}, false},
        {"free 0", {{"free", 0}}, false},
        {"no free key", {{"level", 1}}, false},
        {"no numeric properties", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json item = Item("badge");
        // The null row leaves the key out instead of sending a JSON null, so it covers a reply in
        // which the object is absent.
        if (!c.numeric.is_null()) item["numeric_properties"] = c.numeric;
        const auto catalogue = Read({{"items", {{{"b", item}}}}});
        // Asserted before the lookups, since the result of Find is dereferenced without a check of
        // its own.
        ASSERT_EQ(catalogue.Count(), 1u);
        EXPECT_EQ((*catalogue.Find("b"))->IsFree, c.free);
        // An object without a "free" key still counts as present, so the optional tells "no
        // numbers sent" apart from "numbers sent, none of them free".
        EXPECT_EQ((*catalogue.Find("b"))->NumericProperties.has_value(), !c.numeric.is_null());
    }
}

TEST(InventoryCatalogue, AnUnknownOrCapitalisedSetIsSkippedWithItsLogLine) {
    // Has to exist before the parse, because the log lines are written while the reply is being
    // read.
    ConsoleCapture console;
    json absent = Item("logo");
    absent.erase("item_set");
    // "Capital" and "kept" share one element, so skipping the first must not end the reading of
    // the rest. The other two rejects have elements of their own.
    const auto catalogue = Read({{"items", {{{"Capital", Item("Avatar")}, {"kept", Item("avatar")}},
                                            {{"NoSet", absent}}, {{"Hat", Item("hat")}}}}});
    EXPECT_EQ(catalogue.Keys(), (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(console.Contains("GetInventoryItems itemSet Avatar of itemName Capital."));
    // A missing set is treated as an empty word, not as an error, which is why two spaces stand in
    // a row here.
    EXPECT_TRUE(console.Contains("GetInventoryItems itemSet  of itemName NoSet."));
    EXPECT_TRUE(console.Contains("GetInventoryItems itemSet hat of itemName Hat."));
}

TEST(InventoryCatalogue, ARepeatedNameKeepsTheFirstItem) {
    // The two items differ in both kind and rarity, so the checks would notice the second
    // replacing the first as well as a mixture of the two.
    const auto catalogue = Read({{"items", {{{"twice", Item("frame", 1)}}, {{"twice", Item("board", 3)}}}}});
    ASSERT_EQ(catalogue.Count(), 1u);
    EXPECT_EQ((*catalogue.Find("twice"))->ItemType, InventoryItemType::Frame);
    EXPECT_EQ((*catalogue.Find("twice"))->RarityType, InventoryRarityType::Rare);
}

TEST(InventoryCatalogue, PurchaseStateAndCarriedFields) {
    json earned = Item("sticker");
    // The configuration stores the state as a number, and 1 reads as NonPurchasable. The source
    // panel key is spelled with a hyphen, unlike its neighbours.
    earned["cosmeticPurchaseStateConfig"] = {
        {"cosmeticPurchaseState", 1}, {"source-panel", "Popup_Referral"}, {"description", "دعوت"}};
    earned["string_properties"] = {{"artist", "vorlane"}};
    earned["config_json"] = {{"frames", 12}};
    json plain = Item("sticker");
    plain["rarity"] = 7;  // taken as it comes
    const auto catalogue = Read({{"items", {{{"earned", earned}, {"plain", plain}}}}});
    const auto& e = *catalogue.Find("earned");
    ASSERT_TRUE(e->PurchaseState.has_value());
    EXPECT_EQ(e->PurchaseState->PurchaseState, CosmeticPurchaseStateEnumType::NonPurchasable);
    EXPECT_EQ(e->PurchaseState->SourcePanel, "Popup_Referral");
    EXPECT_EQ(e->PurchaseState->Description, "دعوت");
    EXPECT_FALSE(e->IsPurchasable());
    EXPECT_EQ(e->StringProperties->at("artist"), "vorlane");
    // The configuration stays JSON after parsing, so the value is compared as the number 12 and
    // not as text.
    EXPECT_EQ(e->ConfigJson->at("frames"), 12);
    const auto& p = *catalogue.Find("plain");
    EXPECT_FALSE(p->PurchaseState.has_value());
    // No configuration means purchasable, the same default the card plan relies on.
    EXPECT_TRUE(p->IsPurchasable());
    // Compared as an int, because 7 is neither clamped nor refused on its way into the enum.
    EXPECT_EQ(static_cast<int>(p->RarityType), 7);
    EXPECT_NE(p->ToString().find("\"ItemName\":\"plain\""), std::string::npos);
}

TEST(InventoryCatalogue, ARepliesOfAnotherShapeThrowAndKeepWhatCameBefore) {
    json noActive = Item("frame");
    noActive.erase("active");
    json textRarity = Item("frame");
    textRarity["rarity"] = "1";
    json badNumbers = Item("frame");
    badNumbers["numeric_properties"] = json::array({1});
    json badAmount = Item("frame");
    badAmount["numeric_properties"] = {{"free", "one"}};
    struct Case {
        const char* name;
        json reply;
        // How many items are in the catalogue when the error is thrown. In "an item not an
        // object", "first" and the bad "second" share an element and the count is still 1, so
        // items are added one by one and not element by element.
        size_t kept;
    };
    const Case cases[] = {
        {"not an object", json::array(), 0},
        {"no items", json::object(), 0},
        {"items not a list", {{"items", {{"a", Item("frame")}}}}, 0},
        {"an element not an object", {{"items", {{{"first", Item("line")}}, 5}}}, 1},
        {"an item not an object", {{"items", {{{"first", Item("line")}, {"second", "frame"}}}}}, 1},
        {"no bool active", {{"items", {{{"first", Item("line")}}, {{"x", noActive}}}}}, 1},
        {"rarity as text", {{"items", {{{"first", Item("line")}}, {{"x", textRarity}}}}}, 1},
        {"numeric properties not an object", {{"items", {{{"first", Item("line")}}, {{"x", badNumbers}}}}}, 1},
        {"an amount that is no integer", {{"items", {{{"first", Item("line")}}, {{"x", badAmount}}}}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared here instead of going through Read, so that it outlives the exception and its
        // contents can be counted.
        InventoryCatalogue catalogue;
        EXPECT_THROW(ReadInventoryCatalogue(c.reply, catalogue), ServerJsonError);
        // The parser fills the caller's catalogue in place and takes nothing back on failure. A
        // caller who catches the error holds the items read so far.
        EXPECT_EQ(catalogue.Count(), c.kept);
    }
}

}  // namespace
