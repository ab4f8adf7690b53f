// The two store adapters over a scripted billing plugin, and the desktop's billing with its store
// sheet's answers and the unconsumed purchases it keeps on disk.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/StoreBillingPurchaseHandler.h"
#include "engine/Console.h"
#include "sdk/billing/DesktopBillingPlugin.h"
#include "sdk/billing/FakeBillingPlugin.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace {

// Drives the Bazaar and Myket purchase adapters, and the desktop billing plugin, through their
// events. The adapter tests hand a FakeBillingPlugin to an adapter, start a purchase and then
// raise the store's answer by hand; the adapter's callbacks append to a Results, whose counts show
// how often a manager would have been told. The desktop test listens to the plugin's own events
// and opens the same file again in later instances to see what outlives the first one.
std::shared_ptr<ShopStoreItem> Pack(const std::string& sku) {
    auto pack = std::make_shared<ShopStoreItem>();
    pack->ItemName = sku;
    pack->Cost.Sku = sku;
    pack->Cost.Price = "25000";
    return pack;
}

// What an adapter reported to its manager.
struct Results {
    std::vector<SuccessPurchase> successes;
    std::vector<FailedPurchase> failures;
    // The callback captures a pointer to this object, so a Results must stay in place, neither
    // moved nor destroyed, for as long as an adapter may call it.
    PurchaseHandler::SuccessCallback Success() {
        return [this](const SuccessPurchase& p) { successes.push_back(p); };
    }
    PurchaseHandler::FailureCallback Failure() {
        return [this](const FailedPurchase& f) { failures.push_back(f); };
    }
};

// The plugin is passed in rather than made here, so a test can keep its own pointer to script
// answers, and several adapters can share one plugin.
std::unique_ptr<StoreBillingPurchaseHandler> Make(bool myket, std::shared_ptr<FakeBillingPlugin> billing) {
    if (myket) return std::make_unique<MyketPurchaseHandler>(billing, "myket-key");
    return std::make_unique<BazaarPurchaseHandler>(billing, "bazaar-key");
}

struct StoreCase {
    const char* name;
    bool myket;
    // The text contains the adapter's class name, so finding it in the log also shows that Make
    // chose the right adapter.
    const char* purchaseLog;
};
const std::vector<StoreCase> kStores{{"Bazaar", false, "Purchasing with BazaarPurchaseHandler"},
                                     {"Myket", true, "Purchasing with MyketPurchaseHandler"}};

// One store's adapter over its own scripted billing, with the log and the results it gave.
struct StoreRun {
    // Members are initialised in declaration order, so billing already holds its plugin when Make
    // receives it. Declaring adapter before billing would pass on a pointer not yet constructed.
    explicit StoreRun(const StoreCase& store) : adapter(Make(store.myket, billing)) {}
    void Buy(const std::string& sku) { adapter->Purchase(Pack(sku), results.Success(), results.Failure()); }

    // Declared first so that it exists before the adapter is constructed. The tests unpack a
    // StoreRun by position, so reordering these four members also changes what the names in their
    // structured bindings refer to.
    ConsoleCapture console;
    std::shared_ptr<FakeBillingPlugin> billing = std::make_shared<FakeBillingPlugin>();
    std::unique_ptr<StoreBillingPurchaseHandler> adapter;
    Results results;
};

}  // namespace

TEST(StoreBillingAdapters, APaymentReachesTheManagerOnceWithTheStoresProductAndToken) {
    for (const auto& store : kStores) {
        SCOPED_TRACE(store.name);
        StoreRun run(store);
        auto& [console, billing, adapter, results] = run;
        // Myket starts its billing when it is made; Bazaar waits for its manager.
        EXPECT_EQ(billing->startedWithKeys.size(), store.myket ? 1u : 0u);
        run.Buy("com.vorlane.pemtar.gem2");
        EXPECT_TRUE(console.Contains(store.purchaseLog));
        ASSERT_EQ(billing->purchases, std::vector<std::string>{"com.vorlane.pemtar.gem2"});

        billing->SucceedLast("token-1");
        billing->SucceedLast("token-2");  // a second event for the same purchase is not a second result
        ASSERT_EQ(results.successes.size(), 1u);
        EXPECT_EQ(results.successes[0].productId, "com.vorlane.pemtar.gem2");
        // The first token has to stay: token-2 here would mean the later event had replaced the
        // result already given.
        EXPECT_EQ(results.successes[0].transactionID, "token-1");
        EXPECT_EQ(results.successes[0].orderID, "");
        EXPECT_TRUE(results.failures.empty());
    }
}

TEST(StoreBillingAdapters, ACancelIsAFailedHandlerAndARefusedConsumeIsOnlyLogged) {
    for (const auto& store : kStores) {
        SCOPED_TRACE(store.name);
        StoreRun run(store);
        auto& [console, billing, adapter, results] = run;
        run.Buy("com.vorlane.pemtar.coin1");
        billing->FailLast("USER_CANCELED");
        ASSERT_EQ(results.failures.size(), 1u);
        EXPECT_EQ(results.failures[0].PurchaseFailReason, PurchaseFailReason::PurchaseFailedHandler);
        // Comparing with store.myket checks both directions: Myket must log this event text, and
        // Bazaar must not.
        EXPECT_EQ(console.Contains("purchaseFailedEvent: USER_CANCELED"), store.myket);

        // Set before ConsumeProduct so that the fake refuses the call instead of accepting it.
        billing->consumeError = "not owned";
        adapter->ConsumeProduct("com.vorlane.pemtar.coin1");
        EXPECT_EQ(billing->consumes, std::vector<std::string>{"com.vorlane.pemtar.coin1"});
        EXPECT_TRUE(console.Contains(store.myket ? "consumePurchaseFailedEvent: not owned" : "not owned"));
        // Still the single failure from the cancel. A refused consume must not come back through
        // the purchase callbacks, where it would look like a second failed purchase.
        EXPECT_EQ(results.failures.size(), 1u);
        EXPECT_TRUE(results.successes.empty());
    }
}

TEST(StoreBillingAdapters, OnlyTheAdapterWhosePurchaseRunsTakesAnEvent) {
    // All three adapters share this plugin, so an event raised on it is not addressed to one of
    // them; each has to work out whether the event answers its own purchase.
    auto billing = std::make_shared<FakeBillingPlugin>();
    Results idle, earlier, running;
    auto idleAdapter = Make(false, billing);  // nothing asked: hears every event, takes none
    auto earlierAdapter = Make(false, billing);
    earlierAdapter->Purchase(Pack("com.vorlane.pemtar.coin1"), earlier.Success(), earlier.Failure());
    // Shut down while its purchase is still unanswered. It asked for the same product as the
    // running adapter, so comparing product names alone would not keep it from taking the later
    // event.
    earlierAdapter->Shutdown();  // its manager was replaced
    auto runningAdapter = Make(false, billing);
    runningAdapter->Purchase(Pack("com.vorlane.pemtar.coin1"), running.Success(), running.Failure());

    // The running adapter waits for coin1, not gem6. Had it taken this event, its one result would
    // carry the transaction ID "other" instead of "mine".
    billing->purchaseSucceeded.Raise(BillingPurchase{"com.vorlane.pemtar.gem6", "other"});  // not asked by anyone
    billing->SucceedLast("mine");
    EXPECT_TRUE(idle.successes.empty());
    EXPECT_TRUE(earlier.successes.empty());
    ASSERT_EQ(running.successes.size(), 1u);
    EXPECT_EQ(running.successes[0].transactionID, "mine");

    billing->FailLast();  // after its one result the adapter takes nothing more
    EXPECT_TRUE(running.failures.empty());
}

TEST(DesktopBilling, TheSheetPaysWithAFreshTokenAndKeepsThePurchaseUntilItIsConsumed) {
    TempDataFolder data;
    const auto file = data.path / "billing-bazaar.json";
    std::vector<std::string> sheets;
    std::vector<BillingPurchase> paid;
    std::vector<std::string> failed;
    {
        // Lives only inside this block, so that afterwards the file is the only thing carrying
        // purchases over to the next instance.
        DesktopBillingPlugin billing("Bazaar", file);
        auto sheet = billing.sheetRequested.Subscribe([&](const std::string& product) { sheets.push_back(product); });
        auto ok = billing.purchaseSucceeded.Subscribe([&](const BillingPurchase& p) { paid.push_back(p); });
        auto no = billing.purchaseFailed.Subscribe([&](const std::string& e) { failed.push_back(e); });
        EXPECT_THROW(billing.Initialize(""), BillingStartError);
        billing.Initialize("key");

        billing.Purchase("com.vorlane.pemtar.coin1");
        EXPECT_EQ(sheets, std::vector<std::string>{"com.vorlane.pemtar.coin1"});
        EXPECT_EQ(billing.Pending(), "com.vorlane.pemtar.coin1");
        billing.Cancel();
        billing.Purchase("com.vorlane.pemtar.coin1");
        billing.Fail();
        // Cancel and Fail each end the waiting purchase with their own error and leave the product
        // unowned, which is why coin1 can be bought again straight after both.
        EXPECT_EQ(failed, (std::vector<std::string>{"USER_CANCELED", "BILLING_UNAVAILABLE"}));

        billing.Purchase("com.vorlane.pemtar.coin1");
        billing.Pay();
        billing.Purchase("com.vorlane.pemtar.coin2");
        billing.Pay();
        billing.Pay();  // nothing waits any more
        ASSERT_EQ(paid.size(), 2u);
        EXPECT_EQ(paid[0].purchaseToken.size(), 32u);
        EXPECT_NE(paid[0].purchaseToken, paid[1].purchaseToken);
    }
    DesktopBillingPlugin again("Bazaar", file);  // the next run of the game
    again.Initialize("key");
    auto sheet = again.sheetRequested.Subscribe([](const std::string&) {});
    std::vector<std::string> refused;
    auto no = again.purchaseFailed.Subscribe([&](const std::string& e) { refused.push_back(e); });
    // These are the paid coin1 and coin2. The cancelled and the failed attempts at coin1 left
    // nothing in the file.
    ASSERT_EQ(again.Unconsumed().size(), 2u);
    again.Purchase("com.vorlane.pemtar.coin1");
    // The refusal arrives as a purchaseFailed event, not as an exception, so a caller handles it
    // like any other failed purchase.
    EXPECT_EQ(refused, std::vector<std::string>{"ITEM_ALREADY_OWNED"});

    std::vector<BillingPurchase> consumed;
    auto done = again.consumeSucceeded.Subscribe([&](const BillingPurchase& p) { consumed.push_back(p); });
    again.ConsumeProduct("com.vorlane.pemtar.coin1");
    ASSERT_EQ(consumed.size(), 1u);
    // The token was issued by the first instance, so it has to be stored with the product and not
    // made anew on loading.
    EXPECT_EQ(consumed[0].purchaseToken, paid[0].purchaseToken);
    again.Purchase("com.vorlane.pemtar.coin1");
    EXPECT_EQ(again.Pending(), "com.vorlane.pemtar.coin1");
    // A third instance reads the file while the second is still alive, so the consume must already
    // be on disk. Two paid less one consumed leaves coin2; the new coin1 purchase is only pending
    // and does not count.
    EXPECT_EQ(DesktopBillingPlugin("Bazaar", file).Unconsumed().size(), 1u);
}
