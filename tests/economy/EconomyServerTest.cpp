// The economy against the local game server: the bulk fetch's economy step (once per facade,
// an empty catalogue asked again, a reply for another list), the affordability test, buying and
// equipping by the server's replies and by what the server then holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/analytics/BIManager.h"
#include "server/BackendRPCId.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/server/ServerTestFixture.h"
#include "tests/support/FixturesFolder.h"
#include "tests/support/TestServerEconomy.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

using json = nlohmann::ordered_json;
using Category = EconomyCategoryType;

// Checks the facade's economy from two sides: what the client holds after a fetch, and what the
// local server recorded or stores. The fixture hooks GetInventoryItems into the bulk fetch, so
// FetchServerData runs the economy step along with the rest. Reply replaces one procedure's
// answer, InstallRpcs puts the server's own answers back, and ClearCalls marks where the recorded
// calls to compare begin. A test connects first, then fetches or buys, and reloads before it
// expects the client to show a change made on the server.
LocalGameServerOptions Options() {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = FixturesFolder();
    return options;
}

// Compared as a whole list, so the order counts: catalogue, owned list, then the shop, inventory
// and offer lists. "inventory_wallet" is a storage read and the other four are procedures.
const std::vector<std::string> kEconomyCalls{"inventory_list_items", "inventory_wallet", "economy_shop_list_items",
                                             "economy_inventory_list_items", "economy_offer_list_items"};

struct EconomyTest : ServerTest {
    EconomyTest() : local(Options()) {
        ServiceLocator::Register(broker);
        ServiceLocator::Register(analytics);
        // The hooks are shared by all facades. The member `saved` has already copied the old ones
        // here, because members are initialised before the constructor's body runs.
        NakamaManager::Fetchers().GetInventoryItems = [](NakamaManager& n) { return n.GetInventoryItems(); };
        nakama->SetConnection(LocalConnection());
    }
    // Without this the hook would stay in place for tests that run later in the same process.
    ~EconomyTest() override { NakamaManager::Fetchers() = saved; }

    NakamaConnectionData LocalConnection() {
        auto data = Connection();
        // The server was started with port 0, so the system chose the port and it has to be read
        // back.
        data.Port = local.Server().Port();
        data.ServerKey = local.Server().GetOptions().serverKey;
        return data;
    }
    TestServer& Local() { return local.Server(); }
    // The text is captured by value, so the same answer serves every later call until the
    // procedure is installed again.
    void Reply(const std::string& id, const json& reply) {
        Local().OnRpc(id, [text = reply.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });
    }
    // The economy's calls since the last clear, in order: its procedures and the owned list's read.
    std::vector<std::string> EconomyCalls() {
        std::vector<std::string> calls;
        for (const auto& call : Local().Calls()) {
            std::string what;
            // The procedure's name is inside the body. A call without one gives an empty name,
            // which the filter below drops.
            if (call.kind == "rpc") what = json::parse(call.body).value("id", "");
            // A storage read names no procedure, so it is recognised by the record's key in its
            // body.
            if (call.kind == "POST /v2/storage" && call.body.find("inventory_wallet") != std::string::npos) {
                what = "inventory_wallet";
            }
            if (std::find(kEconomyCalls.begin(), kEconomyCalls.end(), what) != kEconomyCalls.end()) calls.push_back(what);
        }
        return calls;
    }
    void Login() {
        ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
        // Drops the calls made while connecting, so EconomyCalls reports the bulk fetch alone.
        Local().ClearCalls();
        Await(nakama->FetchServerData());
    }
    // The next run of the app: a new facade on the same device.
    void FreshFacade() {
        nakama->Shutdown();
        nakama = std::make_shared<NakamaManager>();
        nakama->SetConnection(LocalConnection());
    }
    // Null when the catalogue has no such item.
    std::shared_ptr<InventoryItem> Item(const std::string& name) {
        auto* found = nakama->inventoryItemDictionary.Find(name);
        return found ? *found : nullptr;
    }
    bool Owns(const std::string& name) {
        const auto& owned = nakama->ownedInventoryItemList;
        return std::find(owned.begin(), owned.end(), name) != owned.end();
    }

    RecordingPlatform platform{data.path};
    std::shared_ptr<BIManager> analytics = std::make_shared<BIManager>(Market::Myket, false);
    LocalGameServer local;
    NakamaManager::FetchHooks saved = NakamaManager::Fetchers();
};

TEST_F(EconomyTest, TheBulkFetchLoadsTheEconomyOncePerFacade) {
    Login();
    // Equal lists prove both the order and that nothing was asked twice.
    EXPECT_EQ(EconomyCalls(), kEconomyCalls);
    const auto& catalogue = local.Economy().Fixtures().catalogue;
    size_t items = 0;
    // Each element is an object that can hold several items, so the sizes are added up; the
    // array's own length would count the groups.
    for (const auto& element : catalogue["items"]) items += element.size();
    EXPECT_EQ(nakama->inventoryItemDictionary.Count(), items);
    // A new player owns exactly the free items.
    EXPECT_EQ(nakama->ownedInventoryItemList, local.Economy().FreeItems());
    ASSERT_EQ(nakama->economyDictionary.size(), 3u);
    EXPECT_EQ(nakama->economyDictionary[Category::Shop].Count(), 12u);
    EXPECT_EQ(nakama->economyDictionary[Category::Shop].Keys().front(), "com.vorlane.pemtar.coin1");
    EXPECT_TRUE(nakama->economyDictionary[Category::Inventory].ContainsKey("cosmetic_sticker_love"));
    EXPECT_EQ(nakama->economyDictionary[Category::Offer].Count(), 1u);

    // A second login on the same facade (after a dropped socket) fetches none of it.
    Local().ClearCalls();
    // The loaded catalogue makes the facade skip the whole step, the owned list's read included.
    Await(nakama->FetchServerData());
    EXPECT_TRUE(EconomyCalls().empty());

    // A fresh facade loads everything again.
    FreshFacade();
    Login();
    EXPECT_EQ(EconomyCalls(), kEconomyCalls);
    EXPECT_EQ(nakama->economyDictionary[Category::Shop].Count(), 12u);
}

TEST_F(EconomyTest, APlayerWithoutAnOwnedRecordOwnsNothing) {
    Login();
    // Without this the check for an empty list further down would prove nothing.
    ASSERT_FALSE(nakama->ownedInventoryItemList.empty());
    // Removes the record on the server only; the client still holds its old list until the reload.
    local.Server().World().With([&](TestServerWorld::Data& world) {
        world.storage.erase({"UserData", "inventory_wallet", nakama->NakamaUserId});
    });
    // A missing record must empty the list, not leave the earlier one standing.
    Await(nakama->GetInventoryWallet());
    EXPECT_TRUE(nakama->ownedInventoryItemList.empty());
    EXPECT_FALSE(Owns("cosmetic_frame_default"));
}

TEST_F(EconomyTest, AnEmptyCatalogueIsAskedAgainWhileTheStoredListsStay) {
    // An empty array is still a well-formed reply, so the fetch goes on to the other lists.
    Reply(BackendRPCId::RPCIdListInventoryItems, {{"items", json::array()}});
    Login();
    EXPECT_EQ(EconomyCalls(), kEconomyCalls);
    EXPECT_TRUE(nakama->inventoryItemDictionary.Empty());
    EXPECT_EQ(nakama->economyDictionary[Category::Shop].Count(), 12u);

    // The server's lists change; the next login reads the catalogue, and keeps the lists it has.
    local.Economy().InstallRpcs();
    // Has to follow InstallRpcs, which would otherwise put the full shop list back.
    Reply(BackendRPCId::RPCIdListStoreItemsShop, {{"category", "shop"}, {"store_items", json::array()}});
    Local().ClearCalls();
    Await(nakama->FetchServerData());
    // The empty catalogue alone makes the whole step run again, with all five calls.
    EXPECT_EQ(EconomyCalls(), kEconomyCalls);
    EXPECT_FALSE(nakama->inventoryItemDictionary.Empty());
    // The server now answers with no shop entries, yet the 12 from the first load stay: a category
    // already stored is not replaced.
    EXPECT_EQ(nakama->economyDictionary[Category::Shop].Count(), 12u);
}

TEST_F(EconomyTest, AReplyForAnotherListLeavesItsCategoryForTheNextLoad) {
    // The empty catalogue is what lets the second fetch below run the economy step again; with a
    // full one the step would be skipped and the inventory list would stay missing.
    Reply(BackendRPCId::RPCIdListInventoryItems, {{"items", json::array()}});
    // The inventory procedure answers with a list that calls itself "shop".
    Reply(BackendRPCId::RPCIdListStoreItemsInventory, {{"category", "shop"}, {"store_items", json::array()}});
    Login();
    // Asked with count because operator[] on a standard map would insert the missing category.
    EXPECT_EQ(nakama->economyDictionary.count(Category::Inventory), 0u);
    // The offers are asked for after the inventory list, so this shows that the wrong reply did
    // not end the fetch.
    EXPECT_EQ(nakama->economyDictionary.count(Category::Offer), 1u);
    EXPECT_TRUE(console.Contains("the reply for the inventory list names another category"));
    // Nothing to price it by: the cosmetic is not for sale.
    EXPECT_FALSE(nakama->CanBuyStoreItem(Category::Inventory, "cosmetic_sticker_love"));

    local.Economy().InstallRpcs();
    Local().ClearCalls();
    Await(nakama->FetchServerData());
    EXPECT_TRUE(nakama->economyDictionary[Category::Inventory].ContainsKey("cosmetic_sticker_love"));
    EXPECT_TRUE(nakama->CanBuyStoreItem(Category::Inventory, "cosmetic_sticker_love"));
}

TEST_F(EconomyTest, AMalformedReplyEndsTheFetchAndKeepsWhatCameBefore) {
    struct Case {
        const char* name;
        std::string id;
        json reply;
        size_t lists;  // stored before the failure
    };
    // The catalogue is read first, so its failure leaves 0 lists. The offers are read last, so by
    // then the shop and inventory lists are stored, which makes 2.
    const Case cases[] = {
        {"a catalogue without items", BackendRPCId::RPCIdListInventoryItems, {{"list", json::array()}}, 0},
        {"an offer amount as a word", BackendRPCId::RPCIdListStoreItemsOffer,
         {{"category", "offer"}, {"store_items", {{{"x", {{"cost", {{"currencies", {{"gems", "many"}}}}}}}}}}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a facade without lists, or the count at the end would include those of
        // the case before.
        FreshFacade();
        // Takes back the reply scripted by the case before.
        local.Economy().InstallRpcs();
        Reply(c.id, c.reply);
        ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
        auto fetching = nakama->FetchServerData();
        // Waits by hand so that GetResult, which rethrows the failure, can be called inside
        // EXPECT_THROW.
        ASSERT_TRUE(RunUntil([&] { return fetching.IsCompleted(); }));
        EXPECT_THROW(fetching.GetResult(), NakamaException);
        EXPECT_EQ(nakama->economyDictionary.size(), c.lists);
    }
}

TEST_F(EconomyTest, CanBuyLooksAtTheFirstCurrencyAgainstItsBalance) {
    // Builds a store list with the single entry "item" at the given price.
    auto list = [](std::vector<CurrencyData> price) {
        StoreList entries;
        auto entry = std::make_shared<InventoryStoreItem>();
        entry->ItemName = "item";
        entry->Cost.Currencies = std::move(price);
        entries.TryAdd("item", entry);
        return entries;
    };
    struct Case {
        const char* name;
        std::vector<CurrencyData> price;
        int32_t coins;
        int32_t gems;
        bool can;
    };
    const CurrencyData freeCoins{CurrencyType::Coin, 0, std::nullopt};
    // Only the first currency counts, and an amount of 0 is no price: the first row is refused
    // although 100 gems would cover the second currency's 5. A balance equal to the price is
    // enough, so 500 coins buy at 500 and 499 do not, even with 1000 gems beside them. Real money
    // is refused whatever the balances are.
    const Case cases[] = {
        {"a first amount of 0 with an affordable second", {freeCoins, {CurrencyType::Gem, 5, std::nullopt}}, 100, 100, false},
        {"exactly the coins", {{CurrencyType::Coin, 500, std::nullopt}}, 500, 0, true},
        {"a coin short", {{CurrencyType::Coin, 500, std::nullopt}}, 499, 1000, false},
        {"exactly the gems", {{CurrencyType::Gem, 30, std::nullopt}}, 0, 30, true},
        {"a gem short", {{CurrencyType::Gem, 30, std::nullopt}}, 1000, 29, false},
        {"real money", {{CurrencyType::RealMoney, 25000, std::nullopt}}, 100000, 100000, false},
        {"no price", {}, 100, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the facade, so this test needs neither a connection nor a fetch.
        nakama->economyDictionary[Category::Inventory] = list(c.price);
        nakama->Wallet->Coins = c.coins;
        nakama->Wallet->Gems = c.gems;
        EXPECT_EQ(nakama->CanBuyStoreItem(Category::Inventory, "item"), c.can);
    }
    // The three ways to have no price besides an empty one: a name not in the list, a category
    // never loaded, and a null entry under a known name.
    EXPECT_FALSE(nakama->CanBuyStoreItem(Category::Inventory, "not listed"));
    EXPECT_FALSE(nakama->CanBuyStoreItem(Category::Offer, "item"));
    nakama->economyDictionary[Category::Inventory].Set("item", nullptr);
    EXPECT_FALSE(nakama->CanBuyStoreItem(Category::Inventory, "item"));
}

TEST_F(EconomyTest, BuyRepliesReadAsTheStatusTriple) {
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    struct Case {
        const char* name;
        json reply;
        StatusTriple result;
    };
    // "status" alone decides success. Without a code the result is 200 on success and 404 on
    // failure, and without a message a failure reads "error". A success drops its message, as the
    // first row shows, and a code of 200 without "status" is still a failure.
    const Case cases[] = {
        {"status true", {{"status", true}, {"message", "kept out"}}, {true, 200, ""}},
        {"status false alone", {{"status", false}}, {false, 404, "error"}},
        {"code 200 without status", {{"code", 200}}, {false, 200, "error"}},
        {"a refusal", {{"status", false}, {"code", 402}, {"message", "not enough gems"}}, {false, 402, "not enough gems"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reply(BackendRPCId::RPCIdBuyStoreItem, c.reply);
        Local().ClearCalls();
        // The quotes in the name check that it is escaped in the request.
        EXPECT_EQ(Await(nakama->BuyStoreItem(Category::Inventory, "cosmetic \"love\"")), c.result);
        const auto calls = Local().CallsOf("rpc");
        ASSERT_EQ(calls.size(), 1u);
        // The payload is JSON text inside the JSON body, hence the two parses.
        const auto sent = json::parse(json::parse(calls[0].body).value("payload", "{}"));
        EXPECT_EQ(sent, (json{{"category", "inventory"}, {"store_item", "cosmetic \"love\""}}));
    }
}

TEST_F(EconomyTest, APurchaseChangesTheServersWalletAndOwnedList) {
    Login();
    // Balances before the purchase; the later checks are differences from these.
    const int32_t coins = nakama->Wallet->Coins;
    const int32_t gems = nakama->Wallet->Gems;
    ASSERT_TRUE(nakama->CanBuyStoreItem(Category::Inventory, "cosmetic_sticker_love"));
    EXPECT_EQ(Await(nakama->BuyStoreItem(Category::Inventory, "cosmetic_sticker_love")), (StatusTriple{true, 200, ""}));
    // The client changes nothing itself; the reloads show the server's change.
    EXPECT_EQ(nakama->Wallet->Coins, coins);
    EXPECT_FALSE(Owns("cosmetic_sticker_love"));
    (void)Await(nakama->GetSelfNakamaUserData());
    // The profile read above brings the wallet, and this read brings the owned list, so both are
    // needed to see a purchase.
    Await(nakama->GetInventoryWallet());
    // The sticker costs 500 coins, and the gems must stay as they were.
    EXPECT_EQ(nakama->Wallet->Coins, coins - 500);
    EXPECT_EQ(nakama->Wallet->Gems, gems);
    EXPECT_TRUE(Owns("cosmetic_sticker_love"));

    // The server's refusals, each with its code; nothing changes.
    struct Case {
        const char* name;
        Category category;
        const char* item;
        int code;
    };
    const Case refusals[] = {
        {"owned already", Category::Inventory, "cosmetic_sticker_love", 409},
        {"not listed", Category::Inventory, "cosmetic_frame_gold", 404},
        {"a pack for real money", Category::Shop, "com.vorlane.pemtar.coin1", 400},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        // Sent without asking CanBuyStoreItem first, so the answer is the server's own.
        const auto result = Await(nakama->BuyStoreItem(c.category, c.item));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.code, c.code);
    }
    nakama->Wallet->Gems = 0;  // the server's balance decides, not the client's copy
    EXPECT_TRUE(Await(nakama->BuyStoreItem(Category::Inventory, "cosmetic_avatar_opponent_boy")).success);
    (void)Await(nakama->GetSelfNakamaUserData());
    // The reload replaces the 0 written above with the server's balance less the avatar's 30 gems.
    EXPECT_EQ(nakama->Wallet->Gems, gems - 30);
    EXPECT_FALSE(nakama->CanBuyStoreItem(Category::Inventory, "cosmetic_chat_clock"));  // 15 gems, 10 left
    const auto poor = Await(nakama->BuyStoreItem(Category::Inventory, "cosmetic_chat_clock"));
    // The server refuses the same purchase that the client's own test has just turned down.
    EXPECT_EQ(poor, (StatusTriple{false, 402, "not enough gems"}));
    Await(nakama->GetInventoryWallet());
    // Compares with the server's own list, so a refused purchase that still added an item would
    // show.
    EXPECT_EQ(nakama->ownedInventoryItemList, local.Economy().OwnedItems(nakama->NakamaUserId));
    EXPECT_TRUE(Owns("cosmetic_avatar_opponent_boy"));
    EXPECT_FALSE(Owns("cosmetic_chat_clock"));
}

TEST_F(EconomyTest, EquippingSendsItsEventAndChangesTheProfile) {
    Login();
    ASSERT_TRUE(Await(nakama->BuyStoreItem(Category::Inventory, "cosmetic_avatar_opponent_boy")).success);
    auto avatar = Item("cosmetic_avatar_opponent_boy");
    ASSERT_NE(avatar, nullptr);
    // The rarity is part of the event's name below, so a changed fixture fails here first.
    ASSERT_EQ(avatar->RarityType, InventoryRarityType::Rare);
    const int32_t level = nakama->selfNakamaUserData->Level;
    EXPECT_TRUE(Await(nakama->SetInventoryCurrentItem(avatar)));
    // The name joins the item's type, rarity, key and the player's level with colons. The list
    // holds this one entry, so the purchase before it sent no design event.
    EXPECT_EQ(platform.DesignIds(),
              (std::vector<std::string>{"Cosmetic set:avatar:Rare:cosmetic_avatar_opponent_boy:" + std::to_string(level)}));
    // Read again from the server, which shows that the change was stored there.
    EXPECT_EQ(Await(nakama->GetSelfNakamaUserData())->AvatarName, "cosmetic_avatar_opponent_boy");

    // An item the player does not own, one of another set, and a pack that is not worn.
    EXPECT_FALSE(Await(nakama->SetInventoryCurrentItem("chat", "cosmetic_chat_clock")));
    EXPECT_FALSE(Await(nakama->SetInventoryCurrentItem("frame", "cosmetic_board_default")));
    EXPECT_FALSE(Await(nakama->SetInventoryCurrentItem("sticker", "cosmetic_sticker_default")));
    // A default item can be put on without buying, since it is among the free ones.
    EXPECT_TRUE(Await(nakama->SetInventoryCurrentItem("board", "cosmetic_board_default")));
    EXPECT_EQ(Await(nakama->GetSelfNakamaUserData())->Board, "cosmetic_board_default");

    // The reply decides: no "validData" is a refusal.
    Reply(BackendRPCId::RPCIdSetCurrentCosmetic, {{"status", true}});
    // The avatar is owned and was accepted a moment ago, so only the missing "validData" can cause
    // the refusal.
    EXPECT_FALSE(Await(nakama->SetInventoryCurrentItem(avatar)));
    Reply(BackendRPCId::RPCIdSetCurrentCosmetic, {{"validData", true}});
    // No such item exists, yet the call succeeds: the client does not check the name itself.
    EXPECT_TRUE(Await(nakama->SetInventoryCurrentItem("line", "anything")));
}

}  // namespace
