// Habits of the real game server that the test server keeps, and that the client copes with.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "sdk/nakama/HttpTransport.h"
#include "sdk/nakama/NakamaSocket.h"

#include "tests/nakama/HttpTestFixture.h"
#include "tests/nakama/SocketTestFixture.h"
#include "tests/support/TestServerTokens.h"

namespace {

using HttpHabits = HttpFixture;

// The value is compared twice, once as text, where it must differ, and once as parsed JSON, where
// it must match. Parsing drops the spacing, and nlohmann's default object type compares members
// whatever order they were written in, so only the content counts in the second check.
TEST_F(HttpHabits, StoredJsonComesBackReserialisedAndAnEmptyWriteIsANoOp) {
    auto alice = SignIn("alice");
    StorageObjectWrite write;
    write.collection = "UserData";
    write.key = "k";
    write.value = R"({"coins":12,"name":"نام"})";
    ASSERT_TRUE(Await(client.WriteStorageObjects(alice, {write})).ok());
    auto read = Await(client.ReadStorageObjects(alice, {{"UserData", "k", alice.UserId()}})).ValueOrThrow();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_NE(read[0].value, write.value);  // never compare stored JSON as bytes
    EXPECT_EQ(nlohmann::json::parse(read[0].value), nlohmann::json::parse(write.value));

    // A list with no writes must succeed and give back an empty list of acknowledgements, so code
    // that saves in batches gets a normal result when its batch turns out empty.
    auto empty = Await(client.WriteStorageObjects(alice, {}));
    ASSERT_TRUE(empty.ok()) << empty.error.ToString();
    EXPECT_TRUE(empty.value.empty());
}

// Here the exact text is the point, down to the space after each colon and comma. Keys are ordered
// by length first and by bytes second, so "name" with four letters comes before "coins" with five,
// although plain alphabetical order would put it after.
TEST_F(HttpHabits, StoredJsonComesBackInTheDatabasesKeyOrder) {
    auto alice = SignIn("alice");
    struct Case {
        const char* name;
        const char* written;
        const char* read;
    };
    // In the second case "a" leads because it is shortest, and "ab" beats "bb" on its first byte.
    // The same rule holds further in: "y" moves ahead of "zz", and inside the array "b" moves
    // ahead of "cc".
    const Case cases[] = {
        {"shorter keys first", R"({"coins":12,"name":"نام"})", R"({"name": "نام", "coins": 12})"},
        {"one length by bytes, inner objects too", R"({"bb":1,"a":{"zz":1,"y":[{"cc":1,"b":2}]},"ab":true})",
         R"({"a": {"y": [{"b": 2, "cc": 1}], "zz": 1}, "ab": true, "bb": 1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StorageObjectWrite write;
        write.collection = "UserData";
        // The case's name doubles as its storage key, so the two cases write separate objects and
        // neither can read back the other's value. It also sends keys with spaces and a comma
        // through both calls.
        write.key = c.name;
        write.value = c.written;
        ASSERT_TRUE(Await(client.WriteStorageObjects(alice, {write})).ok());
        auto read = Await(client.ReadStorageObjects(alice, {{"UserData", c.name, alice.UserId()}})).ValueOrThrow();
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].value, c.read);
    }
}

// One write is seen through two replies of different precision. If the acknowledgement says
// 10.734512 s, a later read of the same object says 10 s. A client that compares the two for
// equality would take its own write for somebody else's.
TEST_F(HttpHabits, AWriteIsAcknowledgedToTheMicrosecondAndReadToTheSecond) {
    auto alice = SignIn("alice");
    StorageObjectWrite write;
    write.collection = "UserData";
    write.key = "k";
    write.value = "{}";
    auto acks = Await(client.WriteStorageObjects(alice, {write})).ValueOrThrow();
    ASSERT_EQ(acks.size(), 1u);
    using namespace std::chrono;
    // Subtracting the floored time leaves the part within the second. The subtraction is done in
    // the finer of the two units, so no digits are lost before the checks below look at them.
    const auto fraction = [](NakamaTimePoint time) { return time - floor<seconds>(time); };
    // One write in a million lands on a whole second.
    EXPECT_NE(fraction(acks[0].updateTime), NakamaTimePoint::duration::zero());
    // The remainder shows whether anything finer than a microsecond is left. A fraction of
    // 0.734512 s passes, while 0.7345123 s would leave 300 nanoseconds and fail.
    EXPECT_EQ(fraction(acks[0].updateTime) % microseconds(1), NakamaTimePoint::duration::zero());
    auto read = Await(client.ReadStorageObjects(alice, {{"UserData", "k", alice.UserId()}})).ValueOrThrow();
    ASSERT_EQ(read.size(), 1u);
    // The read cuts the fraction off and does not round it: 10.734512 s becomes 10 s, not 11 s.
    EXPECT_EQ(read[0].updateTime, floor<seconds>(acks[0].updateTime));
    EXPECT_EQ(fraction(read[0].createTime), NakamaTimePoint::duration::zero());
}

// The request is sent through a bare HttpTransport, because the check is on the raw reply and not
// on what the client makes of it. A body that lacks the objects field and one whose array is empty
// get the same answer, an object without any list of acknowledgements in it.
TEST_F(HttpHabits, AWriteWithoutObjectsAnswersAnEmptyObject) {
    auto alice = SignIn("alice");
    HttpTransport transport(&loop);
    for (const char* body : {"{}", R"({"objects":[]})"}) {
        SCOPED_TRACE(body);
        HttpRequest request;
        request.method = "PUT";
        request.url = server.HttpUrl() + "/v2/storage";
        request.headers = {{"Authorization", "Bearer " + alice.Token()}, {"Content-Type", "application/json"}};
        request.body = body;
        auto reply = Await(transport.Send(request));
        // This separates a request that never got a reply from one the server refused. Without a
        // completed reply the status and the body below would say nothing.
        ASSERT_TRUE(reply.Completed()) << reply.error;
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "{}");
    }
}

// Two kinds of logout are compared. After the client's own, alice can neither call nor refresh,
// yet she can still open a socket. After a bare request with an empty body, bob's sockets are
// refused too, along with a token the request never mentioned.
TEST_F(HttpHabits, ALogoutNamingItsTokensLeavesTheUpgradeAndOneWithoutEndsEverySession) {
    auto alice = SignIn("alice");
    ASSERT_TRUE(Await(client.SessionLogout(alice)).ok());
    EXPECT_FALSE(Await(client.GetAccount(alice)).ok());
    EXPECT_FALSE(Await(client.SessionRefresh(alice)).ok());
    // The real server still takes the logged-out token for a socket: the client closes its own.
    EXPECT_FALSE(server.CheckToken(alice.Token()).has_value());
    // Each call opens a socket of its own and closes it again if it opened, so one check leaves no
    // connection behind for the next. The server's token check has already turned alice's token
    // down, yet her upgrade succeeds below, so the two answers are not interchangeable.
    auto connect = [&](const NakamaSession& session) {
        NakamaSocket socket(Settings());
        auto opened = Await(socket.Connect(session));
        if (opened.ok()) Await(socket.Close());
        return opened.ok();
    };
    EXPECT_TRUE(connect(alice));

    // A logout that names no token ends every session of the user, the upgrade's too.
    auto bob = SignIn("bob");
    // This second set of tokens for bob appears nowhere in the logout request. That it is refused
    // afterwards shows that more ended than the session whose bearer token signed the request.
    auto other = server.IssueTokens(bob.UserId());
    HttpRequest logout;
    logout.method = "POST";
    logout.url = server.HttpUrl() + "/v2/session/logout";
    logout.headers = {{"Authorization", "Bearer " + bob.Token()}, {"Content-Type", "application/json"}};
    // The empty body is what leaves the tokens unnamed. The Authorization header only says whose
    // sessions are meant.
    logout.body = "";
    HttpTransport transport(&loop);
    auto out = Await(transport.Send(logout));
    ASSERT_TRUE(out.Completed()) << out.error;
    EXPECT_EQ(out.status, 200);
    EXPECT_FALSE(Await(client.GetAccount(bob)).ok());
    EXPECT_FALSE(server.CheckToken(other.token).has_value());
    EXPECT_FALSE(connect(bob));
}

// Five messages share one second and a sixth comes a second later. Creation time alone cannot
// order the first five, so the test fixes the order between seconds and leaves the order within
// one open.
TEST_F(HttpHabits, ChannelHistoryOfOneSecondComesInASeededOrder) {
    auto alice = SignIn("alice");
    const std::string channel = "2...yaran";
    // Flooring puts the base on a whole second, so m0 to m4 carry exactly equal times and m5 lies
    // exactly one second after them.
    const auto second = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    for (int i = 0; i < 6; ++i) {
        ChannelMessage message;
        message.channelId = channel;
        message.messageId = "m" + std::to_string(i);
        message.content = "{}";
        message.createTime = message.updateTime = second + std::chrono::seconds(i < 5 ? 0 : 1);
        message.persistent = true;
        server.World().AddChannelMessage(message);
    }
    // The ids are joined into one string, each followed by a space, so a whole order can be
    // compared at once and kept in a set. The limit of 10 is above the six messages, so a single
    // page holds them all.
    auto order = [&] {
        auto listed = Await(client.ListChannelMessages(alice, channel, 10, true)).ValueOrThrow();
        std::string ids;
        for (const auto& m : listed.messages) ids += m.messageId + " ";
        return ids;
    };
    // Without a seed, in sending order; with one, the five of one second in some order, the
    // later second after them.
    EXPECT_EQ(order(), "m0 m1 m2 m3 m4 m5 ");
    // A single seed may happen to give the sending order. The test therefore gathers the distinct
    // orders of eight seeds and asks only that there be more than one.
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        server.World().SetListOrderSeed(seed);
        const std::string ids = order();
        // Each id takes three characters with its space, so the last three are the last message.
        // It has to be m5 under every seed, since a seed may shuffle only messages of equal time.
        EXPECT_EQ(ids.substr(ids.size() - 3), "m5 ");
        seen.insert(ids);
    }
    EXPECT_GT(seen.size(), 1u);
}

// An id that is not a UUID is an error, not a user who was not found. The two calls word their
// refusals differently, so code that matches on the text has to know both.
TEST_F(HttpHabits, MalformedIdsAreRefused) {
    auto alice = SignIn("alice");
    auto users = Await(client.GetUsers(alice, {"not-a-uuid"}));
    ASSERT_FALSE(users.ok());
    EXPECT_EQ(users.error.httpStatus, 400);
    EXPECT_EQ(users.error.message, "ID 'not-a-uuid' is not a valid system ID.");
    auto added = Await(client.AddFriends(alice, {"not-a-uuid"}));
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error.message, "Invalid user ID 'not-a-uuid'.");
}

TEST_F(HttpHabits, GroupListFilters) {
    auto alice = SignIn("alice");
    TestGroup small;
    small.name = "small";
    small.open = true;
    small.members = {{alice.UserId(), 0}};
    server.World().AddGroup(small);
    TestGroup big;
    big.name = "big";
    big.open = true;
    // The filter looks only at how many members there are, so fresh ids are enough and no accounts
    // are created for them.
    for (int i = 0; i < 3; ++i) big.members.emplace_back(detail::NewUuid(), 2);
    server.World().AddGroup(big);

    NakamaGroupFilter atMostTwo;
    // With a bound of 2, the group with one member is listed and the group with three is left out.
    atMostTwo.members = 2;
    auto listed = Await(client.ListGroups(alice, atMostTwo)).ValueOrThrow();
    ASSERT_EQ(listed.groups.size(), 1u);
    EXPECT_EQ(listed.groups[0].name, "small");

    NakamaGroupFilter combined;
    // The pattern fits the group "small", which is open as well, so the refusal comes from
    // combining the filters and not from finding nothing.
    combined.name = "sm%";
    combined.open = true;
    auto refused = Await(client.ListGroups(alice, combined));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error.message, "name filter cannot be combined with any other filter");
}

using SocketHabits = SocketTest;

// The waits are on conditions and never on positions, so each round passes whether a reply or its
// event arrives first.
TEST_F(SocketHabits, RepliesAndTheirEventsInEitherOrder) {
    // Several seeds: the reply comes before its events for some requests and after for others.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        realtime.SetReplyOrderSeed(seed);
        // The seed goes into the names of the players and, further down, of the room. Each round
        // thus starts with new users in a room where nobody from the round before is present.
        auto alice = Connected("alice" + std::to_string(seed));
        auto bob = Connected("bob" + std::to_string(seed));
        ASSERT_TRUE(Await(alice.socket->UpdateStatus(std::string("menu"))).ok());
        // The event is waited for apart from the reply, because under some seeds it has already
        // arrived when Await returns and under others it is still to come.
        ASSERT_TRUE(RunUntil([&] { return !alice.events->statusPresences.empty(); }));
        auto joined = Await(alice.socket->JoinChat("lobby" + std::to_string(seed), ChannelType::Room));
        ASSERT_TRUE(joined.ok()) << joined.error.ToString();
        auto bobJoined = Await(bob.socket->JoinChat("lobby" + std::to_string(seed), ChannelType::Room));
        ASSERT_TRUE(bobJoined.ok());
        // Alice is already in the room when bob joins, so a list that held them both would have
        // two entries.
        EXPECT_EQ(bobJoined.value.presences.size(), 1u);
        ASSERT_TRUE(RunUntil([&] { return !alice.events->channelPresences.empty(); }));
    }
}

// The reply as the client's awaiting code sees it: its place among the events.
Task<void> AwaitStatus(NakamaSocket& socket, std::shared_ptr<SocketEvents> events) {
    // The coroutine resumes when the reply is delivered and writes into the same list that records
    // the events, which is what makes their order visible. It holds the events by shared pointer,
    // so the list lives as long as the coroutine does, but the socket is only a reference and must
    // outlive the task.
    auto reply = co_await socket.UpdateStatus(std::string("menu"));
    events->order.push_back(reply.ok() ? "reply" : "failed");
}

TEST_F(SocketHabits, WithoutASeedTheReplyComesBeforeItsEvents) {
    auto alice = Connected("alice");
    // Connecting online shows alice to herself; that event may still be on its way.
    ASSERT_TRUE(RunUntil([&] { return !alice.events->statusPresences.empty(); }));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Clearing makes the first two entries belong to this round's request. The wait before the
        // loop matters for the same reason: a late presence event from connecting would land in
        // the cleared list ahead of the reply.
        alice.events->order.clear();
        auto done = AwaitStatus(*alice.socket, alice.events);
        // Both conditions are needed. The task can be finished before the event has arrived, and
        // order[1] would then be read past the end.
        ASSERT_TRUE(RunUntil([&] { return done.IsCompleted() && alice.events->order.size() >= 2; }));
        EXPECT_EQ(alice.events->order[0], "reply");
        EXPECT_EQ(alice.events->order[1], "status_presence_event");
    }
}

// SendMatchData returns ok for a match carol never joined and for an id that is no match at all,
// so its result says nothing about delivery. Only the second draws an error event, and that
// arrives later over the socket.
TEST_F(SocketHabits, MatchDataToAMatchNotJoinedIsDroppedSilently) {
    auto alice = Connected("alice");
    auto created = Await(alice.socket->CreateMatch());
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created.value.size, 1);  // a created match counts its creator
    auto bob = Connected("bob");
    auto joined = Await(bob.socket->JoinMatch(created.value.matchId));
    ASSERT_TRUE(joined.ok());
    // The creator and bob are both in the match by now, and the size is still 1: a join reply does
    // not count the player who is joining.
    EXPECT_EQ(joined.value.size, 1);

    auto carol = Connected("carol");
    EXPECT_TRUE(carol.socket->SendMatchData(created.value.matchId, 1, "x").ok());
    EXPECT_TRUE(carol.socket->SendMatchData("not-a-match", 1, "x").ok());
    ASSERT_TRUE(RunUntil([&] { return !carol.events->errors.empty(); }));
    // The extra frames give a second error, or data for alice, time to turn up. Without them the
    // checks that follow could pass merely by looking too early.
    RunFrames(20);
    ASSERT_EQ(carol.events->errors.size(), 1u);
    EXPECT_EQ(carol.events->errors[0].message, "Invalid match ID");
    EXPECT_TRUE(alice.events->matchData.empty());
}

TEST_F(SocketHabits, ARefusedUpgradeGivesItsTextOnOneLine) {
    auto alice = NewPlayer("alice");
    server.ExpireToken(alice.session.Token());
    auto result = Await(alice.socket->Connect(alice.session));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.httpStatus, 401);
    EXPECT_NE(result.error.message.find("Missing or invalid token"), std::string::npos);
    // The last letter is the 'n' of "token". Checking it shows that no line break from the reply
    // was carried to the end of the message.
    EXPECT_EQ(result.error.message.back(), 'n');
}

// Alice has to be in the channel before bob joins the group, since she is the one who must see
// both changes live. The history is then read to show that the messages were kept as well as
// pushed.
TEST_F(SocketHabits, MembershipChangesPostSystemMessagesInTheGroupChannel) {
    auto alice = Connected("alice");
    auto bob = Connected("bob");
    TestGroup group;
    group.name = "yaran";
    group.open = true;
    group.members = {{alice.userId, 0}};
    const std::string groupId = server.World().AddGroup(group);
    auto channel = Await(alice.socket->JoinChat(groupId, ChannelType::Group));
    ASSERT_TRUE(channel.ok()) << channel.error.ToString();

    // Joining and leaving a group go over HTTP, so the test makes a client of its own on the loop
    // the sockets already use.
    NakamaClient client{Settings(), &loop};
    ASSERT_TRUE(Await(client.JoinGroup(bob.session, groupId)).ok());
    ASSERT_TRUE(Await(client.LeaveGroup(bob.session, groupId)).ok());
    ASSERT_TRUE(RunUntil([&] { return alice.events->channelMessages.size() >= 2; }));
    // This reference points into a vector that grows with each incoming message. It must not be
    // used after the next Await, which may add an element and move the others.
    const auto& joined = alice.events->channelMessages[0];
    // The content is an empty object, so the code alone tells what happened: 3 for the join, 5 for
    // the leave. The sender is the member whose membership changed.
    EXPECT_EQ(joined.code, 3);
    EXPECT_EQ(joined.senderId, bob.userId);
    EXPECT_EQ(joined.content, "{}");
    EXPECT_TRUE(joined.persistent);
    EXPECT_EQ(alice.events->channelMessages[1].code, 5);

    auto history = Await(client.ListChannelMessages(alice.session, channel.value.id, 10, true)).ValueOrThrow();
    ASSERT_EQ(history.messages.size(), 2u);
    EXPECT_EQ(history.messages[0].code, 3);
}

}  // namespace
