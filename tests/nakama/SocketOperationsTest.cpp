// Every socket operation the game uses, round-tripped against the test server with its typed
// reply, and the events each one causes at the other players.
#include "tests/nakama/SocketTestFixture.h"

namespace {

using Json = nlohmann::json;

// Covers what an rpc sends back on success and on refusal. The function is found whatever the case
// of its id, and the reply repeats the id as the caller wrote it.
TEST_F(SocketTest, RpcEchoesTheIdAsSentAndCarriesAnyPayload) {
    server.OnRpc("echo", [](const TestRpcCall& call) { return TestRpcReply::Ok("[" + call.userId + "] " + call.payload); });
    server.OnRpc("broken", [](const TestRpcCall&) { return TestRpcReply::Fail("boom", 13); });
    Player alice = Connected("alice");

    // Registered as "echo" and called as "ECHO"; the payload is plain text, so it must not be
    // parsed as JSON on the way.
    auto echoed = Await(alice.socket->Rpc("ECHO", "not json at all"));
    ASSERT_TRUE(echoed.ok()) << echoed.error.ToString();
    EXPECT_EQ(echoed.value.id, "ECHO");
    EXPECT_EQ(echoed.value.payload, "[" + alice.userId + "] not json at all");

    struct Case {
        const char* name;
        const char* id;
        int code;
        const char* message;
    };
    // The "broken" function fails with code 13, yet the caller sees 7: over the socket its message
    // comes through but its own code does not. An unknown id gives 6.
    const Case refusals[] = {
        {"unknown function", "missing", 6, "RPC function not found"},
        {"function raised", "broken", 7, "boom"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        auto result = Await(alice.socket->Rpc(c.id, "{}"));
        EXPECT_EQ(result.error.kind, NakamaErrorKind::Server);
        EXPECT_EQ(result.error.grpcCode, c.code);
        EXPECT_EQ(result.error.message, c.message);
    }
    // A refused rpc fails that request alone.
    EXPECT_TRUE(alice.socket->IsConnected());
}

// Relies on the order of one connection: what the server pushes while the rpc runs is handed to
// the client before the rpc's own reply.
TEST_F(SocketTest, NotificationPushedDuringAnRpcArrivesBeforeItsReply) {
    Player alice;
    server.OnRpc("claim", [&](const TestRpcCall& call) {
        Notification reward;
        reward.id = "n1";
        reward.subject = "reward";
        reward.content = R"({"coins":50})";
        reward.code = 101;
        reward.persistent = true;
        // Pushed from inside the handler, so it is on its way before the reply exists.
        realtime.Push(call.userId, std::vector<Notification>{reward});
        return TestRpcReply::Ok(R"({"status":true})");
    });
    alice = Connected("alice");
    auto rpc = alice.socket->Rpc("claim");
    bool notifiedFirst = false;
    // Looks at the list at the moment the reply completes. A check after Await could also pass if
    // the notification came later.
    rpc.OnCompleted([&] { notifiedFirst = !alice.events->notifications.empty(); });
    auto result = Await(std::move(rpc));
    ASSERT_TRUE(result.ok()) << result.error.ToString();
    EXPECT_TRUE(notifiedFirst);
    // ASSERT, since the element is read right below.
    ASSERT_EQ(alice.events->notifications.size(), 1u);
    const auto& n = alice.events->notifications[0];
    EXPECT_EQ(n.code, 101);
    EXPECT_EQ(n.content, R"({"coins":50})");
    // The reward was pushed without a sender, and the client sees the all-zero id in that place.
    EXPECT_EQ(n.senderId, "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(n.persistent);
}

// Follows one user's status through online, changed and offline, then unfollows. An empty status
// still means online; no status at all means offline.
TEST_F(SocketTest, StatusFollowUpdateAndUnfollow) {
    Player alice = Connected("alice");  // appears online with an empty status
    Player bob = Connected("bob");

    auto followed = Await(bob.socket->FollowUsers({alice.userId}, {}));
    ASSERT_TRUE(followed.ok()) << followed.error.ToString();
    ASSERT_EQ(followed.value.presences.size(), 1u);
    EXPECT_EQ(followed.value.presences[0].userId, alice.userId);
    // The status is present but empty, which is different from having none.
    EXPECT_EQ(followed.value.presences[0].status, std::optional<std::string>(""));

    // Bob has heard of his own presence so far; each change of alice's adds one event.
    size_t before = bob.events->statusPresences.size();
    ASSERT_TRUE(Await(alice.socket->UpdateStatus("Menu")).ok());
    ASSERT_TRUE(RunUntil([&] { return bob.events->statusPresences.size() == before + 1; }));
    const auto& change = bob.events->statusPresences.back();
    // A change of status comes as one event with both halves: the new status among the joins and
    // the old one among the leaves.
    ASSERT_EQ(change.joins.size(), 1u);
    EXPECT_EQ(change.joins[0].status, std::optional<std::string>("Menu"));
    ASSERT_EQ(change.leaves.size(), 1u);
    EXPECT_EQ(change.leaves[0].status, std::optional<std::string>(""));
    EXPECT_EQ(realtime.StatusOf(alice.userId), std::optional<std::string>("Menu"));

    // Going offline is a leave alone.
    ASSERT_TRUE(Await(alice.socket->UpdateStatus(std::nullopt)).ok());
    ASSERT_TRUE(RunUntil([&] { return bob.events->statusPresences.size() == before + 2; }));
    EXPECT_TRUE(bob.events->statusPresences.back().joins.empty());
    EXPECT_EQ(bob.events->statusPresences.back().leaves.size(), 1u);

    ASSERT_TRUE(Await(bob.socket->UnfollowUsers({alice.userId})).ok());
    // Alice comes back online, which bob would have been told of while he still followed her.
    ASSERT_TRUE(Await(alice.socket->UpdateStatus("OnlineMatch")).ok());
    // An event that must not come can only be ruled out after frames have run in which it could
    // have arrived.
    RunFrames();
    EXPECT_EQ(bob.events->statusPresences.size(), before + 2);

    // The list holds text that is not a user id, and the server refuses the request as bad input.
    auto malformed = Await(bob.socket->FollowUsers({"not-a-user-id"}));
    EXPECT_EQ(malformed.error.grpcCode, static_cast<int>(RealtimeErrorCode::BadInput));
}

// Takes one message through its life in a room with two members. The checks index the event lists
// by position, so another join or message added earlier in the test would shift them.
TEST_F(SocketTest, ChatRoomJoinSendUpdateRemoveAndLeave) {
    Player alice = Connected("alice");
    Player bob = Connected("bob");
    auto aliceJoin = Await(alice.socket->JoinChat("lobby", ChannelType::Room));
    ASSERT_TRUE(aliceJoin.ok()) << aliceJoin.error.ToString();
    // The room was joined by name, but the calls below address it by this id.
    EXPECT_EQ(aliceJoin.value.id, "2...lobby");
    EXPECT_EQ(aliceJoin.value.roomName, "lobby");
    EXPECT_EQ(aliceJoin.value.self.userId, alice.userId);
    // The list names the others already present; the joiner is in self instead.
    EXPECT_TRUE(aliceJoin.value.presences.empty());
    // The joiner's own presence event comes before its join reply.
    ASSERT_FALSE(alice.events->channelPresences.empty());
    EXPECT_EQ(alice.events->channelPresences[0].joins[0].userId, alice.userId);

    auto bobJoin = Await(bob.socket->JoinChat("lobby", ChannelType::Room));
    ASSERT_TRUE(bobJoin.ok());
    ASSERT_EQ(bobJoin.value.presences.size(), 1u);
    EXPECT_EQ(bobJoin.value.presences[0].userId, alice.userId);
    // Alice's first presence event was her own join, so bob's is at index 1.
    ASSERT_TRUE(RunUntil([&] { return alice.events->channelPresences.size() >= 2; }));
    EXPECT_EQ(alice.events->channelPresences[1].joins[0].userId, bob.userId);

    // Text outside ASCII, compared whole below, so a wrong encoding on the way would show.
    const std::string content = R"({"text":"سلام"})";
    auto sent = Await(alice.socket->WriteChatMessage("2...lobby", content));
    ASSERT_TRUE(sent.ok()) << sent.error.ToString();
    // The id is made by the server, and the update and the removal below need it to name the
    // message.
    EXPECT_FALSE(sent.value.messageId.empty());
    EXPECT_EQ(sent.value.channelId, "2...lobby");
    EXPECT_EQ(sent.value.username, "alice");
    EXPECT_TRUE(sent.value.persistent);
    // Every member gets the message, the sender included.
    ASSERT_TRUE(RunUntil([&] { return !alice.events->channelMessages.empty() && !bob.events->channelMessages.empty(); }));
    EXPECT_EQ(bob.events->channelMessages[0].content, content);
    EXPECT_EQ(bob.events->channelMessages[0].senderId, alice.userId);
    EXPECT_EQ(bob.events->channelMessages[0].code, static_cast<int32_t>(ChannelMessageCode::Chat));

    // Changes the message sent above; the code in the reply marks it as an update and not as a new
    // message.
    auto updated = Await(alice.socket->UpdateChatMessage("2...lobby", sent.value.messageId, R"({"text":"hi"})"));
    ASSERT_TRUE(updated.ok()) << updated.error.ToString();
    EXPECT_EQ(updated.value.code, static_cast<int32_t>(ChannelMessageCode::ChatUpdate));
    auto removed = Await(alice.socket->RemoveChatMessage("2...lobby", sent.value.messageId));
    ASSERT_TRUE(removed.ok()) << removed.error.ToString();
    EXPECT_EQ(removed.value.code, static_cast<int32_t>(ChannelMessageCode::ChatRemove));
    // Bob gets three messages in turn: the chat, its update and its removal. The removal is
    // therefore at index 2, and its content is an empty object.
    ASSERT_TRUE(RunUntil([&] { return bob.events->channelMessages.size() >= 3; }));
    EXPECT_EQ(bob.events->channelMessages[2].content, "{}");

    ASSERT_TRUE(Await(bob.socket->LeaveChat("2...lobby")).ok());
    // The third presence event for alice, after her own join and bob's.
    ASSERT_TRUE(RunUntil([&] { return alice.events->channelPresences.size() >= 3; }));
    EXPECT_EQ(alice.events->channelPresences[2].leaves[0].userId, bob.userId);
}

// Wrong use of chat gives an error value with the server's code, not an exception, and does not
// cost the connection.
TEST_F(SocketTest, ChatRefusalsComeBackAsValues) {
    Player alice = Connected("alice");
    ASSERT_TRUE(Await(alice.socket->JoinChat("lobby", ChannelType::Room)).ok());
    struct Case {
        const char* name;
        // Starts the request and returns its task, so the loop below can await the different calls
        // in one place.
        std::function<Task<NakamaResult<ChannelMessageAck>>(NakamaSocket&)> call;
    };
    // The second row writes to the joined room, so its refusal is about the content: a JSON list
    // where an object is required.
    const Case cases[] = {
        {"not joined", [](NakamaSocket& s) { return s.WriteChatMessage("2...elsewhere", "{}"); }},
        {"content not an object", [](NakamaSocket& s) { return s.WriteChatMessage("2...lobby", "[1,2]"); }},
        {"removing a message never sent", [](NakamaSocket& s) { return s.RemoveChatMessage("2...lobby", "nope"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Await(c.call(*alice.socket));
        EXPECT_EQ(result.error.kind, NakamaErrorKind::Server);
        EXPECT_EQ(result.error.grpcCode, static_cast<int>(RealtimeErrorCode::BadInput));
    }
    // The cast makes a channel type that has no name in this test's calls, and it too ends as bad
    // input.
    auto badType = Await(alice.socket->JoinChat("lobby", static_cast<ChannelType>(9)));
    EXPECT_EQ(badType.error.grpcCode, static_cast<int>(RealtimeErrorCode::BadInput));
    EXPECT_TRUE(alice.socket->IsConnected());
}

// Each side joins by naming the other, so the id must not depend on who asked first; otherwise the
// two would sit in different channels.
TEST_F(SocketTest, DirectChatHasOneIdForBothSidesAndAsksTheOtherToChat) {
    Player alice = Connected("alice");
    Player bob = Connected("bob");
    auto fromAlice = Await(alice.socket->JoinChat(bob.userId, ChannelType::DirectMessage));
    auto fromBob = Await(bob.socket->JoinChat(alice.userId, ChannelType::DirectMessage));
    ASSERT_TRUE(fromAlice.ok() && fromBob.ok());
    EXPECT_EQ(fromAlice.value.id, fromBob.value.id);
    // rfind with position 0 tests for a prefix: it can match at the start and nowhere else.
    EXPECT_EQ(fromAlice.value.id.rfind("4.", 0), 0u);
    // Alice joined while bob was not in the channel, so he is sent one notification that names her
    // as the sender.
    ASSERT_TRUE(RunUntil([&] { return !bob.events->notifications.empty(); }));
    EXPECT_EQ(bob.events->notifications[0].code, -1);
    EXPECT_EQ(bob.events->notifications[0].senderId, alice.userId);
    // Bob joined while Alice was in the channel: she is not asked, and a join again asks nobody.
    ASSERT_TRUE(Await(bob.socket->JoinChat(alice.userId, ChannelType::DirectMessage)).ok());
    ASSERT_TRUE(Await(alice.socket->JoinChat(bob.userId, ChannelType::DirectMessage)).ok());
    // One more awaited reply for each player gives a notification sent by mistake time to arrive
    // before the counts are checked.
    ASSERT_TRUE(Await(alice.socket->JoinChat("lobby", ChannelType::Room)).ok());
    ASSERT_TRUE(Await(bob.socket->JoinChat("lobby", ChannelType::Room)).ok());
    EXPECT_TRUE(alice.events->notifications.empty());
    EXPECT_EQ(bob.events->notifications.size(), 1u);
}

// Plays a relayed match between two clients: the server passes data on from one to the other and
// runs no match code of its own.
TEST_F(SocketTest, RelayedMatchCreateJoinDataAndLeave) {
    Player alice = Connected("alice");
    Player bob = Connected("bob");
    auto created = Await(alice.socket->CreateMatch());
    ASSERT_TRUE(created.ok()) << created.error.ToString();
    const std::string matchId = created.value.matchId;
    EXPECT_EQ(matchId.back(), '.');  // relayed: no node name
    EXPECT_FALSE(created.value.authoritative);
    EXPECT_EQ(created.value.self.userId, alice.userId);

    auto joined = Await(bob.socket->JoinMatch(matchId));
    ASSERT_TRUE(joined.ok()) << joined.error.ToString();
    // As with chat, the list holds those who were there before the joiner.
    ASSERT_EQ(joined.value.presences.size(), 1u);
    EXPECT_EQ(joined.value.presences[0].userId, alice.userId);
    // Searches the whole list, because alice may also have an event about herself and the position
    // of bob's is not fixed.
    ASSERT_TRUE(RunUntil([&] {
        return std::any_of(alice.events->matchPresences.begin(), alice.events->matchPresences.end(),
                           [&](const MatchPresenceEvent& e) { return !e.joins.empty() && e.joins[0].userId == bob.userId; });
    }));

    // The length is given because the data has a zero byte inside, where a plain C string would
    // end. The JSON text is 22 bytes, and the zero and ff bytes make 24.
    const std::string move = std::string("{\"x\":1,\"y\":2,\"h\":true}\0\xff", 24);
    ASSERT_TRUE(bob.socket->SendMatchData(matchId, 500, move).ok());
    ASSERT_TRUE(RunUntil([&] { return !alice.events->matchData.empty(); }));
    const auto& data = alice.events->matchData[0];
    EXPECT_EQ(data.matchId, matchId);
    EXPECT_EQ(data.opCode, 500);
    // Compared byte for byte, so the zero byte and the one that is not valid UTF-8 both have to
    // survive the trip.
    EXPECT_EQ(data.data, move);
    EXPECT_TRUE(data.reliable);
    ASSERT_TRUE(data.presence.has_value());
    EXPECT_EQ(data.presence->userId, bob.userId);
    // Alice already has the data; these frames are for a copy that might wrongly come back to bob.
    RunFrames();
    EXPECT_TRUE(bob.events->matchData.empty());  // never back to the sender

    ASSERT_TRUE(Await(bob.socket->LeaveMatch(matchId)).ok());
    // Looks at the newest event, since the earlier ones are about joins.
    ASSERT_TRUE(RunUntil([&] {
        return !alice.events->matchPresences.empty() && !alice.events->matchPresences.back().leaves.empty();
    }));
    EXPECT_EQ(alice.events->matchPresences.back().leaves[0].userId, bob.userId);
}

// Sends to one of two possible receivers. Carol is in the match as well, so her empty list shows
// that the choice was kept and not that she was absent.
TEST_F(SocketTest, MatchDataToChosenPlayersOnly) {
    Player alice = Connected("alice");
    Player bob = Connected("bob");
    Player carol = Connected("carol");
    auto created = Await(alice.socket->CreateMatch("table-7"));
    ASSERT_TRUE(created.ok());
    // A named match: joining by the same name lands in the same match.
    auto sameName = Await(carol.socket->CreateMatch("table-7"));
    ASSERT_TRUE(sameName.ok());
    EXPECT_EQ(sameName.value.matchId, created.value.matchId);
    // Bob joins by id, while carol came in by name; both are in the same match.
    ASSERT_TRUE(Await(bob.socket->JoinMatch(created.value.matchId)).ok());

    // The fourth argument names the receivers, and the last one, false, asks for unreliable
    // delivery, which arrives as the event's reliable flag.
    ASSERT_TRUE(alice.socket->SendMatchData(created.value.matchId, 7, "to bob", {bob.Presence(realtime)}, false).ok());
    ASSERT_TRUE(RunUntil([&] { return !bob.events->matchData.empty(); }));
    EXPECT_FALSE(bob.events->matchData[0].reliable);
    RunFrames();
    EXPECT_TRUE(carol.events->matchData.empty());
}

// Different reasons for a failed join keep different codes, so a caller can tell a match that is
// gone from one that would not let the player in.
TEST_F(SocketTest, MatchJoinRefusals) {
    TestAuthoritativeMatch full;
    full.label = "arena";
    // The text returned is the reason for refusing; an empty one would let the player in.
    full.onJoin = [](const UserPresence&, const StringProperties&) { return std::string("match is full"); };
    std::string fullMatch = realtime.CreateAuthoritativeMatch(full);
    Player alice = Connected("alice");
    struct Case {
        const char* name;
        std::function<Task<NakamaResult<Match>>(NakamaSocket&)> join;
        RealtimeErrorCode code;
    };
    // The second row's id has the proper form but no match behind it, which is why it gives
    // MatchNotFound and "nonsense" gives BadInput.
    const Case cases[] = {
        {"malformed id", [](NakamaSocket& s) { return s.JoinMatch("nonsense"); }, RealtimeErrorCode::BadInput},
        {"unknown match",
         [](NakamaSocket& s) { return s.JoinMatch("00000000-0000-4000-8000-000000000000.nk1"); },
         RealtimeErrorCode::MatchNotFound},
        {"refused by the match", [&](NakamaSocket& s) { return s.JoinMatch(fullMatch); },
         RealtimeErrorCode::MatchJoinRejected},
        {"bad token", [](NakamaSocket& s) { return s.JoinMatchByToken("a.b.c"); }, RealtimeErrorCode::BadInput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Await(c.join(*alice.socket));
        EXPECT_EQ(result.error.kind, NakamaErrorKind::Server);
        EXPECT_EQ(result.error.grpcCode, static_cast<int>(c.code));
    }
    // Match data has no reply: its error comes on its own, without a cid.
    ASSERT_TRUE(alice.socket->SendMatchData("nonsense", 1, "x").ok());
    // The server's answer arrives as an error event, because there is no waiting request it could
    // be matched with.
    ASSERT_TRUE(RunUntil([&] { return !alice.events->errors.empty(); }));
    EXPECT_EQ(alice.events->errors[0].code, static_cast<int32_t>(RealtimeErrorCode::BadInput));
    EXPECT_TRUE(alice.socket->IsConnected());
}

// A match may send its opening state to a player as he joins. The data event comes before the
// join's reply, so a game has to be ready for it before it knows that the join succeeded.
TEST_F(SocketTest, AuthoritativeMatchGreetingPrecedesTheJoinReply) {
    TestAuthoritativeMatch arena;
    arena.label = R"({"arena":"classic"})";
    MatchData board;
    board.opCode = 109;
    board.data = R"({"seat":0})";
    board.reliable = true;
    // Data in this list goes to the joining player by itself; the test does not push it.
    arena.sendOnJoin = {board};
    std::vector<std::string> metadataSeen;
    // Guards metadataSeen, which the join handler writes and the test reads; the handler is called
    // by the server and need not be on the test's thread.
    std::mutex seenMutex;
    arena.onJoin = [&](const UserPresence&, const StringProperties& metadata) {
        std::lock_guard lock(seenMutex);
        // A join without the key is recorded as empty text, so at is not called on a missing key,
        // where it would throw.
        metadataSeen.push_back(metadata.count("rejoin") ? metadata.at("rejoin") : "");
        // Empty means admitted.
        return std::string();
    };
    std::string matchId = realtime.CreateAuthoritativeMatch(arena);
    Player alice = Connected("alice");

    auto join = alice.socket->JoinMatch(matchId, {{"rejoin", "1"}});
    size_t dataWhenJoined = 0;
    // Counts the data events at the moment the join completes. The greeting has to be there
    // already, so the expected count is 1.
    join.OnCompleted([&] { dataWhenJoined = alice.events->matchData.size(); });
    auto joined = Await(std::move(join));
    ASSERT_TRUE(joined.ok()) << joined.error.ToString();
    EXPECT_TRUE(joined.value.authoritative);
    EXPECT_EQ(joined.value.label, std::optional<std::string>(arena.label));
    EXPECT_EQ(dataWhenJoined, 1u);
    EXPECT_FALSE(alice.events->matchData[0].presence.has_value());  // sent by the match itself
    EXPECT_EQ(alice.events->matchData[0].opCode, 109);
    {
        std::lock_guard lock(seenMutex);
        // One element with the value "1" shows that the metadata arrived and that the match was
        // asked once.
        EXPECT_EQ(metadataSeen, std::vector<std::string>{"1"});
    }

    // Sent by the match to its players, so it comes after the greeting as the second data event.
    ASSERT_TRUE(realtime.BroadcastMatchData(matchId, 112, "{}"));
    ASSERT_TRUE(RunUntil([&] { return alice.events->matchData.size() >= 2; }));
    EXPECT_EQ(alice.events->matchData[1].opCode, 112);
}

// Covers the two forms a match offer can take. Exactly one of token and matchId is filled in, and
// it decides which join call to use.
TEST_F(SocketTest, MatchmakerTicketsMatchWithATokenOrAMatchId) {
    Player alice = Connected("alice");
    Player bob = Connected("bob");
    MatchmakerRequest request;
    // Equal limits mean the match needs two players, neither fewer nor more.
    request.minCount = 2;
    request.maxCount = 2;
    // The query asks for a property that both requests also state themselves, so the two tickets
    // accept each other.
    request.query = "+properties.mode:classic";
    request.stringProperties = {{"mode", "classic"}};
    request.numericProperties = {{"mmr", 1200}};
    auto aliceTicket = Await(alice.socket->AddMatchmaker(request));
    auto bobTicket = Await(bob.socket->AddMatchmaker(request));
    ASSERT_TRUE(aliceTicket.ok() && bobTicket.ok()) << aliceTicket.error.ToString();
    EXPECT_FALSE(aliceTicket.value.ticket.empty());
    // Both tickets are still open because the test has not yet run the matchmaker.
    EXPECT_EQ(realtime.OpenTickets(), 2u);

    ASSERT_TRUE(realtime.RunMatchmaker());
    ASSERT_TRUE(RunUntil([&] { return !alice.events->matched.empty() && !bob.events->matched.empty(); }));
    const auto& matched = alice.events->matched[0];
    // The event carries the ticket from the earlier reply, which lets a client connect the offer
    // with its request.
    EXPECT_EQ(matched.ticket, aliceTicket.value.ticket);
    EXPECT_FALSE(matched.token.empty());
    EXPECT_TRUE(matched.matchId.empty());
    ASSERT_EQ(matched.users.size(), 2u);
    // Self is this player's own entry, with the properties sent in the request.
    EXPECT_EQ(matched.self.presence.userId, alice.userId);
    EXPECT_EQ(matched.self.stringProperties.at("mode"), "classic");
    EXPECT_DOUBLE_EQ(matched.self.numericProperties.at("mmr"), 1200);

    // Each player joins with the token from his own event, and the two must end up in one match.
    auto aliceMatch = Await(alice.socket->JoinMatchByToken(matched.token));
    auto bobMatch = Await(bob.socket->JoinMatchByToken(bob.events->matched[0].token));
    ASSERT_TRUE(aliceMatch.ok() && bobMatch.ok()) << aliceMatch.error.ToString();
    EXPECT_EQ(aliceMatch.value.matchId, bobMatch.value.matchId);

    // A match made by server code comes as a match id.
    std::string arena = realtime.CreateAuthoritativeMatch({});
    // Alice needs a new ticket for the second run, as her first has been matched.
    ASSERT_TRUE(Await(alice.socket->AddMatchmaker(request)).ok());
    // The id given here is passed on in the offer, in place of a token.
    ASSERT_TRUE(realtime.RunMatchmaker(arena));
    ASSERT_TRUE(RunUntil([&] { return alice.events->matched.size() >= 2; }));
    EXPECT_EQ(alice.events->matched[1].matchId, arena);
    EXPECT_TRUE(alice.events->matched[1].token.empty());
}

TEST_F(SocketTest, MatchmakerRemoveAndRefusals) {
    Player alice = Connected("alice");
    MatchmakerRequest request;
    // Uses the request's default limits and query.
    auto ticket = Await(alice.socket->AddMatchmaker(request));
    ASSERT_TRUE(ticket.ok());
    ASSERT_TRUE(Await(alice.socket->RemoveMatchmaker(ticket.value.ticket)).ok());
    EXPECT_EQ(realtime.OpenTickets(), 0u);

    // The same ticket again: it was removed above, so now it is unknown and refused.
    auto unknown = Await(alice.socket->RemoveMatchmaker(ticket.value.ticket));
    EXPECT_EQ(unknown.error.grpcCode, static_cast<int>(RealtimeErrorCode::BadInput));
    // A minimum of 4 above a maximum of 2 can match nobody, and the request is refused instead of
    // waiting for ever.
    request.minCount = 4;
    request.maxCount = 2;
    auto inverted = Await(alice.socket->AddMatchmaker(request));
    EXPECT_EQ(inverted.error.grpcCode, static_cast<int>(RealtimeErrorCode::BadInput));
}

// Leads one closed party through its whole life. The steps build on each other: bob must be let in
// before he can lead, and he must lead before he can use the matchmaker, remove alice and close
// the party.
TEST_F(SocketTest, ClosedPartyFromCreateToClose) {
    Player alice = Connected("alice");
    Player bob = Connected("bob");
    auto created = Await(alice.socket->CreateParty(/*open=*/false, 4));
    ASSERT_TRUE(created.ok()) << created.error.ToString();
    // Refers into created, which stays alive to the end of the test.
    const Party& party = created.value;
    const std::string partyId = party.partyId;
    EXPECT_FALSE(party.open);
    EXPECT_EQ(party.maxSize, 4);
    // Whoever creates the party leads it from the start.
    EXPECT_TRUE(party.leader.SameSession(party.self));
    ASSERT_TRUE(RunUntil([&] { return !alice.events->partyPresences.empty(); }));

    // A closed party: bob's join becomes a request to the leader.
    ASSERT_TRUE(Await(bob.socket->JoinParty(partyId)).ok());
    ASSERT_TRUE(RunUntil([&] { return !alice.events->joinRequests.empty(); }));
    EXPECT_EQ(alice.events->joinRequests[0].presences[0].userId, bob.userId);
    // The list shows the same request as the event did, and its presence is what the accept call
    // needs.
    auto listed = Await(alice.socket->ListPartyJoinRequests(partyId));
    ASSERT_TRUE(listed.ok()) << listed.error.ToString();
    ASSERT_EQ(listed.value.presences.size(), 1u);

    ASSERT_TRUE(Await(alice.socket->AcceptPartyMember(partyId, listed.value.presences[0])).ok());
    // Bob's join call returned long ago, so the party reaches him as an event once he has been
    // accepted.
    ASSERT_TRUE(RunUntil([&] { return !bob.events->parties.empty(); }));
    // Unlike the lists in chat and match joins, this one includes bob himself.
    EXPECT_EQ(bob.events->parties[0].presences.size(), 2u);
    EXPECT_EQ(bob.events->parties[0].self.userId, bob.userId);

    // Party data has a reply to await, unlike match data, so a refusal would show up here.
    ASSERT_TRUE(Await(alice.socket->SendPartyData(partyId, 3, R"({"ready":true})")).ok());
    ASSERT_TRUE(RunUntil([&] { return !bob.events->partyData.empty(); }));
    EXPECT_EQ(bob.events->partyData[0].opCode, 3);
    EXPECT_EQ(bob.events->partyData[0].data, R"({"ready":true})");
    EXPECT_EQ(bob.events->partyData[0].presence->userId, alice.userId);

    // Looked up on the server, because the leader has to name the session he promotes.
    UserPresence bobPresence = bob.Presence(realtime);
    ASSERT_TRUE(Await(alice.socket->PromotePartyMember(partyId, bobPresence)).ok());
    // Waits for both players, so the change of leader is known to both before bob acts on it.
    ASSERT_TRUE(RunUntil([&] { return !alice.events->leaders.empty() && !bob.events->leaders.empty(); }));
    EXPECT_EQ(alice.events->leaders[0].presence.userId, bob.userId);

    MatchmakerRequest request;
    request.maxCount = 4;
    // Sent by bob, who now leads. Alice did not ask for the ticket but gets it as an event, so
    // that both can recognise the match.
    auto ticket = Await(bob.socket->AddMatchmakerParty(partyId, request));
    ASSERT_TRUE(ticket.ok()) << ticket.error.ToString();
    EXPECT_EQ(ticket.value.partyId, partyId);
    ASSERT_TRUE(RunUntil([&] { return !alice.events->partyTickets.empty(); }));
    EXPECT_EQ(alice.events->partyTickets[0].ticket, ticket.value.ticket);
    // The party's ticket is removed through the party call, which needs the party's id as well as
    // the ticket.
    ASSERT_TRUE(Await(bob.socket->RemoveMatchmakerParty(partyId, ticket.value.ticket)).ok());

    // The leader now is bob: alice, a member, may not close it.
    auto notLeader = Await(alice.socket->CloseParty(partyId));
    EXPECT_EQ(notLeader.error.kind, NakamaErrorKind::Server);

    // A removed member is sent a close event although the party goes on without him. For a client
    // it means that the party is over for this player.
    ASSERT_TRUE(Await(bob.socket->RemovePartyMember(partyId, alice.Presence(realtime))).ok());
    ASSERT_TRUE(RunUntil([&] { return !alice.events->partyCloses.empty(); }));
    EXPECT_EQ(alice.events->partyCloses[0].partyId, partyId);

    ASSERT_TRUE(Await(bob.socket->CloseParty(partyId)).ok());
    EXPECT_FALSE(bob.events->partyCloses.empty());  // the leader's close event precedes the reply
    // The server has forgotten the party, so the close was more than a message to its members.
    EXPECT_FALSE(realtime.PartyOf(partyId).has_value());
}

// An open party needs no consent from the leader: the join is followed directly by the party
// event, with no accept step between.
TEST_F(SocketTest, OpenPartyJoinAndLeave) {
    Player alice = Connected("alice");
    Player bob = Connected("bob");
    // A size of 2 has just enough room for alice and bob.
    auto created = Await(alice.socket->CreateParty(/*open=*/true, 2, "duo"));
    ASSERT_TRUE(created.ok()) << created.error.ToString();
    EXPECT_EQ(created.value.label, "duo");
    ASSERT_TRUE(Await(bob.socket->JoinParty(created.value.partyId)).ok());
    ASSERT_TRUE(RunUntil([&] { return !bob.events->parties.empty(); }));
    ASSERT_TRUE(Await(bob.socket->LeaveParty(created.value.partyId)).ok());
    // Searches the whole list for a leave, since the joins come before it.
    ASSERT_TRUE(RunUntil([&] {
        return std::any_of(alice.events->partyPresences.begin(), alice.events->partyPresences.end(),
                           [&](const PartyPresenceEvent& e) { return !e.leaves.empty(); });
    }));

    // The id is well formed but unknown. For a party this is bad input, while an unknown match has
    // a code of its own.
    auto unknown = Await(bob.socket->JoinParty("00000000-0000-4000-8000-000000000000.nk1"));
    EXPECT_EQ(unknown.error.grpcCode, static_cast<int>(RealtimeErrorCode::BadInput));
    auto malformed = Await(bob.socket->JoinParty("nonsense"));
    // The message is compared here because the code alone would not tell a malformed id from an
    // unknown one.
    EXPECT_EQ(malformed.error.message, "Invalid party ID");
}

// Pushes events from the server without a request behind them, to check that they reach the chosen
// player, keep their order and stay away from others.
TEST_F(SocketTest, EventsPushedToAChosenPlayer) {
    Player alice = Connected("alice");
    Player bob = Connected("bob");
    ChannelMessage message;
    message.channelId = "3.g1..";
    message.messageId = "m1";
    message.code = static_cast<int32_t>(ChannelMessageCode::GroupJoin);
    message.content = "{}";
    message.groupId = "g1";
    ASSERT_TRUE(realtime.Push(alice.userId, message));
    ASSERT_TRUE(realtime.Push(alice.userId, PartyClose{"p.nk1"}));
    // The first list is the joins and the second the leaves, so this event says that bob came
    // online.
    ASSERT_TRUE(realtime.Push(alice.userId, StatusPresenceEvent{{bob.Presence(realtime)}, {}}));
    // Five is connected, alice's own status and the three pushed. With fewer, the last three taken
    // below could include one of the earlier two.
    ASSERT_TRUE(RunUntil([&] { return alice.events->order.size() >= 5; }));
    // connected, its own status presence, then the three pushed, in the order sent
    std::vector<std::string> tail(alice.events->order.end() - 3, alice.events->order.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"channel_message", "party_close", "status_presence_event"}));
    EXPECT_EQ(alice.events->channelMessages[0].groupId, "g1");
    // Gives an event that was sent to the wrong player time to arrive before bob's list is
    // checked.
    RunFrames();
    EXPECT_TRUE(bob.events->channelMessages.empty());
    // Push tells whether there was a connection to send to; for a user without one it is false.
    EXPECT_FALSE(realtime.Push("nobody", PartyClose{"p.nk1"}));
}

}  // namespace
