#pragma once
// A game server of our own for tests: it speaks the server's HTTP API and real-time socket on
// 127.0.0.1 (a free port, plain or TLS) and is scripted per test.
//
// Threads: the server runs its own io_context on its own thread. Every public method may be
// called from any thread (the test's or a handler's); handlers run on the server thread, one
// at a time, and must not block. A handler may call back into the server.
//
// HTTP: every route of the API has a default behaviour over the world of TestServerWorld
// (accounts, storage, friends, groups, ...); OnHttp replaces a route for one test. Auth is
// checked as the real server does, whatever handler serves the route: the server key (Basic)
// for authenticate and refresh, the bearer token elsewhere, bearer or http key for RPC.
//
// Socket: /ws upgrades when the token is good and format is json; each text frame is one
// envelope, routed by its message kind to the handler given to OnSocketEnvelope. What the real
// server closes the connection for (not JSON, two kinds in one envelope, a binary frame, an
// oversized frame, a kind nobody handles) closes it here too.
//
// Faults: Hold/Release and Delay a route or a socket kind, a handler's reply can drop the
// connection or carry any body, CloseConnection / DropConnection, RefuseUpgrade, ExpireToken.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/nakama/NakamaRealtimeTypes.h"

class TestServerWorld;

struct TestServerOptions {
    bool tls = false;
    uint16_t port = 0;  // 0: a free port
    std::string bindAddress = "127.0.0.1";
    std::string certPem;  // with tls: the certificate chain and key to serve
    std::string keyPem;
    std::string serverKey = "defaultkey";
    std::string httpKey = "defaulthttpkey";
    std::string signingKey = "test-session-signing-key";
    std::string refreshSigningKey = "test-refresh-signing-key";
    int64_t tokenLifetimeSeconds = 7200;
    int64_t refreshTokenLifetimeSeconds = 86400;
    size_t maxMessageBytes = 4096;       // a larger socket frame from a client ends its connection
    size_t maxHttpBodyBytes = 1 << 20;
    // A socket that sends nothing (no pong either) for this long is dropped; pings go out at
    // half of it.
    double socketIdleTimeoutSeconds = 25;
};

// One HTTP request as a handler sees it.
struct TestHttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // decoded, without the query: "/v2/group/abc/join"
    std::multimap<std::string, std::string> query;  // decoded; a list repeats its key
    std::map<std::string, std::string> params;      // the route's {names}: {"group_id": "abc"}
    std::string body;
    std::string auth;      // "basic", "bearer", "http_key" or "" (what was accepted)
    std::string authorization;  // the Authorization header as sent
    std::string userId;    // from the bearer token
    std::string username;
    std::map<std::string, std::string> vars;  // the token's vars

    [[nodiscard]] bool Has(const std::string& key) const { return query.count(key) > 0; }
    [[nodiscard]] std::string Query(const std::string& key, const std::string& fallback = "") const;
    [[nodiscard]] std::vector<std::string> QueryList(const std::string& key) const;
    // The body as JSON; null when it is not JSON (or empty).
    [[nodiscard]] nlohmann::json Json() const;
};

struct TestHttpReply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    bool dropConnection = false;  // close the TCP connection instead of answering

    [[nodiscard]] static TestHttpReply Json(const nlohmann::json& body, int status = 200);
    // The gateway's error body {"code":…,"message":…}, with the status the real server gives for the code.
    [[nodiscard]] static TestHttpReply Error(int grpcCode, const std::string& message);
    // The same with an explicit status (where the real server's differs from the code's).
    [[nodiscard]] static TestHttpReply Error(int status, int grpcCode, const std::string& message);
    [[nodiscard]] static TestHttpReply Raw(int status, std::string body, std::string contentType = "application/json");
    [[nodiscard]] static TestHttpReply Drop();
};

using TestHttpHandler = std::function<TestHttpReply(const TestHttpRequest&)>;

// An RPC, over HTTP or over the socket; the same handlers serve both.
struct TestRpcCall {
    std::string id;       // lower-cased, as the server matches ids
    std::string payload;  // HTTP: the JSON string's content; socket: the payload as sent
    std::string userId;   // empty for http_key calls
    std::string transport;  // "http" or "ws"
    std::multimap<std::string, std::string> query;  // HTTP query parameters
};

struct TestRpcReply {
    bool ok = true;
    std::string payload;
    int grpcCode = 13;  // for a failure: the HTTP status follows it; the socket sends error code 7
    std::string message;

    [[nodiscard]] static TestRpcReply Ok(std::string payload) { return {true, std::move(payload), 0, {}}; }
    [[nodiscard]] static TestRpcReply Fail(std::string message, int grpcCode = 13) {
        return {false, {}, grpcCode, std::move(message)};
    }
};

using TestRpcHandler = std::function<TestRpcReply(const TestRpcCall&)>;

// One call the server received, in arrival order.
struct TestCallRecord {
    std::string transport;  // "http", "ws" (an envelope), "ws_upgrade", "ws_pong", "ws_close"
    std::string kind;       // "POST /v2/account/authenticate/device", or the envelope's kind ("rpc")
    std::string body;       // the HTTP body, or the envelope's message as JSON text
    std::string userId;     // who, when known
    std::string query;      // HTTP: the raw query string (without '?')
    std::string auth;       // HTTP: "basic", "bearer", "http_key" or "" (what was accepted)
    std::string cid;        // socket: the envelope's cid
};

// One open socket, as a socket handler sees it. Lives on the server thread; a handler may keep
// its SessionId() and reach it later through TestServer::SendToSession.
class TestSocketConnection {
public:
    virtual ~TestSocketConnection() = default;
    [[nodiscard]] virtual const std::string& UserId() const = 0;
    [[nodiscard]] virtual const std::string& Username() const = 0;
    [[nodiscard]] virtual const std::string& SessionId() const = 0;
    // The upgrade's query: "lang", "status", "format", "token".
    [[nodiscard]] virtual std::string Query(const std::string& key) const = 0;
    // Queues one text frame.
    virtual void Send(std::string text) = 0;
    void SendJson(const nlohmann::json& envelope) { Send(envelope.dump()); }
    // Answers `request` (an envelope): `message` is {"kind": {...}} or empty for an empty
    // reply; the request's cid is added when it had one.
    void Reply(const nlohmann::json& request, nlohmann::json message = nlohmann::json::object());
    void ReplyError(const nlohmann::json& request, int code, const std::string& message);
    // A close frame (code 1000) after what is queued.
    virtual void Close() = 0;
    // The TCP connection ends at once, without a close frame.
    virtual void Drop() = 0;
    // A WebSocket ping (the client's pong is logged as a "ws_pong" call).
    virtual void Ping() = 0;
};

using TestEnvelopeHandler = std::function<void(TestSocketConnection&, const nlohmann::json& envelope)>;

class TestServer {
public:
    using Options = TestServerOptions;

    explicit TestServer(Options options = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    [[nodiscard]] uint16_t Port() const;
    [[nodiscard]] std::string Host() const { return "127.0.0.1"; }
    [[nodiscard]] bool Tls() const;
    [[nodiscard]] std::string HttpUrl() const;  // "http://127.0.0.1:PORT"
    [[nodiscard]] std::string WsUrl() const;    // "ws://127.0.0.1:PORT/ws"
    [[nodiscard]] const Options& GetOptions() const;

    // The server's data: accounts, storage, friends, groups, messages, notifications, records.
    [[nodiscard]] TestServerWorld& World();

    // --- scripting
    // Serves METHOD PATTERN with `handler` in place of the default; a pattern's "{name}"
    // segments match one path segment each and land in TestHttpRequest::params. A null handler
    // gives the route its default back.
    void OnHttp(const std::string& method, const std::string& pattern, TestHttpHandler handler);
    // Registers an RPC for HTTP and socket alike (ids are matched case-insensitively).
    void OnRpc(const std::string& id, TestRpcHandler handler);
    // Runs the RPC `call.id` as a call from either transport would; an unknown id gives a
    // failure with grpcCode 5 "RPC function not found".
    [[nodiscard]] TestRpcReply CallRpc(const TestRpcCall& call);
    [[nodiscard]] bool HasRpc(const std::string& id) const;
    // Serves envelopes of `kind` ("rpc", "match_join", ...) with `handler`.
    void OnSocketEnvelope(const std::string& kind, TestEnvelopeHandler handler);
    // Called on the server thread when a socket opens (after the upgrade) and when it closes.
    void OnSocketOpened(std::function<void(TestSocketConnection&)> handler);
    void OnSocketClosed(std::function<void(const std::string& userId, const std::string& sessionId)> handler);
    // Runs `work` on the server thread once what it is doing now is done (behaviour built on
    // the server, such as a match handler's timers, runs there like every handler).
    void Post(std::function<void()> work);

    // Called (on the calling thread) with each channel message a default route posted, such as
    // the group channel's membership messages; the real-time side pushes them to the channel.
    void OnChannelMessagePosted(std::function<void(const ChannelMessage&)> handler);
    void ChannelMessagePosted(const ChannelMessage& message);

    // --- sockets (by the user id in their token; a user's newest socket when there are several)
    bool SendToConnection(const std::string& userId, const std::string& text);
    bool SendToSession(const std::string& sessionId, const std::string& text);
    bool CloseConnection(const std::string& userId);
    bool DropConnection(const std::string& userId);
    bool PingConnection(const std::string& userId);
    [[nodiscard]] bool IsConnected(const std::string& userId) const;
    [[nodiscard]] std::vector<std::string> ConnectedSessions(const std::string& userId) const;
    // While set, every upgrade is answered with `status` and a text body.
    void RefuseUpgrade(bool refuse, int status = 503);

    // --- faults on calls: `key` is an HTTP route ("GET /v2/account", or a pattern such as
    // "POST /v2/rpc/{id}"), a socket kind ("rpc"), or "*" for everything.
    // Held calls are neither handled nor answered until released.
    void Hold(const std::string& key);
    void Release(const std::string& key);
    // Calls wait this long before they are handled.
    void Delay(const std::string& key, double seconds);

    // --- tokens
    struct Tokens {
        std::string token;
        std::string refreshToken;
    };
    // A session for `userId` (its username from the world), signed like the server's.
    [[nodiscard]] Tokens IssueTokens(const std::string& userId, int64_t lifetimeSeconds = -1,
                                     const std::map<std::string, std::string>& vars = {});
    struct TokenIdentity {
        std::string userId;
        std::string username;
        std::map<std::string, std::string> vars;
    };
    // Who a token names, when it is one of ours, unexpired and not expired by ExpireToken.
    [[nodiscard]] std::optional<TokenIdentity> CheckToken(const std::string& token, bool refreshToken = false);
    // From now on the token (session or refresh) is refused, as after a logout or expiry.
    void ExpireToken(const std::string& token);
    // Every token of the user issued so far.
    void ExpireTokensOf(const std::string& userId);
    // The token as a logout that names it leaves it: refused over HTTP and for a refresh, still
    // taken by the socket's upgrade (the real server's habit).
    void LogOutToken(const std::string& token);
    // Moves the clock tokens are issued and checked on forward, so a test on a virtual clock
    // lets tokens run out without waiting.
    void AdvanceClock(int64_t seconds);
    // The lifetimes of the tokens issued from now on.
    void SetTokenLifetimes(int64_t tokenSeconds, int64_t refreshTokenSeconds);

    // --- what happened
    [[nodiscard]] std::vector<TestCallRecord> Calls() const;
    [[nodiscard]] std::vector<TestCallRecord> CallsOf(const std::string& kind) const;
    void ClearCalls();

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};
