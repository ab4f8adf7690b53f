// The purchase manager on store billing against the local game server: the verifier's answers,
// the crediting and its refusal, the queue, the first-purchase flag, the verifier's request and
// the analytics of a purchase.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/StoreBillingPurchaseHandler.h"
#include "engine/storage/StoredSettings.h"
#include "tests/economy/PurchaseTestFixture.h"

namespace {

// Takes purchases through the manager, a market's adapter and a fake store, with the local server
// as verifier and game backend. A purchase goes from the store's payment to the verifier, then to
// the crediting on the game server, and last to the consuming in the store and the result
// callback. Tests script one of these stages, wait for the results that Record collects, and
// compare them with what the store, the server and the analytics saw. Login comes first, because
// crediting needs the signed-in player.
struct StorePurchaseTest : PurchaseTest {
    // A manager on `market`'s billing, whose store pays every purchase at once with a new token.
    std::shared_ptr<IAPManager> Manager(Market market = Market::Myket, bool autoPay = true) {
        // The fake is the same for every call with this market, so tests can ask for it again to
        // read its purchases and consumes, and a later manager works on the same store.
        auto billing = Billing(market);
        // Without autoPay the test answers each purchase itself through SucceedLast or FailLast.
        if (autoPay) {
            billing->onPurchase = [this](FakeBillingPlugin& store, const std::string&) {
                // Counts up before use, so the first payment carries "store-token-1", the name
                // that several tests expect.
                store.SucceedLast("store-token-" + std::to_string(++tokens));
            };
        }
        std::unique_ptr<PurchaseHandler> adapter;
        if (market == Market::Myket) {
            adapter = std::make_unique<MyketPurchaseHandler>(billing, "myket-key");
        } else {
            adapter = std::make_unique<BazaarPurchaseHandler>(billing, "bazaar-key");
        }
        return std::make_shared<IAPManager>(std::move(adapter), market);
    }
    // Kept in the fixture and not in a manager, so a second manager in the same test goes on with
    // new tokens.
    int tokens = 0;
};

TEST_F(StorePurchaseTest, TheVerifiersAnswerDecidesTheResult) {
    struct Case {
        const char* name;
        std::vector<int> scripted;  // empty: the verifier's own answer (200 for a new token)
        PurchaseResult result;
        bool consumed;
        bool credited;
    };
    const std::string sku = "com.vorlane.pemtar.coin1";
    // Only a plain success is both credited and consumed. A 409 consumes the purchase without
    // crediting it, and the other failures do neither, which leaves the purchase in the store.
    // Even 201 counts as a failure, so a success has to be exactly 200.
    const std::vector<Case> cases{
        {"verified", {}, {true, PurchaseFailReason::None, sku}, true, true},
        {"verified before", {409}, {false, PurchaseFailReason::WasntConsumedBefore, sku}, true, false},
        {"created is no verification", {201}, {false, PurchaseFailReason::VerifyFail, sku}, false, false},
        {"server error", {500}, {false, PurchaseFailReason::VerifyFail, sku}, false, false},
        // A dropped connection is tried once more by the HTTP client: both attempts get no reply.
        {"no reply", {0, 0}, {false, PurchaseFailReason::VerifyFail, sku}, false, false},
    };
    Login();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // The fake store is shared by all cases, so the consumes of the case before must go.
        Billing(Market::Myket)->consumes.clear();
        // Credits and coins add up over the cases, so each case is measured against its own start.
        const size_t creditedBefore = Purchases().Credited().size();
        const int32_t coinsBefore = Coins();
        Purchases().ScriptVerifierStatuses(c.scripted);
        auto manager = Manager();
        manager->TryPurchase(Pack(1), "ShopPage", Record());
        ASSERT_TRUE(WaitForResults(1));
        EXPECT_EQ(results, std::vector<PurchaseResult>{c.result});
        EXPECT_EQ(Billing(Market::Myket)->consumes, c.consumed ? std::vector<std::string>{sku} : std::vector<std::string>{});
        EXPECT_EQ(Purchases().Credited().size(), creditedBefore + (c.credited ? 1 : 0));
        // A credited pack's coins are in the wallet the callback sees: the profile was read again.
        EXPECT_EQ(Coins(), coinsBefore + (c.credited ? 1000 : 0));
        // The flag has to drop after a failure too, or the queue would stay blocked.
        EXPECT_FALSE(manager->isProcessingQueue);
    }
    const auto creditings = Creditings();
    ASSERT_FALSE(creditings.empty());
    // The first crediting comes from the "verified" case, whose payment carried the first token.
    const auto& payload = creditings.front();
    std::vector<std::string> keys;
    for (const auto& item : payload.items()) keys.push_back(item.key());
    // The order of the keys is part of the check, not only their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"sku", "product_id", "transaction_id", "order_id"}));
    EXPECT_EQ(payload["sku"], sku);
    EXPECT_EQ(payload["product_id"], sku);
    EXPECT_EQ(payload["transaction_id"], "store-token-1");
    EXPECT_EQ(payload["order_id"], "");
}

TEST_F(StorePurchaseTest, TheVerifierGetsTheReceiptOnlyOverHttpsToTheBuildsHost) {
    Login();
    struct Case {
        const char* name;
        Market market;
        std::string address;
        const char* marketName;  // none: nothing is sent
    };
    const std::string good = Purchases().VerifierUrl();
    // The plain http address keeps the good one's port and path: the last colon stands before the
    // port, and the text after it is reused. In the last row the host is verify.example, because
    // what stands before the "@" is a user name. A check of how the address begins would take it
    // for the right host.
    const std::vector<Case> cases{
        {"Myket", Market::Myket, good, "MYKET"},
        {"Bazaar", Market::Bazaar, good, "VOR-GOLP"},
        {"plain http", Market::Myket, "http://127.0.0.1:" + good.substr(good.rfind(':') + 1), nullptr},
        {"another host", Market::Myket, "https://verify.example/v1/api/verify/", nullptr},
        {"a user part naming the host", Market::Myket, "https://127.0.0.1@verify.example/v1/api/verify/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        // Both log checks below must see this case's lines only.
        console.Clear();
        const size_t before = Purchases().VerifierRequests().size();
        nakama->VorlaneMarketVerificationURL = c.address;
        auto manager = Manager(c.market);
        manager->TryPurchase(Pack(2), "ShopPage", Record());
        ASSERT_TRUE(WaitForResults(1));
        const auto requests = Purchases().VerifierRequests();
        // A refused address must fail before anything is sent, so the request count stays the
        // same.
        if (!c.marketName) {
            EXPECT_EQ(results[0].reason, PurchaseFailReason::VerifyFail);
            EXPECT_EQ(requests.size(), before);
            EXPECT_TRUE(console.Contains("receipts go only over https"));
            continue;
        }
        ASSERT_EQ(requests.size(), before + 1);
        const auto& request = requests.back();
        EXPECT_EQ(request.authorization, "Token " + IAPManager::AppToken());
        EXPECT_EQ(request.keys, (std::vector<std::string>{"package_name", "market_name", "transaction_id", "sku"}));
        const auto body = nlohmann::json::parse(request.body);
        EXPECT_EQ(body["package_name"], "com.vorlane.pemtar");
        EXPECT_EQ(body["market_name"], c.marketName);
        EXPECT_EQ(body["sku"], "com.vorlane.pemtar.coin2");
        EXPECT_EQ(results[0].success, true);
        // Neither the verifier's token nor the store's purchase token reaches the log whole.
        const std::string token = body["transaction_id"];
        for (const auto& line : console.Lines()) {
            EXPECT_EQ(line.text.find(IAPManager::AppToken()), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        }
    }
}

TEST_F(StorePurchaseTest, WithoutVerificationTheStoresSuccessGoesStraightToCrediting) {
    Login();
    // Read from the facade, so it is set before the purchase starts.
    nakama->UseVorlaneMarketVerification = false;
    // Has to name the token the fake store gives first and the product of Pack(3) below.
    Purchases().AcceptStoreToken("store-token-1", "com.vorlane.pemtar.coin3");
    auto manager = Manager();
    manager->TryPurchase(Pack(3), "ShopPage", Record());
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(results[0], (PurchaseResult{true, PurchaseFailReason::None, "com.vorlane.pemtar.coin3"}));
    EXPECT_TRUE(Purchases().VerifierRequests().empty());
    // Step 4 has its own name when no verifier is asked; the other steps match those of a verified
    // purchase.
    EXPECT_EQ(platform.DesignIds(), (std::vector<std::string>{"Shop:Step_2_PurchaseFlag", "Shop:Step_3_MarketSuccess",
                                                              "Shop:Step_4_NoVerificationNeeded", "Shop:Step_5_NakamaVerified",
                                                              "Purchase:Coin:coin3:1"}));
}

TEST_F(StorePurchaseTest, ARefusedCreditingFailsKeepsThePurchaseAndCreditsItAfterTheNextLogin) {
    Login();
    // One refusal only, so the second attempt further down can go through.
    Purchases().ScriptCreditRefusals(1);
    auto manager = Manager();
    manager->TryPurchase(Pack(1), "ShopPage", Record());
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(results[0].reason, PurchaseFailReason::VerifyFail);
    // Consuming before the credit succeeded would lose the purchase in the store, so nothing may
    // be consumed yet.
    EXPECT_TRUE(Billing(Market::Myket)->consumes.empty());
    // The list is static and stored, which lets another manager find it.
    ASSERT_EQ(IAPManager::KeptPurchases().size(), 1u);
    EXPECT_TRUE(platform.DesignIds().back().starts_with("Investigate:Purchase Fail:NakamaFailed:"));

    // The next run: a new manager after the login.
    manager.reset();
    const int32_t coins = Coins();
    auto next = Manager();
    Await(next->CreditKeptPurchases());
    // The same token as in the refused attempt: the player was not charged again.
    EXPECT_EQ(Purchases().Credited(), std::vector<std::string>{"store-token-1"});
    EXPECT_EQ(Billing(Market::Myket)->consumes, std::vector<std::string>{"com.vorlane.pemtar.coin1"});
    EXPECT_TRUE(IAPManager::KeptPurchases().empty());
    EXPECT_EQ(Coins(), coins + 1000);
    EXPECT_EQ(results.size(), 1u);  // no second result for it
}

TEST_F(StorePurchaseTest, AnErrorInsideCreditingEndsThePurchaseOnceAndTheQueueMovesOn) {
    struct Case {
        const char* name;
        std::shared_ptr<ShopStoreItem> pack;
        bool dropSocket;
        const char* log;
    };
    // A copy of the pack whose reward names no currency, which crediting cannot work with.
    auto noCurrency = Pack(4);
    noCurrency->Reward.Currencies.clear();
    const std::vector<Case> cases{
        {"a price that is no number", Pack(4, "25,000"), false, "is not a number"},
        {"a reward without currency", noCurrency, false, "lists no currency"},
        {"the socket drops during the crediting", Pack(4), true, "could not be sent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Login();
        results.clear();
        console.Clear();
        // Leaves the verifier out, so the error arises in the crediting itself.
        nakama->UseVorlaneMarketVerification = false;
        auto manager = Manager();
        // Held before the purchase starts, so the crediting call reaches the server but gets no
        // answer.
        if (c.dropSocket) local.Server().Hold("rpc");
        manager->TryPurchase(c.pack, "ShopPage", Record());
        // Waits behind the failing purchase and shows that the queue moves on.
        manager->TryPurchase(Pack(5), "ShopPage", Record());
        if (c.dropSocket) {
            // The drop must come after the crediting was sent; an earlier one would test a
            // different failure.
            ASSERT_TRUE(RunUntil([&] { return !Creditings().empty(); }));
            local.Server().DropConnection(UserId());
            // Released only after the drop, so the held answer can no longer complete the
            // purchase.
            local.Server().Release("rpc");
        }
        ASSERT_TRUE(WaitForResults(2));
        EXPECT_EQ(results[0], (PurchaseResult{false, PurchaseFailReason::VerifyFail, "com.vorlane.pemtar.coin4"}));
        EXPECT_EQ(results[1].sku, "com.vorlane.pemtar.coin5");  // the next request ran to its own end
        EXPECT_TRUE(console.Contains(c.log));
        // Extra frames give a wrong second callback for the failed purchase time to appear.
        for (int i = 0; i < 5; ++i) loop.RunFrame();
        EXPECT_EQ(results.size(), 2u);
        // An old crediting left in the record would end the next round's wait at once, before its
        // own call arrived.
        local.Server().ClearCalls();
        // Kept purchases outlive the manager, so they are removed here to start the next round
        // with none.
        ProtectedStore::Shared().DeleteKey(IAPManager::kKeptPurchasesKey);
    }
}

TEST_F(StorePurchaseTest, TwoPacksBackToBackRunStrictlyInOrder) {
    Login();
    // The store does not pay by itself here, so the test decides when the first purchase moves on.
    auto manager = Manager(Market::Myket, false);
    auto billing = Billing(Market::Myket);
    manager->TryPurchase(Pack(1), "ShopPage", Record());
    manager->TryPurchase(Pack(2), "Popup_DynamicShopOffer", Record());
    // The second request is accepted but does not reach the store yet.
    EXPECT_EQ(billing->purchases, std::vector<std::string>{"com.vorlane.pemtar.coin1"});
    billing->SucceedLast("first-token");
    for (int i = 0; i < 5; ++i) loop.RunFrame();
    EXPECT_EQ(billing->purchases.size(), 1u);  // still verifying and crediting the first
    ASSERT_TRUE(RunUntil([&] { return billing->purchases.size() == 2; }));
    // Exactly one result at the moment the second purchase starts: the first was reported before
    // its successor began.
    EXPECT_EQ(results, (std::vector<PurchaseResult>{{true, PurchaseFailReason::None, "com.vorlane.pemtar.coin1"}}));
    // Now answers the second purchase, since that is the latest one in the store.
    billing->FailLast();
    ASSERT_TRUE(WaitForResults(2));
    // A failure in the store has its own reason, different from VerifyFail for a refused
    // verification or crediting.
    EXPECT_EQ(results[1], (PurchaseResult{false, PurchaseFailReason::PurchaseFailedHandler, "com.vorlane.pemtar.coin2"}));
    EXPECT_FALSE(manager->isProcessingQueue);
}

TEST_F(StorePurchaseTest, TheFirstPurchaseIsFlaggedOnceAndBothRoadsSendTheirAnalytics) {
    Login();
    auto manager = Manager();
    manager->TryPurchase(Pack(1), "ShopPage", Record());
    manager->TryPurchase(Pack(2), "ShopPage", Record());
    ASSERT_TRUE(WaitForResults(2));
    EXPECT_TRUE(results[0].success && results[1].success);
    EXPECT_EQ(StoredSettings::Shared().GetInt(IAPManager::kHasPurchasedKey), 1);
    // Two purchases raise the general flag twice and the first-purchase flag once, as the stored
    // key is already set for the second.
    EXPECT_EQ(Attributions("first_purchase_flag"), 1u);
    EXPECT_EQ(Attributions("purchase_flag"), 2u);
    // The four steps that each successful purchase sends before its own "Purchase" event.
    const std::vector<std::string> one{"Shop:Step_2_PurchaseFlag", "Shop:Step_3_MarketSuccess",
                                       "Shop:Step_4_PurchaseVerified", "Shop:Step_5_NakamaVerified"};
    std::vector<std::string> expected = one;
    expected.push_back("Purchase:Coin:coin1:1");
    expected.insert(expected.end(), one.begin(), one.end());
    expected.push_back("Purchase:Coin:coin2:1");
    // Ten names in strict order: four steps and coin1's event, then four steps and coin2's event.
    // Any mixing of the two purchases would break the order.
    EXPECT_EQ(platform.DesignIds(), expected);
    EXPECT_EQ(platform.Sent("gameanalytics", "business").size(), 2u);
    EXPECT_EQ(platform.Sent("gameanalytics", "resource").size(), 2u);

    // The failing road: a cancel in the store.
    auto billing = Billing(Market::Myket);
    // Replaces the automatic payment on the store the manager already uses, so no new manager is
    // needed.
    billing->onPurchase = [](FakeBillingPlugin& store, const std::string&) { store.FailLast(); };
    manager->TryPurchase(Pack(3), "ShopPage", Record());
    ASSERT_TRUE(WaitForResults(3));
    EXPECT_EQ(Attributions("purchase_fail"), 1u);
    // The cancelled purchase stops after step 2, as the store never reported a success for step 3.
    EXPECT_EQ(platform.DesignIds().back(), "Shop:Step_2_PurchaseFlag");
    // The adapter is started again after a reported failure.
    EXPECT_EQ(billing->startedWithKeys.size(), 3u);
}

}  // namespace
