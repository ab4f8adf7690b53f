/*
 * Plays both sides of a purchase and then credits it. A transaction becomes creditable in one of
 * two ways: the verifier accepts a store token, or a payment page opened on the game server is
 * finished through its pay link. The crediting RPC looks the transaction up in that shared state,
 * compares the pack it paid for with the requested one, marks it used and then adds the reward to
 * the wallet. Handlers and the test's own calls share the state under one mutex, which is released
 * before the game's world is changed.
 */
#include "tests/support/TestServerPurchases.h"

#include <algorithm>
#include <utility>

#include "sdk/nakama/UrlEncoding.h"
#include "tests/support/SelfSignedCertificate.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::ordered_json;

// A missing key and a value that is not a string both read as empty. Searching a JSON value that
// is not an object finds nothing, so an unparsed body is accepted here too.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The RPC itself succeeds; the refusal is carried in the payload, where the client has to look at
// the status.
TestRpcReply Refuse(int code, const std::string& message) {
    return TestRpcReply::Ok(Json{{"status", false}, {"code", code}, {"message", message}}.dump());
}

// Each source character is replaced once, so the ampersand of an inserted entity is not escaped
// again. Text that is already escaped must not be passed in, or its ampersands would be doubled
// up.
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

// The pages look like a small payment gateway: a card on the game's dark blue, Persian right to
// left, digits in Persian, the return command left to right.
constexpr const char* kStyle =
    "body{margin:0;padding:56px 16px;background:#14213d;color:#14213d;text-align:center;"
    "font-family:'Vazirmatn','Noto Sans Arabic','DejaVu Sans',sans-serif}"
    ".card{max-width:440px;margin:0 auto;padding:28px 28px 24px;background:#fff;border-radius:18px;"
    "box-shadow:0 10px 30px rgba(0,0,0,.35)}"
    ".gateway{color:#7a8499;font-size:14px;margin:0 0 6px}"
    "h1{font-size:26px;margin:0 0 22px}h1.paid{color:#0b8a48}h1.cancelled{color:#c0392b}"
    ".pack{font-size:22px;font-weight:bold;margin:0}"
    ".reward{color:#55607a;font-size:17px;margin:6px 0 0}"
    ".price{font-size:30px;font-weight:bold;color:#0b8a48;margin:18px 0 26px}"
    ".buttons a{display:inline-block;min-width:130px;margin:0 6px;padding:12px 18px;border-radius:12px;"
    "font-size:19px;font-weight:bold;text-decoration:none}"
    ".pay{background:#18a558;color:#fff}"
    ".cancel{background:#e4e7ee;color:#14213d}"
    ".note{color:#7a8499;font-size:13px;margin:22px 0 0}"
    "pre{direction:ltr;text-align:left;white-space:pre-wrap;word-break:break-all;margin:10px 0 0;padding:12px;"
    "background:#f1f3f8;border-radius:10px;font-size:13px;font-family:'DejaVu Sans Mono',monospace}";

// Only the title is escaped here. The body and the title's class go into the markup as they are,
// so callers must escape any text they put in the body.
std::string Page(const std::string& title, const std::string& body, const std::string& titleClass = {}) {
    return "<!doctype html><html lang=\"fa\" dir=\"rtl\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" + Escaped(title) +
           "</title><style>" + kStyle + "</style></head><body><div class=\"card\">"
           "<p class=\"gateway\">درگاه پرداخت آزمایشی</p><h1" + (titleClass.empty() ? "" : " class=\"" + titleClass + "\"") +
           ">" + Escaped(title) + "</h1>" + body + "</div></body></html>";
}

// Empty text is not a number, so a pack key made of a bare currency word keeps its plain name in
// PackLines.
bool AllDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "25000" as "۲۵٬۰۰۰": Persian digits in groups of three; any other text as it is.
std::string PersianNumber(const std::string& digits) {
    if (!AllDigits(digits)) return digits;
    static const char* const kDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the count of digits left is a multiple of three.
        // For "25000" that is index 2, where 5 - 2 = 3; index 0 is excluded so that "250" gets no
        // leading separator.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += "٬";
        out += kDigits[digits[i] - '0'];
    }
    return out;
}

// A number in its own element: an older web view lays out a number run inside Persian text only
// then without overlapping it.
std::string NumberHtml(const std::string& digits) { return "<span>" + Escaped(PersianNumber(digits)) + "</span>"; }

// The member `key` of `object` when it is an object; null otherwise.
const Json* Member(const Json* object, const char* key) {
    // Accepting null lets lookups be chained: a missing outer member passes through the next call
    // as null, with no check in between.
    if (!object || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it != object->end() && it->is_object() ? &*it : nullptr;
}

// The pack as a player reads it, "بسته سکه ۱", and what it gives, "۱۰۰۰ سکه".
std::string PackLines(const Json* entry, const std::string& sku) {
    const std::string prefix = "com.vorlane.pemtar.";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // sku without the prefix is used whole.
    const std::string key = sku.rfind(prefix, 0) == 0 ? sku.substr(prefix.size()) : sku;
    std::string name = Escaped(key);
    for (const auto& [kind, persian] : {std::pair<std::string, std::string>{"coin", "سکه"}, {"gem", "الماس"}}) {
        // A key of "coin1" leaves "1" after the kind and gets the readable name. A key such as
        // "coinbox" fails the digit test and keeps its escaped text.
        if (key.rfind(kind, 0) == 0 && AllDigits(key.substr(kind.size()))) {
            name = Escaped("بسته " + persian + " ") + NumberHtml(key.substr(kind.size()));
        }
    }
    std::string gives;
    if (const Json* currencies = Member(Member(entry, "reward"), "currencies")) {
        for (const auto& [currency, amount] : currencies->items()) {
            const bool coins = currency == "coin" || currency == "coins";
            const bool gems = currency == "gem" || currency == "gems";
            // Currencies other than coins and gems, and amounts that are not integers, are left
            // off the page, in line with what Credit adds to the wallet.
            if (!amount.is_number_integer() || (!coins && !gems)) continue;
            if (!gives.empty()) gives += " و ";
            gives += NumberHtml(std::to_string(amount.get<int64_t>())) + (coins ? " سکه" : " الماس");
        }
    }
    return "<p class=\"pack\">" + name + "</p>" + (gives.empty() ? "" : "<p class=\"reward\">" + gives + "</p>");
}

std::string PriceLine(const Json* entry) {
    const Json* cost = Member(entry, "cost");
    // The price must be a JSON string. A numeric price reads as empty, and the page then has no
    // price line.
    const std::string price = cost ? Text(*cost, "price") : "";
    return price.empty() ? "" : "<p class=\"price\">" + NumberHtml(price) + " تومان</p>";
}

// The page after a button: the pack, then the command that hands the return link to the game.
std::string ReturnPage(bool paid, const Json* entry, const std::string& sku, const std::string& link) {
    return Page(paid ? "پرداخت انجام شد" : "پرداخت لغو شد", PackLines(entry, sku) + "<p class=\"note\">برای برگشتن به بازی این فرمان را اجرا کن:</p><pre>pemtar '" +
                           Escaped(link) + "'</pre>",
                paid ? "paid" : "cancelled");
}

TestHttpReply Html(int status, std::string html) { return TestHttpReply::Raw(status, std::move(html), "text/html; charset=utf-8"); }

// The shop entry of `sku`, by its cost's sku; null when the shop sells no such pack.
const Json* ShopEntry(const Json& shop, const std::string& sku) {
    // Each list element is an object whose first member's value is the entry. The returned pointer
    // refers into `shop` itself, so it stays valid only while that JSON is neither changed nor
    // destroyed.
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
    // The certificate is made afresh for each instance. The public part is kept for
    // VerifierCertificatePem, so that a client can be told to accept it, while the private key
    // goes only into the verifier's options.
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

// The handlers capture this object by plain pointer, so it must still exist whenever either server
// calls them.
void TestServerPurchases::Install() {
    verifier->OnHttp("POST", kVerifyPath, [this](const TestHttpRequest& r) { return Verify(r); });
    game.OnRpc("purchase_shop_item", [this](const TestRpcCall& c) { return Credit(c); });
    game.OnHttp("GET", kPayPath, [this](const TestHttpRequest& r) { return OpenPage(r); });
    for (const bool paid : {true, false}) {
        // Both buttons share one handler, and the captured flag tells them apart. The paths have
        // to match the links PageHtml writes.
        game.OnHttp("GET", std::string(kPayPath) + (paid ? "/paid" : "/cancelled"), [this, paid](const TestHttpRequest& r) {
            const std::string token = r.Query("token");
            const std::string link = paid ? Pay(token) : Cancel(token);
            // Finish gives no link for an unknown token or for a payment already finished, so
            // reloading the result page after a button press answers 404.
            if (link.empty()) return Html(404, Page("پرداخت پیدا نشد", ""));
            const std::string sku = SkuOf(token);
            return Html(200, ReturnPage(paid, ShopEntry(shop, sku), sku, link));
        });
    }
}

std::string TestServerPurchases::VerifierUrl() const {
    // The port is asked of the running server, because the requested one may have been 0.
    return "https://127.0.0.1:" + std::to_string(verifier->Port()) + kVerifyPath;
}

const std::string& TestServerPurchases::VerifierCertificatePem() const { return certificatePem; }

std::string TestServerPurchases::PaymentBaseUrl() const { return game.HttpUrl(); }

void TestServerPurchases::ScriptVerifierStatuses(std::vector<int> statuses) {
    std::lock_guard lock(mutex);
    // New statuses go behind those still waiting. Verify takes one per request, so {500, 200}
    // scripts the next two answers.
    verifierStatuses.insert(verifierStatuses.end(), statuses.begin(), statuses.end());
}

std::vector<TestServerPurchases::VerifierRequest> TestServerPurchases::VerifierRequests() const {
    std::lock_guard lock(mutex);
    return verifierRequests;
}

void TestServerPurchases::AcceptStoreToken(const std::string& token, const std::string& sku) {
    std::lock_guard lock(mutex);
    // The token shares the verifier's map, so sending it to the verifier afterwards answers 409,
    // as if it had been verified before.
    storeTokens[token] = sku;
}

void TestServerPurchases::ScriptCreditRefusals(int count) {
    std::lock_guard lock(mutex);
    // Sets the count instead of adding to it, so 0 cancels refusals that are still outstanding.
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

// The request is recorded before any check, so tests can also inspect those that are refused. A
// scripted status comes next, ahead of the authorization and body checks.
TestHttpReply TestServerPurchases::Verify(const TestHttpRequest& request) {
    const Json body = Json::parse(request.body, nullptr, false);
    VerifierRequest seen{request.authorization, request.body, {}};
    if (body.is_object()) {
        // The ordered JSON type keeps the keys as they were sent; a sorted one would hide the
        // order that is compared below.
        for (const auto& item : body.items()) seen.keys.push_back(item.key());
    }
    std::lock_guard lock(mutex);
    verifierRequests.push_back(seen);
    if (!verifierStatuses.empty()) {
        const int status = verifierStatuses.front();
        // A scripted answer uses up its entry and returns early. Even a scripted 200 does not
        // register the token, so Credit will not know it from this request.
        verifierStatuses.pop_front();
        if (status == 0) return TestHttpReply::Drop();
        return TestHttpReply::Json(Json{{"detail", "scripted"}}, status);
    }
    if (request.authorization != "Token " + appToken) return TestHttpReply::Json(Json{{"detail", "bad token"}}, 401);
    const std::vector<std::string> order{"package_name", "market_name", "transaction_id", "sku"};
    const std::string market = Text(body, "market_name");
    // The vectors are compared element by element, so a missing, extra or reordered key fails just
    // as a wrong value does.
    if (seen.keys != order || Text(body, "package_name") != "com.vorlane.pemtar" ||
        (market != "MYKET" && market != "VOR-GOLP")) {
        return TestHttpReply::Json(Json{{"detail", "bad body"}}, 400);
    }
    const std::string token = Text(body, "transaction_id");
    // The 409 leaves the stored pack untouched, so a token verified twice can still be credited
    // once.
    if (storeTokens.count(token)) return TestHttpReply::Json(Json{{"detail", "verified before"}}, 409);
    storeTokens[token] = Text(body, "sku");
    return TestHttpReply::Json(Json{{"detail", "verified"}}, 200);
}

TestRpcReply TestServerPurchases::Credit(const TestRpcCall& call) {
    const Json payload = Json::parse(call.payload, nullptr, false);
    if (!payload.is_object()) return Refuse(400, "the payload is no JSON object");
    const std::string sku = Text(payload, "sku");
    const std::string transaction = Text(payload, "transaction_id");
    // The pack is looked up before the lock is taken, as the shop list is not changed after
    // construction.
    const Json* entry = ShopEntry(shop, sku);
    if (!entry) return Refuse(404, "no such pack");
    {
        // The block ends the lock before the world is touched. The checks and the marking as used
        // share one lock, so of two simultaneous calls for a transaction only one gets through.
        std::lock_guard lock(mutex);
        // Scripted refusals come after the payload and shop checks, so a malformed request does
        // not use one up. The transaction stays unused and can be retried.
        if (creditRefusals > 0) {
            --creditRefusals;
            return Refuse(503, "crediting unavailable");
        }
        // Open and cancelled web payments hold an empty transaction id. Without this check an
        // empty id could match one of them and answer 402 instead of 404.
        if (transaction.empty()) return Refuse(404, "unknown transaction");
        if (used.count(transaction)) return Refuse(409, "already credited");
        std::string paidSku;
        // Store tokens are looked up first; web payments are searched only when no token matches.
        if (auto token = storeTokens.find(transaction); token != storeTokens.end()) {
            paidSku = token->second;
        } else {
            auto payment = std::find_if(payments.begin(), payments.end(),
                                        [&](const Payment& p) { return p.transactionId == transaction; });
            if (payment == payments.end()) return Refuse(404, "unknown transaction");
            if (payment->state != "paid") return Refuse(402, "not paid");
            paidSku = payment->sku;
        }
        // Keeps a transaction for a cheap pack from being spent on another one. It is refused
        // before being marked, so it can still be credited for the right pack.
        if (paidSku != sku) return Refuse(400, "the transaction paid for another pack");
        used.insert(transaction);
        credited.push_back(transaction);
    }
    Json reward = Json::object();
    if (auto it = entry->find("reward"); it != entry->end() && it->is_object()) reward = *it;
    // The wallet is read, changed and written inside one call on the world's data.
    game.World().With([&](TestServerWorld::Data& data) {
        auto account = data.accounts.find(call.userId);
        if (account == data.accounts.end()) return;
        Json wallet = Json::parse(account->second.wallet, nullptr, false);
        if (!wallet.is_object()) wallet = Json::object();
        if (auto lines = reward.find("currencies"); lines != reward.end() && lines->is_object()) {
            for (const auto& [key, value] : lines->items()) {
                // Singular and plural names lead to the same wallet key: a reward of {"coin": 100}
                // on a wallet with 50 coins gives 150. Unknown currencies map to an empty name and
                // are skipped.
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
    // The last two values are the empty transaction id and the initial state; Finish fills both in
    // when the payment is paid.
    Payment payment{request.Query("token"), request.Query("sku"), request.Query("deep_link"),
                    request.Query("error_deep_link"), "", "open"};
    // Both return links are required, because Finish signals an unknown payment by an empty link.
    // A rejected request leaves no payment behind.
    if (payment.token.empty() || !ShopEntry(shop, payment.sku) || request.Query("package_name") != "com.vorlane.pemtar" ||
        request.Query("market_name") != "OFF_TW_ZARINPAL" || payment.successLink.empty() || payment.errorLink.empty()) {
        return Html(400, Page("درخواست پرداخت نادرست است", ""));
    }
    {
        // The lock covers only the insertion. PageHtml locks the same non-recursive mutex through
        // SkuOf and would deadlock if it were still held.
        std::lock_guard lock(mutex);
        payments.push_back(payment);
    }
    return Html(200, PageHtml(payment.token));
}

std::string TestServerPurchases::PageHtml(const std::string& token) const {
    const std::string sku = SkuOf(token);
    if (sku.empty()) return Page("پرداخت پیدا نشد", "");
    const Json* entry = ShopEntry(shop, sku);
    // Encoded twice for two layers: percent encoding for the URL's query, then HTML escaping for
    // the attribute.
    const std::string query = Escaped("?token=" + PercentEncode(token));
    return Page("پرداخت بسته", PackLines(entry, sku) + PriceLine(entry) + "<p class=\"buttons\"><a class=\"pay\" href=\"" +
                                   kPayPath + "/paid" + query + "\">پرداخت</a><a class=\"cancel\" href=\"" + kPayPath +
                                   "/cancelled" + query + "\">انصراف</a></p>" +
                                   "<p class=\"note\">درگاه سرور محلی بازی: پولی جابه‌جا نمی‌شود.</p>");
}

std::string TestServerPurchases::SkuOf(const std::string& token) const {
    std::lock_guard lock(mutex);
    // The state is not looked at, so the result page can still name the pack after the payment is
    // finished.
    auto payment = std::find_if(payments.begin(), payments.end(), [&](const Payment& p) { return p.token == token; });
    return payment == payments.end() ? std::string() : payment->sku;
}

std::string TestServerPurchases::Pay(const std::string& token) { return Finish(token, true); }

std::string TestServerPurchases::Cancel(const std::string& token) { return Finish(token, false); }

// Only an open payment can be finished, which makes paid and cancelled final. If one token was
// opened twice, each call finishes the earliest payment still open.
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
    // Pads the running number to 35 digits behind the letter, so ids have 36 characters. The first
    // payment gives "A", 34 zeros and "1".
    payment->transactionId = "A" + std::string(35 - digits.size(), '0') + digits;
    // The success link carries the transaction id after a question mark; the cancel link above is
    // returned unchanged.
    return payment->successLink + "?" + payment->transactionId;
}
