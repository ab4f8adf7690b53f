// The test server's transport: the listener, HTTP sessions, the upgrade to the socket and each
// socket's read and write loops, all on the server's own io_context thread. Every Boost.Beast
// instantiation lives in this file.
#include "tests/support/TestServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "sdk/nakama/NakamaJson.h"
#include "tests/support/TestServerRoutes.h"
#include "tests/support/TestServerTokens.h"
#include "tests/support/TestServerWorld.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Small pieces shared by both transports.

namespace {

// The value of one hex digit in either case, or -1 for another character, which tells
// PercentDecode that the '%' before it starts no escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns %XX escapes into bytes: in "a%20b" the digits 2 and 0 make 2 * 16 + 0 = 32, a space. An
// escape that is cut short or has a non-hex digit, such as "%4" at the end or "%zz", stays as
// written. '+' becomes a space only with plusIsSpace, which ParseQuery sets and SplitPath does
// not.
std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

// Splits first and decodes afterwards, so an encoded slash stays inside its segment: "/a%2Fb/c"
// gives "a/b" and "c". One trailing slash is ignored, so "/a/" and "/a" both give just "a".
// Request paths and route patterns both go through here, which keeps them comparable.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> segments;
    size_t start = 1;  // after the leading '/'
    if (path.empty() || path[0] != '/') start = 0;
    // With <= the loop also runs when start equals the length, which gives "/" its single empty
    // segment; start then moves past the end and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        segments.push_back(PercentDecode(path.substr(start, end - start), false));
        start = end + 1;
    }
    if (!segments.empty() && segments.back().empty() && segments.size() > 1) segments.pop_back();
    return segments;
}

// Splits on '&' and then on the first '=' of each piece: "a=1&b&c=x+y=z" gives a to "1", b to an
// empty value and c to "x y=z". Empty pieces are skipped and a repeated key keeps all its values.
std::multimap<std::string, std::string> ParseQuery(std::string_view query) {
    std::multimap<std::string, std::string> out;
    size_t start = 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        auto pair = query.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            auto key = PercentDecode(pair.substr(0, eq), true);
            auto value = eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1), true);
            out.emplace(std::move(key), std::move(value));
        }
        start = end + 1;
    }
    return out;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// `segments` is `pattern` already split by SplitPath, so matching need not split it for each
// request. The pattern text stays as a key for holds and delays, and for OnHttp to find the route
// it replaces.
struct Route {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    TestHttpHandler handler;
};

// Compares segment by segment, so a parameter spans exactly one segment and must not be empty. The
// pattern "/v2/user/{id}" matches "/v2/user/7" with id = "7", but not "/v2/user" or
// "/v2/user/7/x". A bare "{}" is ordinary text.
bool MatchRoute(const Route& route, const std::vector<std::string>& segments,
                std::map<std::string, std::string>& params) {
    if (route.segments.size() != segments.size()) return false;
    // Collected aside so that `params` is left untouched when a later segment fails to match.
    std::map<std::string, std::string> found;
    for (size_t i = 0; i < segments.size(); ++i) {
        const auto& want = route.segments[i];
        if (want.size() > 2 && want.front() == '{' && want.back() == '}') {
            if (segments[i].empty()) return false;
            found[want.substr(1, want.size() - 2)] = segments[i];
        } else if (want != segments[i]) {
            return false;
        }
    }
    params = std::move(found);
    return true;
}

// What an HTTP request needs: the route's auth rule.
enum class AuthRule { None, ServerKey, Bearer, BearerOrHttpKey };

// Picks the credentials a path needs. It expects the decoded path that HandleHttp builds, and
// `rfind(prefix, 0) == 0` means "starts with". The narrower prefixes must be tested before the
// closing Bearer rule, which takes the rest of "/v2/" and a "/ws" request that asks for no
// upgrade.
AuthRule AuthRuleFor(const std::string& path) {
    if (path == "/healthcheck") return AuthRule::None;
    // Files served beside the API (a local deployment's online-services document) need no key.
    if (path.rfind("/v2/", 0) != 0 && path != "/ws") return AuthRule::None;
    if (path.rfind("/v2/account/authenticate/", 0) == 0 || path == "/v2/account/session/refresh") {
        return AuthRule::ServerKey;
    }
    if (path.rfind("/v2/rpc/", 0) == 0) return AuthRule::BearerOrHttpKey;
    return AuthRule::Bearer;
}

// The RPC handler's own error body: keys in the order error, message, code.
TestHttpReply RpcError(int status, int code, const std::string& message) {
    // ordered_json keeps the order of insertion; plain json would sort the keys into code, error,
    // message.
    nlohmann::ordered_json body;
    body["error"] = message;
    body["message"] = message;
    body["code"] = code;
    return TestHttpReply::Raw(status, body.dump());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Request, reply and connection helpers of the public header.

std::string TestHttpRequest::Query(const std::string& key, const std::string& fallback) const {
    auto it = query.find(key);
    return it == query.end() ? fallback : it->second;
}

// The values of a repeated key come in the order they had in the query string, since a multimap
// keeps equal keys in order of insertion.
std::vector<std::string> TestHttpRequest::QueryList(const std::string& key) const {
    std::vector<std::string> out;
    auto [begin, end] = query.equal_range(key);
    for (auto it = begin; it != end; ++it) out.push_back(it->second);
    return out;
}

// A body that does not parse gives a null value and not an exception, so a handler has to check
// the type before it reads fields.
nlohmann::json TestHttpRequest::Json() const {
    auto value = NakamaJson::Parse(body);
    return value ? *value : nlohmann::json();
}

TestHttpReply TestHttpReply::Json(const nlohmann::json& body, int status) { return Raw(status, body.dump()); }

TestHttpReply TestHttpReply::Error(int grpcCode, const std::string& message) {
    return Error(detail::HttpStatusForGrpcCode(grpcCode), grpcCode, message);
}

TestHttpReply TestHttpReply::Error(int status, int grpcCode, const std::string& message) {
    nlohmann::ordered_json body;
    body["code"] = grpcCode;
    body["message"] = message;
    return Raw(status, body.dump());
}

TestHttpReply TestHttpReply::Raw(int status, std::string body, std::string contentType) {
    TestHttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

// Only sets a flag: ServeHttp sees it and closes the connection without writing a response, so the
// client sees a network failure and no HTTP status.
TestHttpReply TestHttpReply::Drop() {
    TestHttpReply reply;
    reply.dropConnection = true;
    return reply;
}

// Sends `message` as the answer to `request` by copying the request's "cid" into it:
// {"cid":"7","x":{}} answered with {"y":{}} goes out as {"cid":"7","y":{}}. A request without a
// cid gets an answer without one, and a message that is not an object is replaced by an empty
// object.
void TestSocketConnection::Reply(const nlohmann::json& request, nlohmann::json message) {
    json envelope = std::move(message);
    if (!envelope.is_object()) envelope = json::object();
    if (request.is_object() && request.contains("cid")) envelope["cid"] = request["cid"];
    SendJson(envelope);
}

void TestSocketConnection::ReplyError(const nlohmann::json& request, int code, const std::string& message) {
    Reply(request, {{"error", {{"code", code}, {"message", message}}}});
}

// ---------------------------------------------------------------------------------------------
// The server.

namespace {

// The part of a socket session that does not depend on its stream type, so that one list can hold
// plain and TLS sessions together. The identity fields are filled in by ServeUpgrade before the
// session joins that list.
class SocketSessionBase : public TestSocketConnection, public std::enable_shared_from_this<SocketSessionBase> {
public:
    std::string userId, username, sessionId;
    std::multimap<std::string, std::string> query;

    const std::string& UserId() const override { return userId; }
    const std::string& Username() const override { return username; }
    const std::string& SessionId() const override { return sessionId; }
    std::string Query(const std::string& key) const override {
        auto it = query.find(key);
        return it == query.end() ? std::string() : it->second;
    }
};

}  // namespace

// All the server's state, split by thread. Accept starts a ServeTls or ServeHttp coroutine for
// each connection; ServeHttp answers requests through HandleHttp or passes the stream to
// ServeUpgrade, whose read loop feeds Dispatch. These run on the one io_context thread, so the
// sockets, gates and streams need no lock. What the test thread also changes is guarded by
// `mutex`, and the test thread reaches the sockets through RunOnServer.
struct TestServer::Impl {
    TestServer* owner = nullptr;
    Options options;
    // Held by pointer so that Stop can destroy it at a chosen moment, before the members that its
    // coroutines refer to.
    std::unique_ptr<asio::io_context> ioc = std::make_unique<asio::io_context>();
    // Keeps ioc->run() from returning for lack of work until Stop resets it.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    // Set only when the options ask for TLS; Accept looks at it to choose between ServeTls and
    // ServeHttp.
    std::optional<asio::ssl::context> ssl;
    std::unique_ptr<tcp::acceptor> acceptor;
    uint16_t port = 0;
    std::thread thread;
    std::thread::id serverThreadId;
    TestServerWorld world;

    // Scripting state, shared with the test thread.
    mutable std::recursive_mutex mutex;
    // userRoutes is searched first, so a test's route hides a default one for the same method and
    // path. Within a list the first match wins.
    std::vector<Route> userRoutes, defaultRoutes;
    // Keyed by the lower-case id, so lookups ignore the case of ASCII letters.
    std::map<std::string, TestRpcHandler> rpcs;
    std::map<std::string, TestEnvelopeHandler> envelopeHandlers;
    std::vector<std::function<void(TestSocketConnection&)>> openedHandlers;
    std::vector<std::function<void(const std::string&, const std::string&)>> closedHandlers;
    std::vector<TestCallRecord> calls;
    // Keys whose calls must wait: "METHOD path" with a concrete path or a route pattern, the kind
    // of a socket envelope, or "*" for all of them.
    std::set<std::string> held;
    // Seconds to wait, under the same sort of keys as `held`. Entries are positive, because Delay
    // erases the key for zero or less.
    std::map<std::string, double> delays;
    bool refuseUpgrade = false;
    std::function<void(const ChannelMessage&)> channelMessagePosted;
    int refuseStatus = 503;
    // Tokens refused everywhere, the socket's upgrade included, even when their signature and
    // expiry are good.
    std::set<std::string> revokedTokens;
    std::set<std::string> loggedOutTokens;  // refused but by the socket's upgrade
    // Holds access and refresh tokens alike, so that ExpireTokensOf can revoke both.
    std::map<std::string, std::vector<std::string>> issuedTokens;  // by user id
    std::atomic<int64_t> clockOffsetSeconds{0};  // AdvanceClock's total

    // Unix seconds of the server's clock, on which tokens are issued and run out.
    [[nodiscard]] int64_t NowSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                   .count() +
               clockOffsetSeconds.load();
    }

    // Server thread only.
    std::vector<std::shared_ptr<SocketSessionBase>> sockets;  // in opening order
    // The timers that held calls sleep on, by the key that holds them. The pointers are weak
    // because the waiting coroutine owns its timer; an entry may outlive it and then locks to
    // null.
    std::multimap<std::string, std::weak_ptr<asio::steady_timer>> gates;
    std::set<beast::tcp_stream*> httpStreams;  // HTTP connections being served, closed on Stop

    ~Impl() { Stop(); }

    // Shuts down in steps: close and cancel on the server thread, wait for the coroutines to
    // finish, then join the thread and destroy what is left. A second call finds no joinable
    // thread and returns, which matters because both ~TestServer and ~Impl call it. It must come
    // from another thread than the server's, which it joins.
    void Stop() {
        if (!thread.joinable()) return;
        // Posted, since the sockets, gates and streams may be touched only on the server thread.
        asio::post(*ioc, [this] {
            boost::system::error_code ec;
            // A closed acceptor is also the sign of shutdown that Accept and Gate check when they
            // wake.
            if (acceptor) acceptor->close(ec);
            for (auto& [key, gate] : gates) {
                if (auto timer = gate.lock()) timer->cancel();
            }
            // Drop only closes the connection. The read loops erase their sessions later, when
            // their pending read fails, so the list does not change under this loop.
            for (auto& socket : sockets) socket->Drop();
            for (auto* stream : httpStreams) stream->socket().close(ec);
            work.reset();
        });
        // Everything ends by itself once its socket is closed; a straggler is cut short.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // run() returns, and stopped() becomes true, once no work is left. A call still inside a
        // long Delay is not cancelled above, so it can use up the whole three seconds.
        while (!ioc->stopped() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ioc->stop();
        thread.join();
        // Sessions, timers and the acceptor are bound to the io_context and so go before it does.
        sockets.clear();
        gates.clear();
        acceptor.reset();
        ioc.reset();  // destroys what is left of the coroutines while the rest still exists
    }

    bool OnServerThread() const { return std::this_thread::get_id() == serverThreadId; }

    // Runs `f` on the server thread and gives its result (at once when already there).
    template <typename F>
    auto RunOnServer(F f) -> decltype(f()) {
        // Handlers run on the server thread, and posting there and then waiting would block the
        // very thread that has to run the task.
        if (OnServerThread()) return f();
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        // Capturing the task by reference works because the caller stays in get() until it has
        // run. An exception from `f` comes out of get() too. The caller must not hold `mutex`
        // here: the server thread may be waiting for it and would never reach the task.
        asio::post(*ioc, [&task] { task(); });
        return result.get();
    }

    void Record(TestCallRecord record) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(record));
    }

    // --- tokens
    using Identity = TestServer::TokenIdentity;

    // Gives the identity in a token, or nothing when it is revoked, badly signed, expired or
    // without a user id. The caller's `key` must be the one the token was signed with: IssueTokens
    // uses signingKey for access tokens and refreshSigningKey for refresh tokens. With forUpgrade
    // a logged-out token still passes, but a revoked one does not.
    std::optional<Identity> VerifyToken(const std::string& token, const std::string& key, bool forUpgrade = false) {
        {
            std::lock_guard lock(mutex);
            if (revokedTokens.count(token)) return std::nullopt;
            if (!forUpgrade && loggedOutTokens.count(token)) return std::nullopt;
        }
        auto claims = detail::VerifyJwt(token, key);
        if (!claims) return std::nullopt;
        auto exp = claims->find("exp");
        if (exp == claims->end() || !exp->is_number()) return std::nullopt;
        auto now = NowSeconds();
        // A token ends at its exp second, not after it: with exp 1000 it passes at 999 and fails
        // at 1000. AdvanceClock moves `now`.
        if (exp->get<double>() <= static_cast<double>(now)) return std::nullopt;
        Identity identity;
        identity.userId = claims->value("uid", "");
        identity.username = claims->value("usn", "");
        if (auto vrs = claims->find("vrs"); vrs != claims->end() && vrs->is_object()) {
            for (auto& [k, v] : vrs->items()) {
                // Variables that are not strings are left out, as get<std::string>() would throw
                // on them.
                if (v.is_string()) identity.vars[k] = v.get<std::string>();
            }
        }
        if (identity.userId.empty()) return std::nullopt;
        return identity;
    }

    // --- holds and delays
    std::optional<std::string> HeldKey(const std::vector<std::string>& keys) {
        std::lock_guard lock(mutex);
        for (const auto& key : keys) {
            if (held.count(key)) return key;
        }
        return std::nullopt;
    }

    // The first key with a delay wins and delays do not add up. Gate puts "*" last, so a delay of
    // 2 on a certain path beats a delay of 5 on "*".
    double DelayFor(const std::vector<std::string>& keys) {
        std::lock_guard lock(mutex);
        for (const auto& key : keys) {
            if (auto it = delays.find(key); it != delays.end()) return it->second;
        }
        return 0;
    }

    // Waits while any of `keys` is held, then for the delay set on them.
    asio::awaitable<void> Gate(std::vector<std::string> keys) {
        keys.push_back("*");
        // Checked again after each wake-up, because a call can be held by several keys: once its
        // path is released it may still have to wait for "*".
        while (auto key = HeldKey(keys)) {
            // This timer never runs out by itself; only a cancel from OpenGates or Stop ends the
            // wait. There is no suspension between HeldKey and the wait, and OpenGates runs on
            // this same thread, so a release cannot slip in between and be missed.
            auto timer = std::make_shared<asio::steady_timer>(*ioc, asio::steady_timer::time_point::max());
            gates.emplace(*key, timer);
            boost::system::error_code ec;
            co_await timer->async_wait(asio::redirect_error(asio::use_awaitable, ec));
            // Without this a key that is still held at shutdown would park the call on a new timer
            // that nobody cancels.
            if (acceptor == nullptr || !acceptor->is_open()) co_return;  // shutting down
        }
        // The delay is looked up only after the hold has ended, so one set or changed during the
        // hold counts.
        if (double seconds = DelayFor(keys); seconds > 0) {
            asio::steady_timer timer(*ioc, std::chrono::duration_cast<asio::steady_timer::duration>(
                                               std::chrono::duration<double>(seconds)));
            boost::system::error_code ec;
            co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        }
    }

    // Wakes every call parked under `key`. The key must already be gone from `held`, or Gate's
    // loop would park them again. Cancelling only schedules the coroutines, so they do not touch
    // `gates` before the erase below.
    void OpenGates(const std::string& key) {
        auto [begin, end] = gates.equal_range(key);
        for (auto it = begin; it != end; ++it) {
            if (auto timer = it->second.lock()) timer->cancel();
        }
        gates.erase(begin, end);
    }

    // --- HTTP
    asio::awaitable<TestHttpReply> HandleHttp(std::string method, std::string target, std::string body,
                                              std::string authorization) {
        // The way of one request: split the target, find the route, check the credentials, log the
        // call, wait at the gate, then answer. Refusals are worked out early but given only after
        // the gate, so a hold or delay affects them as well.
        std::string_view view(target);
        size_t q = view.find('?');
        std::string rawPath(view.substr(0, q));
        std::string rawQuery = q == std::string_view::npos ? std::string() : std::string(view.substr(q + 1));

        TestHttpRequest request;
        request.method = method;
        auto segments = SplitPath(rawPath);
        // Rebuilt from the decoded segments, so "/v2/a%20b/?x=1" becomes "/v2/a b". The auth rule,
        // the log and the keys for holds and delays all use this form, without query or trailing
        // slash.
        for (const auto& s : segments) request.path += "/" + s;
        if (request.path.empty()) request.path = "/";
        request.query = ParseQuery(rawQuery);
        request.body = std::move(body);
        request.authorization = authorization;

        // The route: a test's own first, then the defaults.
        std::optional<Route> route;
        bool pathKnown = false;
        {
            std::lock_guard lock(mutex);
            for (const auto* list : {&userRoutes, &defaultRoutes}) {
                for (const auto& candidate : *list) {
                    std::map<std::string, std::string> params;
                    if (!MatchRoute(candidate, segments, params)) continue;
                    // Remembered apart from the method, so that a known path with the wrong method
                    // is answered 501 below and an unknown path 404.
                    pathKnown = true;
                    if (candidate.method != method) continue;
                    // Copied, because the lock is released before the gate: a test may replace or
                    // remove the route while this request waits, and the request still runs the
                    // handler it matched.
                    route = candidate;
                    request.params = std::move(params);
                    break;
                }
                if (route) break;
            }
        }

        TestCallRecord record{"http", method + " " + request.path, request.body, "", rawQuery, "", ""};
        // The caller's identity is worked out before the call is logged, so the log has it.
        auto [authReply, identity] = Authenticate(request, authorization);
        record.userId = request.userId;
        record.auth = request.auth;
        // Logged before the gate, so a test can hold a call, see in Calls() that it has arrived,
        // and then release it.
        Record(record);

        // The concrete path comes before the pattern, so "GET /v2/user/7" can have a delay of its
        // own that beats the one on "GET /v2/user/{id}".
        std::vector<std::string> keys{method + " " + request.path};
        if (route) keys.push_back(method + " " + route->pattern);
        co_await Gate(keys);

        if (!pathKnown) co_return TestHttpReply::Error(404, 5, "Not Found");
        if (!route) co_return TestHttpReply::Error(501, 12, "Method Not Allowed");
        // The credentials were judged on arrival, so a token that is revoked while the request
        // waits at the gate is still accepted for it.
        if (authReply) co_return *authReply;
        try {
            // Runs on the server thread, so a slow handler holds up every other connection. An
            // exception becomes a 500 with its text and does not end the connection.
            co_return route->handler(request);
        } catch (const std::exception& e) {
            co_return TestHttpReply::Error(500, 13, std::string("test handler failed: ") + e.what());
        }
    }

    // Checks the request's credentials against its path's rule; fills in who is calling.
    // Gives a refusal, or nothing when the request may go on.
    std::pair<std::optional<TestHttpReply>, bool> Authenticate(TestHttpRequest& request,
                                                               const std::string& authorization) {
        AuthRule rule = AuthRuleFor(request.path);
        auto startsWith = [&](const char* prefix) { return authorization.rfind(prefix, 0) == 0; };
        std::string basicUser;
        bool hasBasic = startsWith("Basic ");
        if (hasBasic) {
            // Basic credentials are base64 of "user:password" and the key travels as the user:
            // "abc:" gives "abc". Text without a colon is taken whole, and text that cannot be
            // decoded counts as empty.
            auto decoded = NakamaJson::Base64Decode(authorization.substr(6)).value_or("");
            basicUser = decoded.substr(0, decoded.find(':'));
        }
        bool hasBearer = startsWith("Bearer ");
        auto acceptBearer = [&]() -> bool {
            // 7 is the length of "Bearer ", so this may be called only after hasBearer has been
            // checked. The request's identity fields are written only when the token is good.
            auto identity = VerifyToken(authorization.substr(7), options.signingKey);
            if (!identity) return false;
            request.auth = "bearer";
            request.userId = identity->userId;
            request.username = identity->username;
            request.vars = identity->vars;
            return true;
        };
        switch (rule) {
            case AuthRule::None: return {std::nullopt, true};
            case AuthRule::ServerKey: {
                if (!hasBasic) {
                    auto reply = TestHttpReply::Error(401, 16, "Server key required");
                    reply.headers.emplace_back("Www-Authenticate", "Server key required");
                    return {reply, false};
                }
                if (basicUser != options.serverKey) return {TestHttpReply::Error(401, 16, "Server key invalid"), false};
                request.auth = "basic";
                return {std::nullopt, true};
            }
            case AuthRule::Bearer:
                if (!hasBearer) return {TestHttpReply::Error(401, 16, "Auth token required"), false};
                if (!acceptBearer()) return {TestHttpReply::Error(401, 16, "Auth token invalid"), false};
                return {std::nullopt, true};
            case AuthRule::BearerOrHttpKey:
                // A bearer token settles the matter by itself: a bad one is refused even when the
                // request also carries a valid http_key.
                if (hasBearer) {
                    if (!acceptBearer()) return {RpcError(401, 16, "Auth token invalid"), false};
                    return {std::nullopt, true};
                }
                // The HTTP key may come as the Basic user or as the http_key query value. It names
                // no user, so request.userId stays empty. RPC refusals use RpcError's body and not
                // the usual one.
                if ((hasBasic && basicUser == options.httpKey) || request.Query("http_key") == options.httpKey) {
                    request.auth = "http_key";
                    return {std::nullopt, true};
                }
                return {RpcError(401, 16, "Auth token or HTTP key required"), false};
        }
        return {std::nullopt, true};
    }

    // Serves one connection, plain or TLS, request after request until the client stops keeping it
    // alive, a reply asks for a drop, reading or writing fails, or the client upgrades to the
    // socket. The stream is taken by value, so the coroutine owns it.
    template <typename Stream>
    asio::awaitable<void> ServeHttp(Stream stream) {
        // Known to Stop while served here; a socket moves on to its own session.
        struct Registration {
            std::set<beast::tcp_stream*>& streams;
            beast::tcp_stream* stream;
            // Erases on every way out, exceptions included, so Stop never meets a pointer to a
            // stream that is gone. Erasing twice does no harm.
            ~Registration() { Drop(); }
            void Drop() { streams.erase(stream); }
        } registration{httpStreams, &beast::get_lowest_layer(stream)};
        httpStreams.insert(registration.stream);
        // Lives outside the loop because a read can take in bytes of the next request, which have
        // to be there for the next round.
        beast::flat_buffer buffer;
        try {
            for (;;) {
                // A Beast parser reads a single message, so each request gets a new one.
                http::request_parser<http::string_body> parser;
                parser.body_limit(options.maxHttpBodyBytes);
                // The limit covers an idle keep-alive connection too: 60 seconds without a
                // complete request end it. It is set anew for each read and each write, so time
                // spent at the gate does not shorten the write.
                beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(60));
                co_await http::async_read(stream, buffer, parser, asio::use_awaitable);
                auto request = parser.release();
                if (websocket::is_upgrade(request)) {
                    // Must come before the move: the registered address is that of this stream
                    // object, which is only an emptied shell afterwards.
                    registration.Drop();
                    co_await ServeUpgrade(std::move(stream), std::move(request));
                    co_return;
                }
                auto reply = co_await HandleHttp(std::string(request.method_string()), std::string(request.target()),
                                                 std::move(request.body()),
                                                 std::string(request[http::field::authorization]));
                if (reply.dropConnection) {
                    beast::get_lowest_layer(stream).close();
                    co_return;
                }
                http::response<http::string_body> response{static_cast<http::status>(reply.status),
                                                           request.version()};
                response.set(http::field::content_type, reply.contentType);
                response.set(http::field::cache_control, "no-store, no-cache, must-revalidate");
                for (const auto& [name, value] : reply.headers) response.set(name, value);
                response.body() = std::move(reply.body);
                response.keep_alive(request.keep_alive());
                // Works out Content-Length from the body, so it has to follow the body and
                // keep-alive settings.
                response.prepare_payload();
                beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(60));
                co_await http::async_write(stream, response, asio::use_awaitable);
                if (!request.keep_alive()) break;
            }
            beast::get_lowest_layer(stream).close();
        } catch (const boost::system::system_error&) {
            // The client went away or sent something HTTP cannot read: the connection ends.
        }
    }

    // --- the socket
    template <typename Stream>
    class SocketSession final : public SocketSessionBase {
    public:
        SocketSession(Impl& impl, Stream stream) : impl(impl), ws(std::move(stream)) {}

        // Send, Close and Ping share one queue, so a Close goes out after the texts queued before
        // it. They return at once and report no failure.
        void Send(std::string text) override { Queue({Item::Text, std::move(text)}); }
        void Close() override { Queue({Item::Close, {}}); }
        void Ping() override { Queue({Item::Ping, {}}); }
        // Cuts the connection without a close frame and throws away what is still queued. The
        // session leaves the server's list only later, when its read loop sees the failed read.
        void Drop() override {
            closed = true;
            outbox.clear();
            beast::error_code ec;
            beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ec);
            beast::get_lowest_layer(ws).socket().close(ec);
        }

        // Sends queued before the handshake has finished go out right after it.
        void Open() {
            ready = true;
            Kick();
        }

        Impl& impl;
        websocket::stream<Stream> ws;

    private:
        struct Item {
            enum Kind { Text, Ping, Close } kind;
            std::string text;
        };

        // Once the session is closed, messages are discarded silently. Kick starts a writer if
        // none is running; otherwise the running one picks the item up.
        void Queue(Item item) {
            if (closed) return;
            outbox.push_back(std::move(item));
            Kick();
        }

        void Kick() {
            if (writing || !ready || outbox.empty()) return;
            // Beast allows only one write at a time on a stream. The flag is set before the
            // coroutine starts, so another Queue cannot start a second writer.
            writing = true;
            // The writer holds a shared pointer, so the session outlives a write that is still
            // under way when the read loop has let go of it.
            auto self = std::static_pointer_cast<SocketSession>(shared_from_this());
            asio::co_spawn(*impl.ioc, Write(self), asio::detached);
        }

        static asio::awaitable<void> Write(std::shared_ptr<SocketSession> self) {
            while (!self->outbox.empty() && !self->closed) {
                // Moved into the coroutine, so the text stays alive for the whole write even if
                // Drop clears the outbox meanwhile.
                Item item = std::move(self->outbox.front());
                self->outbox.pop_front();
                boost::system::error_code ec;
                auto token = asio::redirect_error(asio::use_awaitable, ec);
                switch (item.kind) {
                    case Item::Text:
                        self->ws.text(true);
                        co_await self->ws.async_write(asio::buffer(item.text), token);
                        break;
                    case Item::Ping: co_await self->ws.async_ping({}, token); break;
                    case Item::Close:
                        // Set before the close frame is sent, so nothing more is queued and the
                        // loop ends after this item.
                        self->closed = true;
                        co_await self->ws.async_close(websocket::close_code::normal, token);
                        break;
                }
                // A failed write ends all sending; the read loop finds the broken connection by
                // itself and tidies up.
                if (ec) {
                    self->closed = true;
                    self->outbox.clear();
                }
            }
            // No suspension lies between the loop's last check and this line, so an item cannot be
            // queued in between and left without a writer.
            self->writing = false;
        }

        std::deque<Item> outbox;
        bool ready = false;
        bool writing = false;
        bool closed = false;
    };

    // The whole life of one socket: check the token, refuse or accept, read until the connection
    // ends, then clean up. The session is shared with the server's list, the writer and any
    // envelopes waiting at a gate, and so can outlive this coroutine.
    template <typename Stream>
    asio::awaitable<void> ServeUpgrade(Stream stream, http::request<http::string_body> request) {
        std::string_view target(request.target());
        size_t q = target.find('?');
        auto query = ParseQuery(q == std::string_view::npos ? std::string_view() : target.substr(q + 1));
        auto queryValue = [&](const std::string& key) {
            auto it = query.find(key);
            return it == query.end() ? std::string() : it->second;
        };
        std::string token = queryValue("token");
        std::string authorization(request[http::field::authorization]);
        if (token.empty() && authorization.rfind("Bearer ", 0) == 0) token = authorization.substr(7);
        std::optional<Identity> identity = VerifyToken(token, options.signingKey, /*forUpgrade=*/true);

        // Rebuilt from the decoded pairs in key order: "token=abc&lang=en&format=json" is logged
        // as "format=json&lang=en". Refused attempts are logged as well, with an empty user id
        // when the token is bad.
        std::string loggedQuery;
        for (const auto& [key, value] : query) {
            if (key == "token") continue;  // the log need not carry the token
            loggedQuery += (loggedQuery.empty() ? "" : "&") + key + "=" + value;
        }
        Record({"ws_upgrade", "GET /ws", "", identity ? identity->userId : "", loggedQuery, identity ? "bearer" : "", ""});

        // 0 means accepted. A scripted refusal comes first, then a bad format, then a bad token,
        // so RefuseUpgrade's status is what the client sees whatever token it sent. Past the
        // refusal block `identity` is known to be set.
        int refusal = 0;
        std::string refusalText;
        {
            std::lock_guard lock(mutex);
            if (refuseUpgrade) {
                refusal = refuseStatus;
                refusalText = "Upgrade refused";
            }
        }
        std::string format = queryValue("format");
        if (!refusal && !format.empty() && format != "json" && format != "protobuf") {
            refusal = 400;
            refusalText = "Invalid format parameter";
        } else if (!refusal && !identity) {
            refusal = 401;
            refusalText = "Missing or invalid token\n";
        }
        if (refusal) {
            http::response<http::string_body> response{static_cast<http::status>(refusal), request.version()};
            response.set(http::field::content_type, "text/plain");
            response.body() = refusalText;
            response.keep_alive(false);
            response.prepare_payload();
            boost::system::error_code ec;
            co_await http::async_write(stream, response, asio::redirect_error(asio::use_awaitable, ec));
            beast::get_lowest_layer(stream).close();
            co_return;
        }

        auto session = std::make_shared<SocketSession<Stream>>(*this, std::move(stream));
        session->userId = identity->userId;
        session->username = identity->username;
        session->sessionId = detail::NewUuid();
        session->query = std::move(query);
        auto& ws = session->ws;
        // The 60-second limit from the HTTP read would otherwise still run and cut the socket; the
        // websocket timeouts below take over.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(10);
        timeout.idle_timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(options.socketIdleTimeoutSeconds));
        // Beast then pings a silent client by itself before the idle timeout runs out, so a client
        // that answers stays connected.
        timeout.keep_alive_pings = true;
        ws.set_option(timeout);
        ws.read_message_max(options.maxMessageBytes);
        // The callback is stored in the stream that the session owns; a shared pointer in it would
        // keep the session alive for ever.
        std::weak_ptr<SocketSessionBase> weak = session;
        ws.control_callback([this, weak](websocket::frame_type kind, beast::string_view) {
            auto self = weak.lock();
            if (self && kind == websocket::frame_type::pong) {
                Record({"ws_pong", "pong", "", self->userId, "", "", ""});
            }
        });
        // Known before the client sees its upgrade answered, so that a test that has just
        // connected finds the socket.
        sockets.push_back(session);
        boost::system::error_code ec;
        co_await ws.async_accept(request, asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            // The handshake failed, so the early entry is taken back. The user was never set
            // online, and neither the opened nor the closed handlers run.
            std::erase(sockets, std::static_pointer_cast<SocketSessionBase>(session));
            co_return;
        }
        session->Open();
        // A user with a socket open is online, as the real server reports in its user records.
        world.EditAccount(session->userId, [](TestAccount& account) { account.online = true; });
        std::vector<std::function<void(TestSocketConnection&)>> opened;
        {
            std::lock_guard lock(mutex);
            // Copied so that the handlers run without the lock and may themselves register more
            // without disturbing the loop. The closed handlers below are treated the same way.
            opened = openedHandlers;
        }
        for (auto& handler : opened) handler(*session);

        beast::flat_buffer buffer;
        for (;;) {
            // A read has to be pending all the time, also on a silent socket: Beast handles pings,
            // pongs and close frames inside it.
            co_await ws.async_read(buffer, asio::redirect_error(asio::use_awaitable, ec));
            if (ec) break;
            if (!ws.got_text()) {
                // A binary frame in JSON mode ends the connection, as on the real server.
                session->Close();
                buffer.consume(buffer.size());
                // The close is only queued, so reading goes on until the connection really ends
                // and async_read reports it.
                continue;
            }
            std::string text = beast::buffers_to_string(buffer.data());
            // async_read appends to the buffer, so without this the next message would begin with
            // the text of this one.
            buffer.consume(buffer.size());
            Dispatch(session, std::move(text));
        }

        // Erased before the check below, which would otherwise find this very socket. A user with
        // a second socket still open stays online.
        std::erase(sockets, std::static_pointer_cast<SocketSessionBase>(session));
        if (!NewestSocketOf(session->userId)) {
            world.EditAccount(session->userId, [](TestAccount& account) { account.online = false; });
        }
        Record({"ws_close", "close", ec.message(), session->userId, "", "", ""});
        std::vector<std::function<void(const std::string&, const std::string&)>> closedCopy;
        {
            std::lock_guard lock(mutex);
            closedCopy = closedHandlers;
        }
        for (auto& handler : closedCopy) handler(session->userId, session->sessionId);
    }

    // One envelope from a client: checked as the real server checks it, logged, and handed to
    // its kind's handler (after any hold or delay on that kind).
    void Dispatch(const std::shared_ptr<SocketSessionBase>& session, std::string text) {
        auto envelope = NakamaJson::Parse(text);
        if (!envelope || !envelope->is_object()) {
            Record({"ws", "malformed", text, session->userId, "", "", ""});
            session->Close();
            return;
        }
        std::string cid;
        // Besides "cid" an envelope must have exactly one key, its kind: {"cid":"1","ping":{}} has
        // kind "ping" and cid "1". Two kinds, or a cid that is not a string, are logged as
        // malformed and close the socket.
        std::vector<std::string> kinds;
        for (auto& [key, value] : envelope->items()) {
            if (key == "cid") continue;
            kinds.push_back(key);
        }
        if (auto it = envelope->find("cid"); it != envelope->end()) {
            if (!it->is_string()) {
                Record({"ws", "malformed", text, session->userId, "", "", ""});
                session->Close();
                return;
            }
            cid = it->get<std::string>();
        }
        if (kinds.size() > 1) {
            Record({"ws", "malformed", text, session->userId, "", "", cid});
            session->Close();
            return;
        }
        // An envelope without a kind only gets an error reply, and the socket stays open.
        if (kinds.empty()) {
            Record({"ws", "", "", session->userId, "", "", cid});
            session->ReplyError(*envelope, 2, "Missing message.");
            return;
        }
        const std::string& kind = kinds.front();
        // Logged before any hold and before the handler is looked up, so unknown and waiting
        // messages appear in Calls() too.
        Record({"ws", kind, (*envelope)[kind].dump(), session->userId, "", "", cid});
        TestEnvelopeHandler handler;
        {
            std::lock_guard lock(mutex);
            if (auto it = envelopeHandlers.find(kind); it != envelopeHandlers.end()) handler = it->second;
        }
        if (!handler) {
            // An unknown message kind: the real server drops the connection.
            session->Close();
            return;
        }
        std::vector<std::string> keys{kind};
        // Without a hold or delay the handler runs at once, inside the read loop, which keeps
        // replies in the order of the messages. "*" is asked for separately here because Gate adds
        // it only to its own copy of the keys.
        bool gated = HeldKey(keys).has_value() || HeldKey({"*"}).has_value() || DelayFor({kind, "*"}) > 0;
        if (!gated) {
            RunEnvelopeHandler(handler, session, *envelope);
            return;
        }
        // Waits in a coroutine of its own so that the read loop goes on: envelopes of other kinds
        // can overtake this one, and pings are still answered. The captured session pointer keeps
        // the session alive if the socket closes meanwhile.
        asio::co_spawn(
            *ioc,
            [this, handler, session, env = std::move(*envelope), keys]() -> asio::awaitable<void> {
                co_await Gate(keys);
                RunEnvelopeHandler(handler, session, env);
            },
            asio::detached);
    }

    void RunEnvelopeHandler(const TestEnvelopeHandler& handler, const std::shared_ptr<SocketSessionBase>& session,
                            const json& envelope) {
        try {
            handler(*session, envelope);
        } catch (const std::exception& e) {
            // The error carries the request's cid, so the client's pending call fails with the
            // handler's message and does not hang.
            session->ReplyError(envelope, 0, std::string("test handler failed: ") + e.what());
        }
    }

    // --- accepting
    asio::awaitable<void> Accept() {
        for (;;) {
            boost::system::error_code ec;
            tcp::socket socket = co_await acceptor->async_accept(asio::redirect_error(asio::use_awaitable, ec));
            // An error with the acceptor still open concerns that one connection, and accepting
            // goes on; a closed acceptor means Stop.
            if (ec) {
                if (!acceptor->is_open()) co_return;
                continue;
            }
            // Replies go out at once, as the real server's do: without this a small reply can
            // wait for the client's acknowledgement of the one before it.
            socket.set_option(tcp::no_delay(true), ec);
            if (ssl) {
                asio::co_spawn(*ioc, ServeTls(std::move(socket)), asio::detached);
            } else {
                asio::co_spawn(*ioc, ServeHttp(beast::tcp_stream(std::move(socket))), asio::detached);
            }
        }
    }

    asio::awaitable<void> ServeTls(tcp::socket socket) {
        beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), *ssl);
        // A client that connects and never finishes the handshake is cut off after 10 seconds.
        // ServeHttp sets its own limits afterwards.
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(10));
        boost::system::error_code ec;
        co_await stream.async_handshake(asio::ssl::stream_base::server, asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            // Logged so that a test can see a client turn the certificate down, which otherwise
            // leaves no trace among the calls.
            Record({"tls", "handshake failed", ec.message(), "", "", "", ""});
            co_return;
        }
        co_await ServeHttp(std::move(stream));
    }

    // Searches backwards, since `sockets` is in opening order. With several sockets for one user,
    // the calls that take a user id act on the latest. Server thread only.
    std::shared_ptr<SocketSessionBase> NewestSocketOf(const std::string& userId) {
        for (auto it = sockets.rbegin(); it != sockets.rend(); ++it) {
            if ((*it)->userId == userId) return *it;
        }
        return nullptr;
    }
};

// Binds and listens before the thread starts, so clients can connect as soon as the constructor
// returns. A bad address, a taken port or an unreadable certificate throws from here; no thread
// exists yet, and Stop then has nothing to do.
TestServer::TestServer(Options options) : impl(std::make_unique<Impl>()) {
    impl->owner = this;
    impl->options = std::move(options);
    auto& o = impl->options;
    if (o.tls) {
        impl->ssl.emplace(asio::ssl::context::tls_server);
        impl->ssl->use_certificate_chain(asio::buffer(o.certPem));
        impl->ssl->use_private_key(asio::buffer(o.keyPem), asio::ssl::context::pem);
    }
    impl->acceptor = std::make_unique<tcp::acceptor>(*impl->ioc);
    tcp::endpoint endpoint(asio::ip::make_address(o.bindAddress), o.port);
    impl->acceptor->open(endpoint.protocol());
    impl->acceptor->set_option(asio::socket_base::reuse_address(true));
    impl->acceptor->bind(endpoint);
    impl->acceptor->listen();
    // With port 0 in the options the system picks a free port, so the real one is read back from
    // the acceptor.
    impl->port = impl->acceptor->local_endpoint().port();

    // No lock is needed, as the server thread is not running yet.
    detail::AddDefaultRoutes(*this, [this](const std::string& method, const std::string& pattern, TestHttpHandler h) {
        impl->defaultRoutes.push_back({method, pattern, SplitPath(pattern), std::move(h)});
    });

    impl->work.emplace(impl->ioc->get_executor());
    asio::co_spawn(*impl->ioc, impl->Accept(), asio::detached);
    std::promise<void> started;
    auto startedFuture = started.get_future();
    impl->thread = std::thread([this, &started] {
        impl->serverThreadId = std::this_thread::get_id();
        started.set_value();
        impl->ioc->run();
    });
    // Waits until serverThreadId is set, since RunOnServer compares against it without a lock.
    startedFuture.wait();
}

TestServer::~TestServer() { impl->Stop(); }

uint16_t TestServer::Port() const { return impl->port; }
bool TestServer::Tls() const { return impl->options.tls; }
std::string TestServer::HttpUrl() const {
    return std::string(Tls() ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port());
}
std::string TestServer::WsUrl() const {
    return std::string(Tls() ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(Port()) + "/ws";
}
const TestServer::Options& TestServer::GetOptions() const { return impl->options; }
TestServerWorld& TestServer::World() { return impl->world; }

// Registering the same method and pattern again replaces the handler, and an empty handler removes
// it, which brings the default route back if there is one. The pattern text must be equal:
// "/a/{x}" and "/a/{y}" are two routes, and the one registered first wins.
void TestServer::OnHttp(const std::string& method, const std::string& pattern, TestHttpHandler handler) {
    std::lock_guard lock(impl->mutex);
    auto segments = SplitPath(pattern);
    std::erase_if(impl->userRoutes, [&](const Route& r) { return r.method == method && r.pattern == pattern; });
    if (handler) impl->userRoutes.push_back({method, pattern, std::move(segments), std::move(handler)});
}

void TestServer::OnChannelMessagePosted(std::function<void(const ChannelMessage&)> handler) {
    std::lock_guard lock(impl->mutex);
    impl->channelMessagePosted = std::move(handler);
}

// Calls the handler outside the lock, on the caller's thread, so it may take its time or call back
// into the server.
void TestServer::ChannelMessagePosted(const ChannelMessage& message) {
    std::function<void(const ChannelMessage&)> handler;
    {
        std::lock_guard lock(impl->mutex);
        handler = impl->channelMessagePosted;
    }
    if (handler) handler(message);
}

void TestServer::OnRpc(const std::string& id, TestRpcHandler handler) {
    std::lock_guard lock(impl->mutex);
    impl->rpcs[LowerAscii(id)] = std::move(handler);
}

bool TestServer::HasRpc(const std::string& id) const {
    std::lock_guard lock(impl->mutex);
    return impl->rpcs.count(LowerAscii(id)) > 0;
}

// Runs the handler on the caller's thread and without the lock. A missing handler and a thrown
// exception both come back as failed replies, so the caller need not catch what the handler
// throws.
TestRpcReply TestServer::CallRpc(const TestRpcCall& call) {
    TestRpcHandler handler;
    {
        std::lock_guard lock(impl->mutex);
        auto it = impl->rpcs.find(LowerAscii(call.id));
        if (it != impl->rpcs.end()) handler = it->second;
    }
    if (!handler) return TestRpcReply::Fail("RPC function not found", 5);
    try {
        // The handler gets the id in lower case however the caller wrote it, so it can compare ids
        // directly.
        TestRpcCall lowered = call;
        lowered.id = LowerAscii(call.id);
        return handler(lowered);
    } catch (const std::exception& e) {
        return TestRpcReply::Fail(e.what(), 13);
    }
}

// Replaces the handler of that kind. An empty one makes the kind unknown, and Dispatch then closes
// the socket of a client that sends it.
void TestServer::OnSocketEnvelope(const std::string& kind, TestEnvelopeHandler handler) {
    std::lock_guard lock(impl->mutex);
    impl->envelopeHandlers[kind] = std::move(handler);
}

void TestServer::OnSocketOpened(std::function<void(TestSocketConnection&)> handler) {
    std::lock_guard lock(impl->mutex);
    impl->openedHandlers.push_back(std::move(handler));
}

void TestServer::OnSocketClosed(std::function<void(const std::string&, const std::string&)> handler) {
    std::lock_guard lock(impl->mutex);
    impl->closedHandlers.push_back(std::move(handler));
}

// True means that a socket was found and the text handed to its queue, not that the client has
// received it. Can be called from the test thread or from a handler.
bool TestServer::SendToConnection(const std::string& userId, const std::string& text) {
    return impl->RunOnServer([&] {
        auto socket = impl->NewestSocketOf(userId);
        if (socket) socket->Send(text);
        return socket != nullptr;
    });
}

// Always queues, even from the server thread, so the work runs after the handler that is running
// now. It does not wait for the work, unlike the calls that go through RunOnServer.
void TestServer::Post(std::function<void()> work) { asio::post(*impl->ioc, std::move(work)); }

// Picks one certain socket, for users who have several open, where SendToConnection would take the
// newest.
bool TestServer::SendToSession(const std::string& sessionId, const std::string& text) {
    return impl->RunOnServer([&] {
        for (auto& socket : impl->sockets) {
            if (socket->sessionId == sessionId) {
                socket->Send(text);
                return true;
            }
        }
        return false;
    });
}

bool TestServer::CloseConnection(const std::string& userId) {
    return impl->RunOnServer([&] {
        auto socket = impl->NewestSocketOf(userId);
        if (socket) socket->Close();
        return socket != nullptr;
    });
}

bool TestServer::DropConnection(const std::string& userId) {
    return impl->RunOnServer([&] {
        auto socket = impl->NewestSocketOf(userId);
        if (socket) socket->Drop();
        return socket != nullptr;
    });
}

// The client's answer shows up in Calls() as a "ws_pong" record, which is how a test sees that the
// client is alive.
bool TestServer::PingConnection(const std::string& userId) {
    return impl->RunOnServer([&] {
        auto socket = impl->NewestSocketOf(userId);
        if (socket) socket->Ping();
        return socket != nullptr;
    });
}

// Follows the server's list, which a session leaves only when its read loop ends. Just after
// CloseConnection or DropConnection it can therefore still be true for a moment, so a test should
// wait for the change.
bool TestServer::IsConnected(const std::string& userId) const {
    return impl->RunOnServer([&] { return impl->NewestSocketOf(userId) != nullptr; });
}

std::vector<std::string> TestServer::ConnectedSessions(const std::string& userId) const {
    return impl->RunOnServer([&] {
        std::vector<std::string> out;
        for (auto& socket : impl->sockets) {
            if (socket->userId == userId) out.push_back(socket->sessionId);
        }
        return out;
    });
}

// Affects upgrades from now on; sockets already open stay open.
void TestServer::RefuseUpgrade(bool refuse, int status) {
    std::lock_guard lock(impl->mutex);
    impl->refuseUpgrade = refuse;
    impl->refuseStatus = status;
}

void TestServer::Hold(const std::string& key) {
    std::lock_guard lock(impl->mutex);
    impl->held.insert(key);
}

// The key leaves `held` first, then the sleepers are woken; the other way round they would find it
// still held and sleep again. The lock is given up before RunOnServer, which would otherwise wait
// for a server thread that may itself be waiting for the lock.
void TestServer::Release(const std::string& key) {
    {
        std::lock_guard lock(impl->mutex);
        impl->held.erase(key);
    }
    impl->RunOnServer([&] {
        impl->OpenGates(key);
        return 0;
    });
}

// Zero or less removes the delay. A call that is already waiting out its delay keeps the old one.
void TestServer::Delay(const std::string& key, double seconds) {
    std::lock_guard lock(impl->mutex);
    if (seconds > 0) impl->delays[key] = seconds;
    else impl->delays.erase(key);
}

// Adds up over calls and moves only the clock that tokens are issued and checked by. Delays and
// connection timeouts run on steady timers and do not notice.
void TestServer::AdvanceClock(int64_t seconds) { impl->clockOffsetSeconds += seconds; }

// Counts for tokens issued afterwards; those already out carry their own expiry.
void TestServer::SetTokenLifetimes(int64_t tokenSeconds, int64_t refreshTokenSeconds) {
    std::lock_guard lock(impl->mutex);
    impl->options.tokenLifetimeSeconds = tokenSeconds;
    impl->options.refreshTokenLifetimeSeconds = refreshTokenSeconds;
}

// Makes an access token and a refresh token for the user, who need not have an account: the name
// is then empty. `lifetimeSeconds` is for the access token only; the refresh token takes its
// lifetime from the options.
TestServer::Tokens TestServer::IssueTokens(const std::string& userId, int64_t lifetimeSeconds,
                                           const std::map<std::string, std::string>& vars) {
    auto account = impl->world.Account(userId);
    std::string username = account ? account->username : "";
    auto now = impl->NowSeconds();
    int64_t tokenLifetime = 0;
    int64_t refreshLifetime = 0;
    {
        std::lock_guard lock(impl->mutex);
        tokenLifetime = impl->options.tokenLifetimeSeconds;
        refreshLifetime = impl->options.refreshTokenLifetimeSeconds;
    }
    // -1 stands for the configured lifetime. With now = 1000 and 60 configured, -1 gives exp 1060,
    // while 0 gives exp 1000, a token that VerifyToken refuses straight away.
    int64_t lifetime = lifetimeSeconds == -1 ? tokenLifetime : lifetimeSeconds;
    json claims{{"tid", detail::NewUuid()}, {"uid", userId}, {"usn", username}, {"exp", now + lifetime}, {"iat", now}};
    if (!vars.empty()) claims["vrs"] = vars;
    Tokens tokens;
    tokens.token = detail::SignJwt(claims, impl->options.signingKey);
    // The same claims are used again, so both tokens share their "tid" and differ in expiry and
    // signing key.
    claims["exp"] = now + refreshLifetime;
    tokens.refreshToken = detail::SignJwt(claims, impl->options.refreshSigningKey);
    std::lock_guard lock(impl->mutex);
    auto& issued = impl->issuedTokens[userId];
    issued.push_back(tokens.token);
    issued.push_back(tokens.refreshToken);
    return tokens;
}

void TestServer::ExpireToken(const std::string& token) {
    std::lock_guard lock(impl->mutex);
    impl->revokedTokens.insert(token);
}

// Revokes what has been issued to the user up to now, refresh tokens included; tokens issued later
// work. Open sockets are not closed, as a token is checked only at the upgrade.
void TestServer::ExpireTokensOf(const std::string& userId) {
    std::lock_guard lock(impl->mutex);
    for (const auto& token : impl->issuedTokens[userId]) impl->revokedTokens.insert(token);
}

// Milder than ExpireToken: HTTP requests and CheckToken refuse the token from now on, but it can
// still open a socket.
void TestServer::LogOutToken(const std::string& token) {
    std::lock_guard lock(impl->mutex);
    impl->loggedOutTokens.insert(token);
}

// A copy taken under the lock, so the test can go through it while the server goes on logging.
std::vector<TestCallRecord> TestServer::Calls() const {
    std::lock_guard lock(impl->mutex);
    return impl->calls;
}

std::vector<TestCallRecord> TestServer::CallsOf(const std::string& kind) const {
    std::lock_guard lock(impl->mutex);
    std::vector<TestCallRecord> out;
    for (const auto& call : impl->calls) {
        if (call.kind == kind) out.push_back(call);
    }
    return out;
}

void TestServer::ClearCalls() {
    std::lock_guard lock(impl->mutex);
    impl->calls.clear();
}

// Pass refreshToken according to the sort of token, as it chooses the signing key to check
// against. Logged-out tokens count as invalid here.
std::optional<TestServer::TokenIdentity> TestServer::CheckToken(const std::string& token, bool refreshToken) {
    return impl->VerifyToken(token, refreshToken ? impl->options.refreshSigningKey : impl->options.signingKey);
}
