// The web payment against the local game server's payment pages: the link the browser opens,
// the return links the coordinator hears, the crediting of a paid pack, and a payment left in
// the browser, on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/NakamaGameServer.h"
#include "economy/ZarinpalPurchaseHandler.h"
#include "engine/Scene.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/IGameServer.h"
#include "framework/network/RequestHandler.h"
#include "tests/economy/PurchaseTestFixture.h"

namespace {

// The clock is frozen at this value, and it comes back as the tail of every payment token, so
// expected tokens can be written out in full, such as "..._com.vorlane.pemtar.coin1_1767000000".
constexpr int64_t kNow = 1767000000;
// Ends in "?", so the game's own link becomes the whole query of the local page's address. The App
// helper depends on that when it appends to it.
const std::string kLinkBase = "http://127.0.0.1:7350/api/dl/?";

// Joins the three parties of a web payment: a handler that asks the platform to open a link, the
// local server that records the payment when the link is fetched, and the coordinator that
// receives the return link. A test plays the player by calling OpenInBrowser, then Return or a
// focus event, then Advance to let time pass.
struct WebPaymentTest : PurchaseTest {
    WebPaymentTest() {
        // The finder and the clock are process-wide, not members of the fixture, so whatever is
        // installed here outlives the test unless the destructor undoes it.
        IGameServer::InstallFinder(&NakamaGameServer::FindRegistered);
        ZarinpalPurchaseHandler::UnixSeconds() = [] { return kNow; };
        nakama->DeepLinkBaseUrl = kLinkBase;
    }
    ~WebPaymentTest() override {
        // Runs before the members and the base fixture are destroyed, so the saved function is
        // still there to be put back.
        ZarinpalPurchaseHandler::UnixSeconds() = saved;
        IGameServer::InstallFinder(nullptr);
    }
    // Each call gives a separate manager with its own handler. The test has to hold the returned
    // pointer for as long as the purchase should be able to hear its link.
    std::shared_ptr<IAPManager> Manager() {
        return std::make_shared<IAPManager>(std::make_unique<ZarinpalPurchaseHandler>(), Market::Website);
    }
    // The addresses the browser was asked to open, in order.
    std::vector<std::string> Opened() const {
        std::vector<std::string> links;
        // Reads the recorded platform messages afresh on each call, so after the outbox is cleared
        // only later links are returned.
        for (const auto& e : platform.Sent("external", "OpenURL")) links.push_back(e.fields["address"]);
        return links;
    }
    // The browser opens the last link: the payment server records the payment.
    std::string OpenInBrowser() {
        auto opened = Opened();
        // ASSERT macros return without a value and so can't be used in a function that returns a
        // string. The failure is recorded here and the next line leaves by hand, before back()
        // could touch an empty vector.
        EXPECT_FALSE(opened.empty());
        if (opened.empty()) return {};
        auto page = Await(RequestHandler::GetRest(opened.back(), {200}));
        EXPECT_EQ(page.StatusCode, 200);
        auto payments = Purchases().Payments();
        // The newest payment is taken to be the one just opened. An empty token means that the
        // server recorded none.
        return payments.empty() ? std::string() : payments.back().token;
    }
    // Builds a return link as the local server words it: code "300" is the success link, "333" the
    // error link, and text after "300?" is the transaction id.
    std::string App(const std::string& code) { return kLinkBase + "tarnopemtar://game?Tarnowix_DLT_" + code; }
    // Passes the link straight to the coordinator, with no browser or operating system between
    // them.
    void Return(const std::string& link) { coordinator.onDeepLinkActivated(link); }
    void Advance(double seconds) {
        Clock().Advance(seconds);
        // Moving the clock runs nothing by itself. The frames let due timers fire and give the
        // work they set off a few more frames to finish.
        for (int i = 0; i < 3; ++i) loop.RunFrame();
    }

    // Member initializers run before the constructor's body, so this copies the real clock
    // function before the body replaces it.
    std::function<int64_t()> saved = ZarinpalPurchaseHandler::UnixSeconds();
    Scene scene{loop};
    // The scene owns this component and the fixture only refers to it, so the scene must be
    // declared first.
    ClientCoordinator& coordinator = scene.CreateObject("ClientCoordinator").AddComponent<ClientCoordinator>();
};

TEST_F(WebPaymentTest, TheLinkCarriesTheTokenPackAndReturnLinksEncodedInTheirOrder) {
    Login();
    auto manager = Manager();
    manager->TryPurchase(Pack(1), "ShopPage", Record());
    const std::string user = UserId();
    // The token is user id, sku and clock value joined by underscores. In the two return links
    // ":", "/" and "?" are percent-encoded, which keeps their own "?" from being read as part of
    // the outer address.
    const std::string expected =
        Purchases().PaymentBaseUrl() + "/v1/api/pay/zarinpal?token=" + user + "_com.vorlane.pemtar.coin1_1767000000" +
        "&package_name=com.vorlane.pemtar&market_name=OFF_TW_ZARINPAL&sku=com.vorlane.pemtar.coin1" +
        "&deep_link=http%3A%2F%2F127.0.0.1%3A7350%2Fapi%2Fdl%2F%3Ftarnopemtar%3A%2F%2Fgame%3FTarnowix_DLT_300" +
        "&error_deep_link=http%3A%2F%2F127.0.0.1%3A7350%2Fapi%2Fdl%2F%3Ftarnopemtar%3A%2F%2Fgame%3FTarnowix_DLT_333";
    // Comparing the whole list also proves that a single link was opened. It must hold before
    // OpenInBrowser, which fetches the last one.
    ASSERT_EQ(Opened(), std::vector<std::string>{expected});
    // The payment server reads the values back as they were.
    OpenInBrowser();
    const auto payment = Purchases().Payments().back();
    EXPECT_EQ(payment.token, user + "_com.vorlane.pemtar.coin1_1767000000");
    // The encoded forms above have to decode to exactly the App links, or the browser would return
    // to an address the game does not recognise.
    EXPECT_EQ(payment.successLink, App("300"));
    EXPECT_EQ(payment.errorLink, App("333"));
    // The log has the address without its query, which names the player.
    EXPECT_FALSE(console.Contains(payment.token));
}

TEST_F(WebPaymentTest, ThePageOpensOnTheLocalGameServerUnlessAPaymentServerWasChosen) {
    struct Case {
        const char* name;
        std::string host;  // of the game server the game talks to
        bool chosen;
        std::string base;  // empty: the local server's own address
    };
    const std::string deployed = "https://pay.pemtar.example";
    const std::vector<Case> cases{
        {"a local test server serves its own pages", "127.0.0.1", false, ""},
        {"a chosen payment server wins", "127.0.0.1", true, deployed},
        {"a game server elsewhere leaves the deployment's server", "game.pemtar.example", false, deployed},
    };
    Login();
    // Read before any case changes the host, so it is the address of the server that is really
    // running.
    const std::string local = Purchases().PaymentBaseUrl();
    const auto connection = nakama->connection;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outbox gathers links across cases. Without clearing it, the check for exactly one
        // link would fail from the second case on.
        platform.outbox->Clear();
        auto& deployment = DeploymentSettings::Shared();
        // Both settings are written in every case, so none depends on what the case before it
        // left. The deployed address is present even in the first case, which shows that an
        // address alone does not count as chosen.
        deployment.paymentServerBaseUrl = deployed;
        deployment.paymentServerChosen = c.chosen;
        nakama->connection->Host = c.host;
        auto manager = Manager();
        manager->TryPurchase(Pack(1), "ShopPage", Record());
        const auto opened = Opened();
        ASSERT_EQ(opened.size(), 1u);
        const std::string base = c.base.empty() ? local : c.base;
        // Cuts the link just before the payment path. If the path is missing, find gives npos,
        // substr keeps the whole link, and the failed comparison prints it.
        EXPECT_EQ(opened[0].substr(0, opened[0].find("/v1/api/pay/zarinpal?")), base);
        nakama->connection = connection;
    }
}

TEST_F(WebPaymentTest, ThePagesButtonsPayOrCancelAndShowTheCommandThatReturnsToTheGame) {
    struct Case {
        const char* name;
        std::string button;  // the class of the page's button
        std::string state;
        std::string title;
        // Compared as the start of what follows. "300?A" leaves the rest of the transaction id
        // open, while the quote in "333'" closes the command and so proves that a cancelled link
        // carries no id.
        std::string code;    // of the return link shown
    };
    const std::vector<Case> cases{
        {"pay", "pay", "paid", "پرداخت انجام شد", "300?A"},
        {"cancel", "cancel", "cancelled", "پرداخت لغو شد", "333'"},
    };
    Login();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.outbox->Clear();
        auto manager = Manager();
        manager->TryPurchase(Pack(2), "ShopPage", Record());
        ASSERT_EQ(Opened().size(), 1u);
        const auto page = Await(RequestHandler::GetRest(Opened()[0], {200}));
        ASSERT_TRUE(page.Result);
        const std::string& html = *page.Result;
        // The pack and its price as a player reads them, right to left, in Persian digits.
        EXPECT_NE(html.find("dir=\"rtl\""), std::string::npos);
        // These three lines read pack 2, 2,000 coins and 50,000 toman. The digits and the
        // thousands separator are Persian characters, so ASCII "2,000" would not match.
        EXPECT_NE(html.find("بسته سکه <span>۲</span>"), std::string::npos);
        EXPECT_NE(html.find("<span>۲٬۰۰۰</span> سکه"), std::string::npos);
        EXPECT_NE(html.find("<span>۵۰٬۰۰۰</span> تومان"), std::string::npos);
        // Relies on the page writing class directly before href, with one space between them. The
        // address then runs from the end of the marker to the next quote.
        const std::string marker = "class=\"" + c.button + "\" href=\"";
        const size_t at = html.find(marker);
        ASSERT_NE(at, std::string::npos);
        const size_t from = at + marker.size();
        std::string href = html.substr(from, html.find('"', from) - from);
        // An HTML attribute writes "&" as "&amp;". Each round turns five characters into one until
        // none is left, otherwise the server would get parameter names starting with "amp;".
        for (size_t amp; (amp = href.find("&amp;")) != std::string::npos;) href.replace(amp, 5, "&");

        // The href holds only path and query, so the server's base address goes in front. Fetching
        // it is the press of the button.
        const auto done = Await(RequestHandler::GetRest(Purchases().PaymentBaseUrl() + href, {200}));
        ASSERT_TRUE(done.Result);
        // Payments of earlier cases stay in the server's list, and the last one belongs to this
        // case.
        EXPECT_EQ(Purchases().Payments().back().state, c.state);
        EXPECT_NE(done.Result->find(c.title), std::string::npos);
        EXPECT_NE(done.Result->find("<pre>pemtar '" + App(c.code)), std::string::npos);
    }
}

TEST_F(WebPaymentTest, APaidPageCreditsThePackWithItsTransaction) {
    Login();
    const int32_t coins = Coins();
    auto manager = Manager();
    manager->TryPurchase(Pack(2), "ShopPage", Record());
    // The fetch records the payment and yields its token. Pay settles that payment and returns the
    // link the browser would follow back to the game.
    const std::string back = Purchases().Pay(OpenInBrowser());
    ASSERT_FALSE(back.empty());
    Return(back);
    ASSERT_TRUE(WaitForResults(1));
    EXPECT_EQ(results[0], (PurchaseResult{true, PurchaseFailReason::None, "com.vorlane.pemtar.coin2"}));
    // "DLT_300?" is eight characters long, so adding 8 to its position leaves just the transaction
    // id. The id credited must be the one in the link.
    EXPECT_EQ(Purchases().Credited(), std::vector<std::string>{back.substr(back.find("DLT_300?") + 8)});
    EXPECT_EQ(Coins(), coins + 2000);
    // The ids are compared in order: the purchase flag, the market's success, verification, the
    // game server's verification, and last the purchase event itself.
    EXPECT_EQ(platform.DesignIds(), (std::vector<std::string>{"Shop:Step_2_PurchaseFlag", "Shop:Step_3_MarketSuccess",
                                                              "Shop:Step_4_PurchaseVerified", "Shop:Step_5_NakamaVerified",
                                                              "Purchase:Coin:coin2:1"}));
}

TEST_F(WebPaymentTest, EachReturnLinkGivesItsResult) {
    struct Case {
        const char* name;
        std::string code;
        // Empty means the caller must hear nothing, as for a code the coordinator rejects.
        std::optional<PurchaseResult> result;
        // Two kinds of nothing are kept apart: an empty string means a crediting was sent without
        // an id, nullopt that none was sent.
        std::optional<std::string> credited;  // the transaction id the crediting carried
    };
    const std::string sku = "com.vorlane.pemtar.coin1";
    const std::vector<Case> cases{
        {"success with an id", "300?abc", PurchaseResult{false, PurchaseFailReason::VerifyFail, sku}, "abc"},
        {"success without an id", "300", PurchaseResult{false, PurchaseFailReason::VerifyFail, sku}, ""},
        {"error link", "333", PurchaseResult{false, PurchaseFailReason::PurchaseFailedHandler, sku}, std::nullopt},
        {"a code that is no link type", "301", std::nullopt, std::nullopt},
    };
    Login();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        console.Clear();
        // Creditings are counted from the server's recorded calls, so earlier cases' calls must go
        // first.
        local.Server().ClearCalls();
        auto manager = Manager();
        manager->TryPurchase(Pack(1), "ShopPage", Record());
        // The link comes back without the page having been opened, so the server has no payment
        // behind "abc" and the crediting ends in VerifyFail.
        Return(App(c.code));
        if (c.result) {
            ASSERT_TRUE(WaitForResults(1));
            EXPECT_EQ(results, std::vector<PurchaseResult>{*c.result});
        } else {
            // There is no result to wait for, so a few frames give a wrong one the chance to
            // appear.
            for (int i = 0; i < 5; ++i) loop.RunFrame();
            EXPECT_TRUE(results.empty());
            EXPECT_TRUE(console.Contains("Invalid deep link type: 301"));
        }
        const auto creditings = Creditings();
        if (c.credited) {
            ASSERT_EQ(creditings.size(), 1u);
            EXPECT_EQ(creditings[0]["transaction_id"], *c.credited);
            EXPECT_EQ(creditings[0]["sku"], sku);
        } else {
            EXPECT_TRUE(creditings.empty());
        }
        // The store is shared by the managers of all cases. Deleting the key keeps a purchase kept
        // by one case from reaching the next.
        ProtectedStore::Shared().DeleteKey(IAPManager::kKeptPurchasesKey);
    }
}

TEST_F(WebPaymentTest, APaymentLeftInTheBrowserEndsAfterTheGraceTimeAndALateSuccessIsStillCredited) {
    Login();
    const double grace = DeploymentSettings::Shared().webPaymentReturnGraceSeconds;
    auto manager = Manager();
    manager->TryPurchase(Pack(3), "ShopPage", Record());
    const std::string token = OpenInBrowser();
    // The player comes back to the game without a return link, and the grace time starts here.
    broker->AppGainedFocus.Raise();
    Advance(grace - 0.5);
    EXPECT_TRUE(results.empty());  // the return link may still be on its way
    // Now half a second past the grace time, so the purchase ends. It is unsuccessful but has
    // reason None, unlike the error link's PurchaseFailedHandler.
    Advance(1);
    ASSERT_EQ(results, (std::vector<PurchaseResult>{{false, PurchaseFailReason::None, "com.vorlane.pemtar.coin3"}}));
    EXPECT_EQ(Attributions("purchase_fail"), 1u);

    const int32_t coins = Coins();
    // The same token is paid after the game gave up on it. The money has been taken, so the coins
    // must still arrive.
    const std::string back = Purchases().Pay(token);
    Return(back);
    ASSERT_TRUE(RunUntil([&] { return Purchases().Credited().size() == 1; }));
    // The server's record and the client's balance are waited for separately, as one may change
    // frames before the other.
    ASSERT_TRUE(RunUntil([&] { return Coins() == coins + 3000; }));
    EXPECT_EQ(results.size(), 1u);  // the caller heard its one result
    EXPECT_TRUE(console.Contains("abandoned came back paid"));
}

TEST_F(WebPaymentTest, AFocusOrAReturnLinkWithNothingPendingDoesNothing) {
    Login();
    auto manager = Manager();
    broker->AppGainedFocus.Raise();
    // Goes past the grace time, so a timer wrongly started by the focus would have fired by now.
    Advance(DeploymentSettings::Shared().webPaymentReturnGraceSeconds + 1);
    EXPECT_EQ(Attributions("purchase_fail"), 0u);

    Return(App("300?late"));
    Return(App("333"));
    for (int i = 0; i < 5; ++i) loop.RunFrame();
    EXPECT_TRUE(Creditings().empty());
    EXPECT_TRUE(console.Contains("a success link with no payment pending is dropped"));
    EXPECT_TRUE(console.Contains("an error link with no payment pending is dropped"));

    // A payment that ended through its link is not ended again by a later focus.
    manager->TryPurchase(Pack(1), "ShopPage", Record());
    Return(App("333"));
    broker->AppGainedFocus.Raise();
    Advance(DeploymentSettings::Shared().webPaymentReturnGraceSeconds + 1);
    // The one result is the error link's. A grace timer still running would have added a second.
    EXPECT_EQ(results.size(), 1u);
}

}  // namespace
