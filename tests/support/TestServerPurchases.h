#pragma once
// The purchase side of the game's back end, played by the test server:
// - the purchase verifier, on a server of its own over https (a self-signed certificate for
//   127.0.0.1): POST /v1/api/verify/ checks the "Token" authorization and the body's four keys
//   in their order, and answers 200 for a store token seen for the first time, 409 for one seen
//   before, or the next scripted status (0 drops the connection);
// - the web payment server on the game server's address: GET /v1/api/pay/zarinpal with the
//   link's values opens a payment page for the pack; its two buttons record the transaction as
//   paid or cancelled and show the return link to open in the game ("pemtar LINK");
// - "purchase_shop_item" ({"sku", "product_id", "transaction_id", "order_id"}): credits the shop
//   pack's reward currencies to the caller's wallet once per transaction, for a verified store
//   token or a paid web transaction of that pack; an unknown (404), unpaid (402), used (409) or
//   mismatched (400) one is refused as {"status": false, "code", "message"}.
//
// Threads: the handlers run on the servers' threads; every method may be called from any thread.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestServer.h"

class TestServerPurchases {
public:
    static constexpr const char* kVerifyPath = "/v1/api/verify/";
    static constexpr const char* kPayPath = "/v1/api/pay/zarinpal";

    // `shop` is the shop list's reply ({"store_items": [...]}); the verifier listens on
    // `verifierPort` (0: a free one) and expects `appToken`.
    TestServerPurchases(TestServer& game, nlohmann::ordered_json shop, uint16_t verifierPort, std::string appToken);
    ~TestServerPurchases();

    // Serves the procedure, the payment pages and the verifier.
    void Install();

    [[nodiscard]] std::string VerifierUrl() const;  // "https://127.0.0.1:PORT/v1/api/verify/"
    [[nodiscard]] const std::string& VerifierCertificatePem() const;
    [[nodiscard]] std::string PaymentBaseUrl() const;  // the game server's "http://127.0.0.1:PORT"

    // --- verifier
    void ScriptVerifierStatuses(std::vector<int> statuses);
    struct VerifierRequest {
        std::string authorization;
        std::string body;
        std::vector<std::string> keys;  // the body's keys in their order
    };
    [[nodiscard]] std::vector<VerifierRequest> VerifierRequests() const;
    // A store token the server knows without the verifier (a build that verifies nothing).
    void AcceptStoreToken(const std::string& token, const std::string& sku);

    // --- crediting
    // The next `count` creditings are refused with code 503.
    void ScriptCreditRefusals(int count);
    [[nodiscard]] std::vector<std::string> Credited() const;  // transaction ids, in order

    // --- web payment
    struct Payment {
        std::string token;
        std::string sku;
        std::string successLink;
        std::string errorLink;
        std::string transactionId;
        std::string state;  // "open", "paid", "cancelled"
    };
    [[nodiscard]] std::vector<Payment> Payments() const;
    // What the page's buttons do; the return link the page then shows (empty for an unknown token).
    std::string Pay(const std::string& token);
    std::string Cancel(const std::string& token);
    // The pages as a browser gets them.
    [[nodiscard]] std::string PageHtml(const std::string& token) const;

private:
    TestHttpReply Verify(const TestHttpRequest& request);
    TestRpcReply Credit(const TestRpcCall& call);
    TestHttpReply OpenPage(const TestHttpRequest& request);
    std::string Finish(const std::string& token, bool paid);
    // The pack of the payment `token` opened; empty for an unknown token.
    [[nodiscard]] std::string SkuOf(const std::string& token) const;

    TestServer& game;
    nlohmann::ordered_json shop;
    std::string appToken;
    std::string certificatePem;
    std::unique_ptr<TestServer> verifier;

    mutable std::mutex mutex;
    std::deque<int> verifierStatuses;
    std::vector<VerifierRequest> verifierRequests;
    std::map<std::string, std::string> storeTokens;  // token -> product id
    int creditRefusals = 0;
    std::vector<std::string> credited;
    std::set<std::string> used;
    std::vector<Payment> payments;
    int transactions = 0;
};
