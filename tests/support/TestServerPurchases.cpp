#include "tests/support/TestServerPurchases.h"

#include <algorithm>
#include <utility>

#include "tests/support/SelfSignedCertificate.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

TestRpcReply Refuse(int code, const std::string& message) {
    return TestRpcReply::Ok(Json{{"status", false}, {"code", code}, {"message", message}}.dump());
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Page(const std::string& title, const std::string& body) {
    return "<!doctype html><html lang=\"fa\" dir=\"rtl\"><head><meta charset=\"utf-8\"><title>" + Escaped(title) +
           "</title></head><body style=\"font-family:sans-serif;background:#14213d;color:#fff;text-align:center\">"
           "<h1>" + Escaped(title) + "</h1>" + body + "</body></html>";
}

TestHttpReply Html(int status, std::string html) { return TestHttpReply::Raw(status, std::move(html), "text/html; charset=utf-8"); }

// The shop entry of `sku`, by its cost's sku; null when the shop sells no such pack.
const Json* ShopEntry(const Json& shop, const std::string& sku) {
    const auto items = shop.find("store_items");
    if (items == shop.end() || !items->is_array()) return nullptr;
    for (const auto& element : *items) {
        if (!element.is_object() || element.empty()) continue;
        const Json& entry = element.begin().value();
        const auto cost = entry.find("cost");
        if (cost != entry.end() && cost->is_object() && Text(*cost, "sku") == sku) return &entry;
    }
    return nullptr;
}

}  // namespace

TestServerPurchases::TestServerPurchases(TestServer& game, Json shop, uint16_t verifierPort, std::string appToken)
    : game(game), shop(std::move(shop)), appToken(std::move(appToken)) {
    auto certificate = SelfSignedCertificate::Make();
    certificatePem = certificate.certificatePem;
    TestServerOptions options;
    options.tls = true;
    options.port = verifierPort;
    options.certPem = certificate.certificatePem;
    options.keyPem = certificate.privateKeyPem;
    verifier = std::make_unique<TestServer>(options);
}

TestServerPurchases::~TestServerPurchases() = default;

void TestServerPurchases::Install() {
    verifier->OnHttp("POST", kVerifyPath, [this](const TestHttpRequest& r) { return Verify(r); });
    game.OnRpc("purchase_shop_item", [this](const TestRpcCall& c) { return Credit(c); });
    game.OnHttp("GET", kPayPath, [this](const TestHttpRequest& r) { return OpenPage(r); });
    game.OnHttp("GET", std::string(kPayPath) + "/paid", [this](const TestHttpRequest& r) {
        const std::string link = Pay(r.Query("token"));
        if (link.empty()) return Html(404, Page("پرداخت پیدا نشد", ""));
        return Html(200, Page("پرداخت انجام شد", "<p>برای برگشتن به بازی:</p><pre>pemtar '" + Escaped(link) + "'</pre>"));
    });
    game.OnHttp("GET", std::string(kPayPath) + "/cancelled", [this](const TestHttpRequest& r) {
        const std::string link = Cancel(r.Query("token"));
        if (link.empty()) return Html(404, Page("پرداخت پیدا نشد", ""));
        return Html(200, Page("پرداخت لغو شد", "<p>برای برگشتن به بازی:</p><pre>pemtar '" + Escaped(link) + "'</pre>"));
    });
}

std::string TestServerPurchases::VerifierUrl() const {
    return "https://127.0.0.1:" + std::to_string(verifier->Port()) + kVerifyPath;
}

const std::string& TestServerPurchases::VerifierCertificatePem() const { return certificatePem; }

std::string TestServerPurchases::PaymentBaseUrl() const { return game.HttpUrl(); }

void TestServerPurchases::ScriptVerifierStatuses(std::vector<int> statuses) {
    std::lock_guard lock(mutex);
    verifierStatuses.insert(verifierStatuses.end(), statuses.begin(), statuses.end());
}

std::vector<TestServerPurchases::VerifierRequest> TestServerPurchases::VerifierRequests() const {
    std::lock_guard lock(mutex);
    return verifierRequests;
}

void TestServerPurchases::AcceptStoreToken(const std::string& token, const std::string& sku) {
    std::lock_guard lock(mutex);
    storeTokens[token] = sku;
}

void TestServerPurchases::ScriptCreditRefusals(int count) {
    std::lock_guard lock(mutex);
    creditRefusals = count;
}

std::vector<std::string> TestServerPurchases::Credited() const {
    std::lock_guard lock(mutex);
    return credited;
}

std::vector<TestServerPurchases::Payment> TestServerPurchases::Payments() const {
    std::lock_guard lock(mutex);
    return payments;
}

TestHttpReply TestServerPurchases::Verify(const TestHttpRequest& request) {
    const Json body = Json::parse(request.body, nullptr, false);
    VerifierRequest seen{request.authorization, request.body, {}};
    if (body.is_object()) {
        for (const auto& item : body.items()) seen.keys.push_back(item.key());
    }
    std::lock_guard lock(mutex);
    verifierRequests.push_back(seen);
    if (!verifierStatuses.empty()) {
        const int status = verifierStatuses.front();
        verifierStatuses.pop_front();
        if (status == 0) return TestHttpReply::Drop();
        return TestHttpReply::Json(Json{{"detail", "scripted"}}, status);
    }
    if (request.authorization != "Token " + appToken) return TestHttpReply::Json(Json{{"detail", "bad token"}}, 401);
    const std::vector<std::string> order{"package_name", "market_name", "transaction_id", "sku"};
    const std::string market = Text(body, "market_name");
    if (seen.keys != order || Text(body, "package_name") != "com.vorlane.pemtar" ||
        (market != "MYKET" && market != "VOR-GOLP")) {
        return TestHttpReply::Json(Json{{"detail", "bad body"}}, 400);
    }
    const std::string token = Text(body, "transaction_id");
    if (storeTokens.count(token)) return TestHttpReply::Json(Json{{"detail", "verified before"}}, 409);
    storeTokens[token] = Text(body, "sku");
    return TestHttpReply::Json(Json{{"detail", "verified"}}, 200);
}

TestRpcReply TestServerPurchases::Credit(const TestRpcCall& call) {
    const Json payload = Json::parse(call.payload, nullptr, false);
    if (!payload.is_object()) return Refuse(400, "the payload is no JSON object");
    const std::string sku = Text(payload, "sku");
    const std::string transaction = Text(payload, "transaction_id");
    const Json* entry = ShopEntry(shop, sku);
    if (!entry) return Refuse(404, "no such pack");
    {
        std::lock_guard lock(mutex);
        if (creditRefusals > 0) {
            --creditRefusals;
            return Refuse(503, "crediting unavailable");
        }
        if (transaction.empty()) return Refuse(404, "unknown transaction");
        if (used.count(transaction)) return Refuse(409, "already credited");
        std::string paidSku;
        if (auto token = storeTokens.find(transaction); token != storeTokens.end()) {
            paidSku = token->second;
        } else {
            auto payment = std::find_if(payments.begin(), payments.end(),
                                        [&](const Payment& p) { return p.transactionId == transaction; });
            if (payment == payments.end()) return Refuse(404, "unknown transaction");
            if (payment->state != "paid") return Refuse(402, "not paid");
            paidSku = payment->sku;
        }
        if (paidSku != sku) return Refuse(400, "the transaction paid for another pack");
        used.insert(transaction);
        credited.push_back(transaction);
    }
    Json reward = Json::object();
    if (auto it = entry->find("reward"); it != entry->end() && it->is_object()) reward = *it;
    game.World().With([&](TestServerWorld::Data& data) {
        auto account = data.accounts.find(call.userId);
        if (account == data.accounts.end()) return;
        Json wallet = Json::parse(account->second.wallet, nullptr, false);
        if (!wallet.is_object()) wallet = Json::object();
        if (auto lines = reward.find("currencies"); lines != reward.end() && lines->is_object()) {
            for (const auto& [key, value] : lines->items()) {
                const std::string to = key == "coin" || key == "coins" ? "coins" : key == "gem" || key == "gems" ? "gems" : "";
                if (!to.empty() && value.is_number_integer()) wallet[to] = wallet.value(to, int64_t{0}) + value.get<int64_t>();
            }
        }
        account->second.wallet = wallet.dump();
        account->second.updateTime = TestServerWorld::Now();
    });
    return TestRpcReply::Ok(Json{{"status", true}}.dump());
}

TestHttpReply TestServerPurchases::OpenPage(const TestHttpRequest& request) {
    Payment payment{request.Query("token"), request.Query("sku"), request.Query("deep_link"),
                    request.Query("error_deep_link"), "", "open"};
    if (payment.token.empty() || !ShopEntry(shop, payment.sku) || request.Query("package_name") != "com.vorlane.pemtar" ||
        request.Query("market_name") != "OFF_TW_ZARINPAL" || payment.successLink.empty() || payment.errorLink.empty()) {
        return Html(400, Page("درخواست پرداخت نادرست است", ""));
    }
    {
        std::lock_guard lock(mutex);
        payments.push_back(payment);
    }
    return Html(200, PageHtml(payment.token));
}

std::string TestServerPurchases::PageHtml(const std::string& token) const {
    std::lock_guard lock(mutex);
    auto payment = std::find_if(payments.begin(), payments.end(), [&](const Payment& p) { return p.token == token; });
    if (payment == payments.end()) return Page("پرداخت پیدا نشد", "");
    const Json* entry = ShopEntry(shop, payment->sku);
    std::string price = entry ? Text(entry->at("cost"), "price") : "";
    const std::string query = "?token=" + Escaped(token);
    return Page("پرداخت بسته", "<p>" + Escaped(payment->sku) + "</p><p>" + Escaped(price) + " تومان</p>" +
                                   "<p><a href=\"" + kPayPath + "/paid" + query + "\">پرداخت</a> · <a href=\"" +
                                   kPayPath + "/cancelled" + query + "\">انصراف</a></p>");
}

std::string TestServerPurchases::Pay(const std::string& token) { return Finish(token, true); }

std::string TestServerPurchases::Cancel(const std::string& token) { return Finish(token, false); }

std::string TestServerPurchases::Finish(const std::string& token, bool paid) {
    std::lock_guard lock(mutex);
    auto payment = std::find_if(payments.begin(), payments.end(),
                                [&](const Payment& p) { return p.token == token && p.state == "open"; });
    if (payment == payments.end()) return {};
    if (!paid) {
        payment->state = "cancelled";
        return payment->errorLink;
    }
    payment->state = "paid";
    std::string digits = std::to_string(++transactions);
    payment->transactionId = "A" + std::string(35 - digits.size(), '0') + digits;
    return payment->successLink + "?" + payment->transactionId;
}
