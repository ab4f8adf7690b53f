// Habits of the real game server that the test server keeps, and that the client copes with.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/nakama/HttpTestFixture.h"
#include "tests/nakama/SocketTestFixture.h"
#include "tests/support/TestServerTokens.h"

namespace {

using HttpHabits = HttpFixture;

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

    auto empty = Await(client.WriteStorageObjects(alice, {}));
    ASSERT_TRUE(empty.ok()) << empty.error.ToString();
    EXPECT_TRUE(empty.value.empty());
}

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
    for (int i = 0; i < 3; ++i) big.members.emplace_back(detail::NewUuid(), 2);
    server.World().AddGroup(big);

    NakamaGroupFilter atMostTwo;
    atMostTwo.members = 2;
    auto listed = Await(client.ListGroups(alice, atMostTwo)).ValueOrThrow();
    ASSERT_EQ(listed.groups.size(), 1u);
    EXPECT_EQ(listed.groups[0].name, "small");

    NakamaGroupFilter combined;
    combined.name = "sm%";
    combined.open = true;
    auto refused = Await(client.ListGroups(alice, combined));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error.message, "name filter cannot be combined with any other filter");
}

using SocketHabits = SocketTest;

TEST_F(SocketHabits, RepliesAndTheirEventsInEitherOrder) {
    // Several seeds: the reply comes before its events for some requests and after for others.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        realtime.SetReplyOrderSeed(seed);
        auto alice = Connected("alice" + std::to_string(seed));
        auto bob = Connected("bob" + std::to_string(seed));
        ASSERT_TRUE(Await(alice.socket->UpdateStatus(std::string("menu"))).ok());
        ASSERT_TRUE(RunUntil([&] { return !alice.events->statusPresences.empty(); }));
        auto joined = Await(alice.socket->JoinChat("lobby" + std::to_string(seed), ChannelType::Room));
        ASSERT_TRUE(joined.ok()) << joined.error.ToString();
        auto bobJoined = Await(bob.socket->JoinChat("lobby" + std::to_string(seed), ChannelType::Room));
        ASSERT_TRUE(bobJoined.ok());
        EXPECT_EQ(bobJoined.value.presences.size(), 1u);
        ASSERT_TRUE(RunUntil([&] { return !alice.events->channelPresences.empty(); }));
    }
}

TEST_F(SocketHabits, MatchDataToAMatchNotJoinedIsDroppedSilently) {
    auto alice = Connected("alice");
    auto created = Await(alice.socket->CreateMatch());
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created.value.size, 0);  // the members before the joiner
    auto bob = Connected("bob");
    auto joined = Await(bob.socket->JoinMatch(created.value.matchId));
    ASSERT_TRUE(joined.ok());
    EXPECT_EQ(joined.value.size, 1);

    auto carol = Connected("carol");
    EXPECT_TRUE(carol.socket->SendMatchData(created.value.matchId, 1, "x").ok());
    EXPECT_TRUE(carol.socket->SendMatchData("not-a-match", 1, "x").ok());
    ASSERT_TRUE(RunUntil([&] { return !carol.events->errors.empty(); }));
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
    EXPECT_EQ(result.error.message.back(), 'n');
}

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

    NakamaClient client{Settings(), &loop};
    ASSERT_TRUE(Await(client.JoinGroup(bob.session, groupId)).ok());
    ASSERT_TRUE(Await(client.LeaveGroup(bob.session, groupId)).ok());
    ASSERT_TRUE(RunUntil([&] { return alice.events->channelMessages.size() >= 2; }));
    const auto& joined = alice.events->channelMessages[0];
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
