// The test server's socket transport, seen from a bare WebSocket client: what it accepts, what
// it refuses, and what makes it close a connection, since every socket test stands on these.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using nlohmann::json;

// A blocking WebSocket client with a time limit on every step.
class BareSocket {
public:
    // The upgrade's HTTP status: 101 when the socket is open.
    int Connect(uint16_t port, const std::string& target) {
        // The TCP connection goes straight to the loopback address. This overload throws when it
        // fails, so only the outcome of the handshake is ever returned as a status.
        beast::get_lowest_layer(ws).connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        websocket::response_type response;
        beast::error_code ec;
        // A refused upgrade sets the error code, but the server's HTTP response is filled in all
        // the same. The status in it is what the tests compare, so the code is taken only to keep
        // the call from throwing.
        ws.handshake(response, "127.0.0.1", target, ec);
        return response.result_int();
    }

    void Send(const std::string& text, bool binary = false) {
        // The stream remembers this setting between messages, so it is set on every send.
        // Otherwise one binary frame would make the text frames after it binary too.
        ws.binary(binary);
        ws.write(asio::buffer(text));
    }

    // The next text frame; nullopt when the connection ended (or nothing came in time).
    std::optional<std::string> Read(double seconds = 3) {
        // A blocking read could not be given up, so the read is started asynchronously and the
        // context is run by hand for a limited time. If the result is still empty afterwards, the
        // handler has not run and the time is up.
        beast::flat_buffer buffer;
        std::optional<beast::error_code> result;
        ws.async_read(buffer, [&](beast::error_code ec, size_t) { result = ec; });
        // A context that ran out of work stays stopped, and running it again would return at once.
        // Without the restart a second Read on the same socket would look like a time-out.
        ioc.restart();
        ioc.run_for(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
        if (!result) {
            timedOut = true;
            // The pending read still refers to the local buffer and result. Closing the TCP layer
            // cancels it, and the short run afterwards lets its handler finish before those locals
            // disappear. The price is that a socket whose read timed out cannot be used again.
            beast::get_lowest_layer(ws).close();
            ioc.restart();
            ioc.run_for(std::chrono::milliseconds(100));
            return std::nullopt;
        }
        // A close by the server ends here, with timedOut still false. That flag is the only way
        // for a test to tell a closed connection from a silent one, since both give nullopt.
        if (*result) return std::nullopt;
        return beast::buffers_to_string(buffer.data());
    }

    bool timedOut = false;

private:
    asio::io_context ioc;
    // The stream is built on the context above it, so the order of these two members matters: the
    // context is created first and destroyed last.
    websocket::stream<beast::tcp_stream> ws{ioc};
};

// Each test gets a server of its own with one account, a valid token for it, and an rpc handler
// that answers with the id of the connection's user. The payload therefore shows both that the
// handler ran and whose connection it ran for.
struct TransportFixture : ::testing::Test {
    TransportFixture() {
        TestAccount alice;
        alice.username = "alice";
        aliceId = server.World().AddAccount(alice);
        token = server.IssueTokens(aliceId).token;
        server.OnSocketEnvelope("rpc", [](TestSocketConnection& connection, const json& envelope) {
            connection.Reply(envelope, {{"rpc", {{"id", envelope["rpc"]["id"]}, {"payload", connection.UserId()}}}});
        });
    }
    std::string Target(const std::string& withToken) const { return "/ws?lang=en&status=true&format=json&token=" + withToken; }

    TestServer server;
    std::string aliceId;
    std::string token;
};

// The handler's answer contains no cid. The 7 in the reply comes from Reply, which is given the
// request envelope along with the answer.
TEST_F(TransportFixture, AnEnvelopeReachesItsHandlerAndTheReplyKeepsTheCid) {
    BareSocket socket;
    ASSERT_EQ(socket.Connect(server.Port(), Target(token)), 101);
    socket.Send(R"({"cid":"7","rpc":{"id":"who"}})");
    auto reply = socket.Read();
    ASSERT_TRUE(reply);
    auto envelope = json::parse(*reply);
    EXPECT_EQ(envelope["cid"], "7");
    EXPECT_EQ(envelope["rpc"]["payload"], aliceId);
    EXPECT_TRUE(server.IsConnected(aliceId));

    // The call log is keyed by "GET /ws" for the upgrade and by the message kind for an envelope.
    // The upgrade's entry already carries the user id, although the request named the user only
    // through the token.
    auto upgrade = server.CallsOf("GET /ws");
    ASSERT_EQ(upgrade.size(), 1u);
    EXPECT_EQ(upgrade[0].userId, aliceId);
    EXPECT_EQ(upgrade[0].query.find("token"), std::string::npos);  // the log leaves the token out
    auto rpc = server.CallsOf("rpc");
    ASSERT_EQ(rpc.size(), 1u);
    EXPECT_EQ(rpc[0].cid, "7");
}

TEST_F(TransportFixture, UpgradesAreRefusedAsTheRealServerRefusesThem) {
    // A negative lifetime gives a token that has run out from the start, while ExpireToken ends
    // one that was issued valid. Both have to lead to the same 401.
    std::string expired = server.IssueTokens(aliceId, -10).token;
    std::string revoked = server.IssueTokens(aliceId).token;
    server.ExpireToken(revoked);
    std::string tampered = token;
    // The comparison guarantees a real change: an 'A' becomes 'B' and any other character becomes
    // 'A'. Writing 'A' blindly would leave the token valid whenever that letter was already there.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::string target;
        int status;
    };
    std::vector<Case> cases{
        {"no token", "/ws?format=json", 401},
        {"garbage token", Target("not.a.jwt"), 401},
        {"tampered token", Target(tampered), 401},
        {"expired token", Target(expired), 401},
        {"token expired by the test", Target(revoked), 401},
        {"unknown format", "/ws?format=xml&token=" + token, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BareSocket socket;
        EXPECT_EQ(socket.Connect(server.Port(), c.target), c.status);
    }
    // While the switch is on, even a good token gets the chosen status. The same token succeeds
    // once it is off, so the refusal leaves nothing behind on the server.
    server.RefuseUpgrade(true, 503);
    BareSocket refused;
    EXPECT_EQ(refused.Connect(server.Port(), Target(token)), 503);
    server.RefuseUpgrade(false);
    BareSocket accepted;
    EXPECT_EQ(accepted.Connect(server.Port(), Target(token)), 101);
}

TEST_F(TransportFixture, MalformedInputClosesTheConnection) {
    struct Case {
        const char* name;
        std::string frame;
        bool binary;
    };
    // The last two frames are well-formed rpc envelopes, so they fail only for being binary and
    // for being too long, the latter through an id of 5000 letters.
    std::vector<Case> cases{
        {"not JSON", "{\"cid\":", false},
        {"not an object", "[1,2]", false},
        {"two message kinds", R"({"cid":"1","rpc":{"id":"a"},"ping":{}})", false},
        {"cid as a number", R"({"cid":1,"rpc":{"id":"a"}})", false},
        {"a kind nobody serves", R"({"cid":"1","junk":true})", false},
        {"a binary frame", R"({"cid":"1","rpc":{"id":"a"}})", true},
        {"a frame over the size limit", R"({"cid":"1","rpc":{"id":")" + std::string(5000, 'x') + "\"}}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a new connection, since the frame of the case before has closed its
        // own.
        BareSocket socket;
        ASSERT_EQ(socket.Connect(server.Port(), Target(token)), 101);
        socket.Send(c.frame, c.binary);
        EXPECT_FALSE(socket.Read());
        EXPECT_FALSE(socket.timedOut) << "the server should close, not fall silent";
    }
}

// An envelope with a cid but no message gets an answer under that cid, whereas a kind nobody
// serves closes the connection.
TEST_F(TransportFixture, AnEnvelopeWithoutAMessageIsAnsweredWithAnError) {
    BareSocket socket;
    ASSERT_EQ(socket.Connect(server.Port(), Target(token)), 101);
    socket.Send(R"({"cid":"3"})");
    auto reply = socket.Read();
    ASSERT_TRUE(reply);
    auto envelope = json::parse(*reply);
    EXPECT_EQ(envelope["cid"], "3");
    EXPECT_EQ(envelope["error"]["code"], 2);
    EXPECT_EQ(envelope["error"]["message"], "Missing message.");
}

TEST_F(TransportFixture, AHeldKindIsAnsweredOnlyAfterRelease) {
    BareSocket socket;
    ASSERT_EQ(socket.Connect(server.Port(), Target(token)), 101);
    // The hold has to be in place before the request is sent, or the reply could already be on its
    // way.
    server.Hold("rpc");
    socket.Send(R"({"cid":"1","rpc":{"id":"who"}})");
    EXPECT_FALSE(socket.Read(0.3));
    EXPECT_TRUE(socket.timedOut);
    // The read that timed out closed that client; a fresh one sees the release.
    BareSocket second;
    ASSERT_EQ(second.Connect(server.Port(), Target(token)), 101);
    second.Send(R"({"cid":"2","rpc":{"id":"who"}})");
    // The server may or may not have read the second request by now. The answer has to come in
    // either order, so the test needs no wait between the two calls.
    server.Release("rpc");
    auto reply = second.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(*reply)["cid"], "2");
}

// The shortened idle limit needs a server of its own, because it is passed in when the server is
// constructed.
TEST(TestServerTransport, AClientThatAnswersNoPingIsDropped) {
    TestServerOptions options;
    options.socketIdleTimeoutSeconds = 0.4;
    TestServer quiet(options);
    std::string userId = quiet.World().AddAccount({});
    BareSocket socket;  // never reads, so never answers the server's pings
    // Beast answers pings only while a read is running. Adding a Read to this test would keep the
    // connection alive and defeat it.
    ASSERT_EQ(socket.Connect(quiet.Port(), "/ws?token=" + quiet.IssueTokens(userId).token), 101);
    ASSERT_TRUE(quiet.IsConnected(userId));
    // The loop waits up to 300 times 10 ms, about three seconds, which covers the 0.4 second limit
    // several times over and still stops as soon as the user is gone.
    for (int i = 0; i < 300 && quiet.IsConnected(userId); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(quiet.IsConnected(userId));
    EXPECT_EQ(quiet.CallsOf("close").size(), 1u);
}

// Pushes, pings and closes are addressed by user id, and their result tells whether a connection
// was found: false for "nobody", true for alice.
TEST_F(TransportFixture, PushesAndClosesReachTheChosenUser) {
    BareSocket socket;
    ASSERT_EQ(socket.Connect(server.Port(), Target(token)), 101);
    ASSERT_TRUE(server.IsConnected(aliceId));
    EXPECT_FALSE(server.SendToConnection("nobody", "{}"));
    EXPECT_TRUE(server.SendToConnection(aliceId, R"({"notifications":{}})"));
    auto pushed = socket.Read();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(*pushed, R"({"notifications":{}})");
    // The client answers a ping while it reads; the frame after it ends the read.
    EXPECT_TRUE(server.PingConnection(aliceId));
    // Read returns only for a data frame. With the ping alone it would run into its time limit and
    // close the socket that the rest of the test still needs.
    EXPECT_TRUE(server.SendToConnection(aliceId, R"({"cid":"9"})"));
    EXPECT_TRUE(socket.Read());
    // The server records the pong a little after the client has sent it, so the test polls for up
    // to about a second before counting. The exact count then shows one pong for one ping.
    for (int i = 0; i < 100 && server.CallsOf("pong").empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.CallsOf("pong").size(), 1u);

    EXPECT_TRUE(server.CloseConnection(aliceId));
    EXPECT_FALSE(socket.Read());
    EXPECT_FALSE(socket.timedOut);
    // The client can see the close before the server has taken the user off its list, so this is
    // polled as well.
    for (int i = 0; i < 100 && server.IsConnected(aliceId); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(server.IsConnected(aliceId));
}

}  // namespace
