// The socket's life: connecting, refusals and time limits, closing from either side, and what
// a misbehaving server (silence, garbage, oversized frames) does to the callers waiting on it.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/nakama/SocketTestFixture.h"
#include "tests/support/SelfSignedCertificate.h"

namespace {

using Json = nlohmann::json;

// Checks the connection from both ends: the client's result and events, then the upgrade request
// as the server recorded it.
TEST_F(SocketTest, ConnectsWithItsLanguageAndPresenceAndKeepsTheTokenOutOfTheUrl) {
    Player alice = NewPlayer("alice");
    auto result = Await(alice.socket->Connect(alice.session, /*appearOnline=*/false, 30, "fa"));
    ASSERT_TRUE(result.ok()) << result.error.ToString();
    EXPECT_TRUE(alice.socket->IsConnected());
    EXPECT_EQ(alice.events->connected, 1);

    auto upgrades = server.CallsOf("GET /ws");
    // ASSERT guards the indexing below and also shows that one Connect makes one upgrade request.
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].userId, alice.userId);
    EXPECT_NE(upgrades[0].query.find("lang=fa"), std::string::npos);
    EXPECT_NE(upgrades[0].query.find("status=false"), std::string::npos);
    EXPECT_NE(upgrades[0].query.find("format=json"), std::string::npos);
    // The server still knew the user, as the userId check above shows, so the token must have
    // travelled outside the query string.
    EXPECT_EQ(upgrades[0].query.find("token"), std::string::npos);
    // Console lines are searched for the token's own text, since a log would leak it just as a URL
    // would.
    for (const auto& line : console.Lines()) EXPECT_EQ(line.text.find(alice.session.Token()), std::string::npos);

    // Not appearing online: nobody sees this user's status.
    EXPECT_FALSE(realtime.StatusOf(alice.userId).has_value());
}

// Two sockets go to the same TLS server with the same session. Their settings differ in
// trustedCertificatesPem alone, so that field decides between refusal and success.
TEST_F(SocketTest, SecureSocketTrustsOnlyTheCertificateItWasGiven) {
    auto certificate = SelfSignedCertificate::Make();
    TestServerOptions options;
    options.tls = true;
    options.certPem = certificate.certificatePem;
    options.keyPem = certificate.privateKeyPem;
    // A second server beside the fixture's, with its own accounts and tokens; a session from the
    // fixture's server is not used here.
    TestServer secure(options);
    TestServerRealtime secureRealtime(secure);
    secure.OnRpc("echo", [](const TestRpcCall& call) { return TestRpcReply::Ok(call.payload); });
    TestAccount account;
    account.username = "alice";
    std::string userId = secure.World().AddAccount(account);
    auto tokens = secure.IssueTokens(userId);
    auto session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;

    // Starts from the fixture's settings, so just the scheme and port have to be turned towards
    // the secure server.
    NakamaConnectionSettings settings = Settings();
    settings.scheme = "https";
    settings.port = secure.Port();
    NakamaSocket untrusting(settings);
    auto refused = Await(untrusting.Connect(session));
    // A failed handshake is a Transport error, not a Server one, because no HTTP answer was
    // received.
    EXPECT_EQ(refused.error.kind, NakamaErrorKind::Transport);
    EXPECT_NE(refused.error.message.find("TLS"), std::string::npos) << refused.error.message;
    EXPECT_TRUE(secure.CallsOf("GET /ws").empty());  // nothing got through to the upgrade

    // The server signed its own certificate, so it has no issuer to check against; the client has
    // to be handed the certificate itself.
    settings.trustedCertificatesPem = certificate.certificatePem;
    NakamaSocket trusting(settings);
    auto connected = Await(trusting.Connect(session));
    ASSERT_TRUE(connected.ok()) << connected.error.ToString();
    // A round trip shows that frames pass over TLS after the upgrade, not just that the handshake
    // worked.
    auto echoed = Await(trusting.Rpc("echo", "over tls"));
    ASSERT_TRUE(echoed.ok()) << echoed.error.ToString();
    EXPECT_EQ(echoed.value.payload, "over tls");
}

// An HTTP answer that turns the upgrade down has to be told apart from a failure to reach the
// server: the kind is Server and the status code is kept.
TEST_F(SocketTest, RefusedUpgradeIsAServerRefusalWithItsStatus) {
    struct Case {
        const char* name;
        // May change the server, the token or both before the connect; the token it returns
        // replaces the player's own in the session.
        std::function<std::string(TestServer&, const Player&)> spoil;  // gives the token to use
        int httpStatus;
    };
    const Case cases[] = {
        {"expired token",
         [](TestServer& s, const Player& p) {
             s.ExpireToken(p.session.Token());
             return p.session.Token();
         },
         401},
        {"token signed by someone else", [](TestServer&, const Player& p) { return p.session.Token() + "x"; }, 401},
        {"server refusing upgrades",
         [](TestServer& s, const Player& p) {
             s.RefuseUpgrade(true, 503);
             return p.session.Token();
         },
         503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's index makes the name, giving p0, p1 and p2, so each case has an account of its
        // own.
        Player player = NewPlayer(std::string("p") + std::to_string(&c - cases));
        std::string token = c.spoil(server, player);
        auto session = NakamaSession::Restore(token, player.session.RefreshToken());
        // Restore must succeed even for the token with an "x" added, since the client does not
        // check signatures. The refusal under test then comes from the server.
        ASSERT_TRUE(session.ok());
        auto result = Await(player.socket->Connect(session.value));
        EXPECT_EQ(result.error.kind, NakamaErrorKind::Server);
        EXPECT_EQ(result.error.httpStatus, c.httpStatus);
        EXPECT_FALSE(player.socket->IsConnected());
        EXPECT_EQ(player.events->connected, 0);
        EXPECT_TRUE(player.events->closed.empty());  // it never opened, so it never closes
        // Undoes the third case's change to the shared server; after the other two it changes
        // nothing.
        server.RefuseUpgrade(false);
    }
    EXPECT_TRUE(console.Contains("could not connect"));
}

// A port that takes TCP connections (the kernel does) but never answers the upgrade. Without
// `listening` the port is only bound: it stays this process's, and every connection to it is
// refused.
class SilentListener {
public:
    // Binds a loopback port and keeps it until destruction. Return values are not checked, so a
    // failed call shows up later as a port that does not behave as the test expects.
    explicit SilentListener(bool listening = true) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, so tests running side by side do not collide.
        address.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // With listen, the kernel completes TCP handshakes by itself although accept is not
        // called, up to a short queue. The client sees an open connection and then silence.
        if (listening) ::listen(fd, 8);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        // getsockname has filled in the chosen port in network byte order; ntohs turns it into the
        // number the settings need.
        port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(fd); }
    int fd = -1;
    uint16_t port = 0;
};

// A socket that connects to `port` instead of the test server.
std::unique_ptr<NakamaSocket> SocketTo(const SocketTest& test, uint16_t port) {
    // A copy, so changing the port leaves the fixture's own settings alone for sockets made later.
    auto settings = test.Settings();
    settings.port = port;
    return std::make_unique<NakamaSocket>(settings);
}

TEST_F(SocketTest, ConnectGivesUpAtItsTimeLimit) {
    // Declared before the socket, so it is destroyed after it and the port stays open for the
    // whole connect.
    SilentListener silent;
    Player alice = NewPlayer("alice");
    auto socketToSilence = SocketTo(*this, silent.port);
    auto& socket = *socketToSilence;
    auto started = loop.UnscaledTime();
    // The TCP connection succeeds here, so the 0.3 second limit must also cover the wait for the
    // upgrade's answer.
    auto result = Await(socket.Connect(alice.session, true, 0.3));
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Timeout);
    // Ten times the limit leaves room for a slow machine but still catches a connect that ignores
    // its limit.
    EXPECT_LT(loop.UnscaledTime() - started, 3.0);
    EXPECT_FALSE(socket.IsConnected());
    // After giving up the socket must be idle again, not stuck in its connecting state.
    EXPECT_FALSE(socket.IsConnecting());
}

TEST_F(SocketTest, NoServerAtAllIsATransportError) {
    // Holding the port bound keeps another process from taking it during the test, which makes the
    // refusal certain.
    SilentListener bound(/*listening=*/false);
    Player alice = NewPlayer("alice");
    auto socket = SocketTo(*this, bound.port);
    auto result = Await(socket->Connect(alice.session));
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Transport);
}

// Runs the same checks over three ways a connection can end. Waiting callers get the same error in
// each case; byPeer is what tells the ends apart.
TEST_F(SocketTest, PendingRequestsFailWithDisconnectedAndClosedIsRaisedOnce) {
    struct Case {
        const char* name;
        std::function<void(SocketTest&, Player&)> close;
        // Who ended it: true for a close frame from the server or a dropped connection, false for
        // the client's own Close.
        bool byPeer;
    };
    const Case cases[] = {
        {"server closes", [](SocketTest& t, Player& p) { t.server.CloseConnection(p.userId); }, true},
        {"connection drops", [](SocketTest& t, Player& p) { t.server.DropConnection(p.userId); }, true},
        {"client closes", [](SocketTest&, Player& p) { FireAndForget(p.socket->Close()); }, false},
    };
    server.OnRpc("slow", [](const TestRpcCall&) { return TestRpcReply::Ok("late"); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Held before the requests go out, so no reply can complete them before the connection
        // ends.
        server.Hold("rpc");
        Player alice = Connected(std::string("a") + std::to_string(&c - cases));
        auto first = alice.socket->Rpc("slow");
        auto second = alice.socket->Rpc("slow");
        // Both requests must have reached the server; otherwise the close could overtake one that
        // was still unsent and the case would test something else.
        ASSERT_TRUE(RunUntil([&] { return server.CallsOf("rpc").size() >= 2; }));

        c.close(*this, alice);
        auto a = Await(std::move(first));
        auto b = Await(std::move(second));
        // One close must fail the whole set of waiting requests, not just the oldest.
        for (const auto& result : {a, b}) {
            EXPECT_EQ(result.error.kind, NakamaErrorKind::Disconnected);
            EXPECT_EQ(result.error.message, "disconnected");
        }
        // Extra frames give a second closed event time to appear before the count is checked.
        RunFrames();
        ASSERT_EQ(alice.events->closed.size(), 1u);
        EXPECT_EQ(alice.events->closed[0].byPeer, c.byPeer);
        EXPECT_FALSE(alice.socket->IsConnected());

        // Closing again, or a server that closes too late, raises nothing more.
        Await(alice.socket->Close());
        server.CloseConnection(alice.userId);
        RunFrames();
        EXPECT_EQ(alice.events->closed.size(), 1u);
        // A request made after the close fails with the same kind as those that were waiting when
        // it happened.
        auto after = Await(alice.socket->Rpc("slow"));
        EXPECT_EQ(after.error.kind, NakamaErrorKind::Disconnected);
        server.Release("rpc");
        // The wait above counts recorded calls up to two. Without clearing, calls left from this
        // case would satisfy the next one at once.
        server.ClearCalls();
    }
}

// Fixes the order of a close: the socket's state changes first, then onClosed is raised, then
// waiting requests complete. A caller that wakes can therefore rely on IsConnected and on what its
// closed handler has done.
TEST_F(SocketTest, ClosedHandlerSeesTheSocketClosedBeforeCallersWake) {
    server.Hold("rpc");
    Player alice = Connected("alice");
    // The flags start at the values that would fail the checks, so a handler that does not run
    // cannot pass unnoticed.
    bool connectedWhenClosed = true;
    auto pending = alice.socket->Rpc("x");
    bool connectedWhenFailed = true;
    bool closedRaisedFirst = false;
    bool handlerRan = false;
    alice.socket->onClosed.Add([&](const NakamaSocketClosed&) {
        connectedWhenClosed = alice.socket->IsConnected();
        handlerRan = true;
    });
    pending.OnCompleted([&] {
        connectedWhenFailed = alice.socket->IsConnected();
        // Copies the flag at the moment the request completes; reading handlerRan after the wait
        // would not show which came first.
        closedRaisedFirst = handlerRan;
    });
    ASSERT_TRUE(RunUntil([&] { return !server.CallsOf("rpc").empty(); }));
    server.DropConnection(alice.userId);
    ASSERT_TRUE(RunUntil([&] { return pending.IsCompleted(); }));
    EXPECT_FALSE(connectedWhenClosed);
    EXPECT_FALSE(connectedWhenFailed);
    EXPECT_TRUE(closedRaisedFirst);
}

// Closed listeners run before waiting callers are failed, so an exception that escaped from one
// would leave those callers waiting. It has to be caught and logged on the way.
TEST_F(SocketTest, ThrowingListenerIsLoggedAndTheCloseStillFailsWaitingCallers) {
    server.Hold("rpc");
    Player alice = Connected("alice");
    alice.socket->onClosed.Add([](const NakamaSocketClosed&) { throw std::runtime_error("listener bug"); });
    auto pending = alice.socket->Rpc("x");
    ASSERT_TRUE(RunUntil([&] { return !server.CallsOf("rpc").empty(); }));
    server.DropConnection(alice.userId);
    // The request still completes although the listener threw just before.
    auto result = Await(std::move(pending));
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Disconnected);
    EXPECT_TRUE(console.Contains("listener bug"));
    EXPECT_FALSE(alice.socket->IsConnected());
    server.Release("rpc");
}

// Follows one request past its time limit and then lets its reply in, to show that a late answer
// neither closes the socket nor reaches another request.
TEST_F(SocketTest, UnansweredRequestTimesOutAndItsLateReplyIsDropped) {
    NakamaSocketOptions options;
    options.requestTimeoutSeconds = 0.3;
    server.OnRpc("echo", [](const TestRpcCall& call) { return TestRpcReply::Ok(call.payload); });
    // The echo handler works; holding "rpc" is what keeps the answer back beyond 0.3 seconds.
    server.Hold("rpc");
    Player alice = Connected("alice", options);
    auto result = Await(alice.socket->Rpc("echo", "one"));
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Timeout);
    EXPECT_TRUE(console.Contains("no reply to 'rpc'"));

    // Lets the held reply go out now. Its request has already been given up, so the log line shows
    // that the reply was matched against the waiting ones and found none.
    server.Release("rpc");
    ASSERT_TRUE(RunUntil([&] { return console.Contains("to no waiting request"); }));
    EXPECT_TRUE(alice.socket->IsConnected());
    auto next = Await(alice.socket->Rpc("echo", "two"));
    ASSERT_TRUE(next.ok()) << next.error.ToString();
    // The payload is "two", so the late answer to "one" was not taken for this request's reply.
    EXPECT_EQ(next.value.payload, "two");
}

// Sends five requests on one connection and answers four of them wrongly, each in its own way, to
// see that the damage stays with the caller concerned.
TEST_F(SocketTest, MalformedReplyFailsItsCallerOnly) {
    // "good" is answered properly; the others each get a different kind of broken answer.
    server.OnSocketEnvelope("rpc", [](TestSocketConnection& connection, const Json& envelope) {
        // The rpc id sent by the client chooses the kind of answer, so the requests can be told
        // apart whatever order they arrive in.
        std::string id = envelope["rpc"]["id"];
        Json cid = envelope["cid"];
        if (id == "mistyped") {
            // The cid is right but payload is a number where text is expected, so the caller can
            // be found and told with a Decode error.
            connection.SendJson({{"cid", cid}, {"rpc", {{"id", id}, {"payload", 5}}}});
        } else if (id == "wrong kind") {
            // A well-formed envelope with the right cid, but holding a match instead of the rpc
            // that was asked for.
            connection.SendJson({{"cid", cid}, {"match", {{"match_id", "x."}}}});
        } else if (id == "two kinds") {
            // Two messages in one envelope make the whole envelope invalid, so its cid is not used
            // even though it is readable.
            connection.SendJson({{"cid", cid}, {"rpc", Json::object()}, {"match", Json::object()}});
        } else if (id == "not json") {
            // Sent as raw text because SendJson could not produce it: the braces are left open.
            connection.Send("{\"cid\":\"" + cid.get<std::string>() + "\",\"rpc\":{");
        } else {
            connection.Reply(envelope, {{"rpc", {{"id", id}, {"payload", "fine"}}}});
        }
    });
    NakamaSocketOptions options;
    // Two of the requests can end only by time limit, so it is kept short; it also has to be long
    // enough for the other three to be answered.
    options.requestTimeoutSeconds = 1;
    Player alice = Connected("alice", options);
    // The requests are started before the first Await, so they are all waiting together when the
    // broken answers arrive.
    auto mistyped = alice.socket->Rpc("mistyped");
    auto wrongKind = alice.socket->Rpc("wrong kind");
    auto twoKinds = alice.socket->Rpc("two kinds");
    auto notJson = alice.socket->Rpc("not json");
    auto good = alice.socket->Rpc("good");

    EXPECT_EQ(Await(std::move(mistyped)).error.kind, NakamaErrorKind::Decode);
    EXPECT_EQ(Await(std::move(wrongKind)).error.kind, NakamaErrorKind::Decode);
    auto goodResult = Await(std::move(good));
    ASSERT_TRUE(goodResult.ok()) << goodResult.error.ToString();
    EXPECT_EQ(goodResult.value.payload, "fine");
    // A frame that cannot be read cannot be routed: its caller waits out its time limit.
    EXPECT_EQ(Await(std::move(twoKinds)).error.kind, NakamaErrorKind::Timeout);
    EXPECT_EQ(Await(std::move(notJson)).error.kind, NakamaErrorKind::Timeout);
    EXPECT_TRUE(console.Contains("dropped a malformed message"));
    EXPECT_TRUE(alice.socket->IsConnected());
    // Four bad answers in a row are not a reason to close: the connection outlives them.
    EXPECT_TRUE(alice.events->closed.empty());
}

// These texts carry no cid, so there is no caller to fail; a log line is the one trace they leave.
TEST_F(SocketTest, MalformedOrUnknownEventsAreDroppedWithALogLine) {
    Player alice = Connected("alice");
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
    };
    // Text that is no envelope gets the general line. Once the envelope can be read, the line
    // names the event, and an unknown kind is logged under its own name.
    const Case cases[] = {
        {"not JSON", "garbage", "dropped a malformed message"},
        {"mistyped event", R"({"match_data":{"match_id":"m.","op_code":"seven"}})", "dropped a malformed 'match_data'"},
        {"bad base64", R"({"party_data":{"party_id":"p.","data":"%%%"}})", "dropped a malformed 'party_data'"},
        {"unknown kind", R"({"future_event":{"a":1}})", "unknown kind 'future_event'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before sending, so the line being waited for has to come from this row's text.
        console.Clear();
        server.SendToConnection(alice.userId, c.text);
        EXPECT_TRUE(RunUntil([&] { return console.Contains(c.logged); }));
    }
    // The mistyped events must not reach the handlers half filled.
    EXPECT_TRUE(alice.events->matchData.empty());
    EXPECT_TRUE(alice.events->partyData.empty());
    EXPECT_TRUE(alice.socket->IsConnected());
}

// A frame beyond the client's limit ends the connection instead of being skipped, and the close
// then treats waiting requests as it does any other close.
TEST_F(SocketTest, OversizedFrameEndsTheConnectionAndFailsWaitingCallers) {
    NakamaSocketOptions options;
    options.maxMessageBytes = 16 * 1024;
    server.Hold("rpc");
    Player alice = Connected("alice", options);
    auto pending = alice.socket->Rpc("anything");
    ASSERT_TRUE(RunUntil([&] { return !server.CallsOf("rpc").empty(); }));
    MatchData huge;
    huge.matchId = "m.";
    // 64 KiB of data against a limit of 16 KiB: 65536 bytes is already four times too much before
    // the envelope adds its own.
    huge.data = std::string(64 * 1024, 'x');
    realtime.Push(alice.userId, huge);

    auto result = Await(std::move(pending));
    // The waiting caller just learns that the connection is gone; the size as the cause is in the
    // closed event's reason.
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Disconnected);
    ASSERT_EQ(alice.events->closed.size(), 1u);
    EXPECT_NE(alice.events->closed[0].reason.find("larger than"), std::string::npos);
    EXPECT_TRUE(alice.events->matchData.empty());
    EXPECT_TRUE(console.Contains("closed"));
    server.Release("rpc");
}

TEST_F(SocketTest, AnswersTheServersPings) {
    Player alice = Connected("alice");
    ASSERT_TRUE(server.PingConnection(alice.userId));
    // The pong is sent while the loop runs frames, so the test has to keep running them until the
    // server has recorded it.
    EXPECT_TRUE(RunUntil([&] { return !server.CallsOf("pong").empty(); }));
    EXPECT_EQ(server.CallsOf("pong")[0].userId, alice.userId);
    EXPECT_TRUE(alice.socket->IsConnected());
}

TEST_F(SocketTest, KeepAlivePingsHoldAQuietConnectionOpen) {
    // A short keep-alive makes the quiet time in this test span several pings.
    NakamaSocketOptions options;
    options.keepAliveSeconds = 0.2;
    Player alice = Connected("alice", options);
    // Well past twice the keep-alive time with nothing to say: our pings, answered, keep it up.
    RunUntil([] { return false; }, 40);
    EXPECT_TRUE(alice.socket->IsConnected());
    EXPECT_TRUE(alice.events->closed.empty());
}

TEST_F(SocketTest, RequestsWhileNotConnectedFailAtOnce) {
    Player alice = NewPlayer("alice");
    auto rpc = alice.socket->Rpc("x");
    // Checked before a frame has run: the request fails inside the call itself and does not wait
    // for its time limit.
    ASSERT_TRUE(rpc.IsCompleted());
    EXPECT_EQ(rpc.GetResult().error.kind, NakamaErrorKind::Disconnected);
    // SendMatchData gives back its result directly, not a task, so there is nothing to await.
    EXPECT_EQ(alice.socket->SendMatchData("m.", 1, "d").error.kind, NakamaErrorKind::Disconnected);
    // Closing a socket that is not open is no error and is finished on return.
    EXPECT_TRUE(alice.socket->Close().IsCompleted());
}

TEST_F(SocketTest, SecondConnectWhileConnectedIsRefusedAndReconnectAfterCloseWorks) {
    Player alice = Connected("alice");
    // The refusal has to leave the live connection alone, which is why IsConnected is checked
    // right after it.
    auto again = Await(alice.socket->Connect(alice.session));
    EXPECT_EQ(again.error.kind, NakamaErrorKind::Transport);
    EXPECT_TRUE(alice.socket->IsConnected());

    Await(alice.socket->Close());
    EXPECT_FALSE(alice.socket->IsConnected());
    auto reconnected = Await(alice.socket->Connect(alice.session));
    ASSERT_TRUE(reconnected.ok()) << reconnected.error.ToString();
    // Two counts the first connect and the reconnect; the refused attempt raised no event.
    EXPECT_EQ(alice.events->connected, 2);
    EXPECT_EQ(alice.events->closed.size(), 1u);
}

TEST_F(SocketTest, CloseWhileConnectingEndsTheConnectQuietly) {
    SilentListener silent;
    Player alice = NewPlayer("alice");
    auto socketToSilence = SocketTo(*this, silent.port);
    auto& socket = *socketToSilence;
    int closedEvents = 0;
    socket.onClosed.Add([&](const NakamaSocketClosed&) { ++closedEvents; });
    // The 10 second limit is far longer than the test needs, so it is the Close that ends the
    // attempt, not a timeout.
    auto connecting = socket.Connect(alice.session, true, 10);
    // A few frames let the attempt get under way, so that Close meets a connect in progress.
    RunFrames(3);
    auto closing = socket.Close();
    auto result = Await(std::move(connecting));
    EXPECT_EQ(result.error.kind, NakamaErrorKind::Disconnected);
    EXPECT_TRUE(closing.IsCompleted());
    // No connection was ever opened, so there is no closed event; the connect's own caller hears
    // of it instead.
    EXPECT_EQ(closedEvents, 0);
}

// A handler may destroy the very socket that is calling it. The socket must then touch nothing of
// its own on the way out, and the request still waiting must complete.
TEST_F(SocketTest, SocketDestroyedByItsOwnHandlerStopsQuietly) {
    Player alice = Connected("alice");
    server.Hold("rpc");
    auto pending = alice.socket->Rpc("x");
    ASSERT_TRUE(RunUntil([&] { return !server.CallsOf("rpc").empty(); }));
    int seen = 0;
    alice.socket->onMatchData.Set([&](const MatchData&) {
        ++seen;
        // Frees the socket while its own event is being raised; the handler uses nothing from it
        // afterwards.
        alice.socket.reset();
    });
    // Three messages are pushed so that more may be queued when the first one destroys the socket.
    // A count of 1 shows that the rest were not handed out.
    for (int i = 0; i < 3; ++i) realtime.Push(alice.userId, MatchData{"m.", std::nullopt, i + 1, "d", true});
    ASSERT_TRUE(RunUntil([&] { return pending.IsCompleted(); }));
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(pending.GetResult().error.kind, NakamaErrorKind::Disconnected);
    server.Release("rpc");
    // The held reply goes out after the socket is gone, and these frames give it the chance to
    // cause trouble.
    RunFrames();
}

}  // namespace

// Nothing moves a connection once its loop has ended: a request still waiting then fails (so no
// caller's frame waits on it for ever), and a later one fails at once.
TEST_F(SocketTest, ARequestWaitingWhenItsLoopEndsFailsAsDisconnected) {
    server.OnRpc("echo", [](const TestRpcCall& call) { return TestRpcReply::Ok(call.payload); });
    Player alice = NewPlayer("alice");
    // A loop of the test's own, made before Connect. Its frames carry the connection, so it can be
    // ended while the fixture goes on.
    auto own = std::make_unique<MainLoop>();
    auto connecting = alice.socket->Connect(alice.session);
    ASSERT_TRUE(own->RunUntil([&] { return connecting.IsCompleted(); }, 5000));
    ASSERT_TRUE(connecting.GetResult().ok());
    server.Hold("rpc");
    auto waiting = alice.socket->Rpc("echo", "one");
    own->RunFrame();
    // Destroying the loop is the event under test. It must complete the waiting request by itself,
    // since the checks below run no further frame.
    own.reset();
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.GetResult().error.kind, NakamaErrorKind::Disconnected);
    // The socket outlives its loop; a new request is refused at once instead of being queued where
    // nothing would send it.
    auto later = alice.socket->Rpc("echo", "two");
    ASSERT_TRUE(later.IsCompleted());
    EXPECT_EQ(later.GetResult().error.kind, NakamaErrorKind::Disconnected);
    server.Release("rpc");
}
