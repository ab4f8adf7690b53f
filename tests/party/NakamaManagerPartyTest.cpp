// The facade's party section between headless leader and member clients on the test server:
// forming a party and the member tables, the messages and their encoding, forged messages,
// join refusals, leaving and closing, the full party's match, party tickets matched into one
// match, and invitations.
#include <nlohmann/json.hpp>

#include "party/PartyInviteRules.h"
#include "sdk/nakama/NakamaJson.h"
#include "tests/party/PartyTestWorld.h"

namespace {

using P = PartyOpCodes;
using json = nlohmann::ordered_json;

// Drives the facades of several clients through party operations and checks what the other clients
// and the server make of them. A test connects its clients, lets FormParty put the first one in as
// leader, then awaits facade calls and uses RunUntil until relayed events have arrived. Results
// are read in three places: the events a client recorded (joined, left, data, matched), the
// facade's own state (currentParty and partyPlayerDictionary), and the server's call log through
// CallsOf. A party must exist before currentParty->partyId is read. The closing fee test needs no
// server and works on plain values.
struct PartyOps : PartyTestWorld {};

TEST_F(PartyOps, MembersJoinAndEveryTableKnowsTheLeaderReadyAndTheOthersNot) {
    auto& leader = Connect("leader");
    auto& first = Connect("first");
    auto& second = Connect("second");
    FormParty(leader, {&first, &second}, 4);

    // The later member's table: itself not ready, the leader ready, the earlier member not,
    // each with the profile the server holds, in the server's order.
    const auto& table = second.nakama->partyPlayerDictionary;
    // The assert stops the test here, because the lookups below are dereferenced without a check.
    ASSERT_EQ(table.Count(), 3u);
    // The newcomer's own id comes first, then the others in the order they entered the party.
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{second.userId, leader.userId, first.userId}));
    EXPECT_FALSE(table.Find(second.userId)->Ready);
    EXPECT_TRUE(table.Find(leader.userId)->Ready);
    EXPECT_EQ(table.Find(leader.userId)->NakamaUserData.DisplayName, std::optional<std::string>("leader"));
    EXPECT_FALSE(table.Find(first.userId)->Ready);
    // Index stays 0 in all three records, so it cannot tell the players apart or order them.
    for (const auto& [id, player] : table) EXPECT_EQ(player.Index, 0) << id;
    EXPECT_TRUE(leader.nakama->IsPartyLeader());
    EXPECT_FALSE(second.nakama->IsPartyLeader());
    // Three of the four places are taken, so the party still has room.
    EXPECT_FALSE(leader.nakama->IsPartyFull());

    // The leader heard each join once, never its own.
    ASSERT_EQ(leader.joined.size(), 2u);
    // The outer list has one entry per join event and the inner list holds the players of that
    // event, hence the double index below.
    EXPECT_EQ(leader.joined[0].size(), 1u);
    EXPECT_EQ(leader.joined[0][0].UserId, first.userId);
    EXPECT_FALSE(leader.joined[0][0].Ready);
    EXPECT_EQ(leader.joined[1][0].NakamaUserData.DisplayName, std::optional<std::string>("second"));
    // The earlier member heard the later one; the later one hears of nobody (the party event).
    EXPECT_EQ(first.joined.size(), 1u);
    EXPECT_TRUE(second.joined.empty());
}

TEST_F(PartyOps, MessagesTravelAsJsonAndBareOnesAsTheirCode) {
    auto& leader = Connect("leader");
    auto& member = Connect("member");
    FormParty(leader, {&member}, 2);
    // Two players in a party of two: the limit given when the party was formed decides, not a
    // fixed size.
    EXPECT_TRUE(leader.nakama->IsPartyFull());

    // The payload is a plain string, so it travels as a JSON string and arrives with quotes around
    // it, as checked below.
    Await(member.nakama->SendPartyOpCode(P::ReadyStatus, member.userId));
    // Without a payload the op code's own number is sent as the text, so the member receives "1"
    // here and "300" for the next call.
    Await(leader.nakama->SendPartyOpCode(P::StartPartyMatchMaker));
    Await(leader.nakama->SendPartyOpCode(P::PartyLeaderLeftMatchmaking));
    Await(member.nakama->SendPartyOpCode(P::SendMessage, json{{"userId", member.userId}, {"msg", "سلام"}}));
    Await(leader.nakama->KickPartyPlayer("someone-else"));
    // A sender does not get its own messages back: the leader ends with the member's two, and the
    // member with the leader's three.
    ASSERT_TRUE(RunUntil([&] { return leader.data.size() == 2 && member.data.size() == 3; }));

    EXPECT_EQ(leader.data[0], std::make_pair(P::ReadyStatus, "\"" + member.userId + "\""));
    EXPECT_EQ(leader.data[1].first, P::SendMessage);
    // The text is compared after parsing, so the check does not depend on whether the Farsi
    // letters were escaped on the way.
    EXPECT_EQ(json::parse(leader.data[1].second)["msg"], "سلام");
    EXPECT_EQ(member.data[0], std::make_pair(P::StartPartyMatchMaker, std::string("1")));
    EXPECT_EQ(member.data[1], std::make_pair(P::PartyLeaderLeftMatchmaking, std::string("300")));
    // A kick names whoever the leader names, member or not; nothing else is asked of the server.
    EXPECT_EQ(member.data[2], std::make_pair(P::LeaderKickedMember, std::string("\"someone-else\"")));
    EXPECT_TRUE(server.CallsOf("party_remove").empty());
}

TEST_F(PartyOps, AForgedMessageIsRefusedWithALogLineAndNeverReachesTheLobby) {
    auto& leader = Connect("leader");
    auto& member = Connect("member");
    auto& other = Connect("other");
    FormParty(leader, {&member, &other}, 4);
    // The raw socket call below takes the party id itself, where SendPartyOpCode needs none from
    // its caller.
    const std::string partyId = leader.nakama->currentParty->partyId;

    struct Case {
        std::string name;
        int64_t opCode;
        std::string data;
    };
    // The first three cases carry a user id that differs from the sender's, which is the member.
    // The next three are well-formed messages that count only when they come from the leader, so
    // it is the sender that gets them refused and not their text. The last two fail on the op code
    // and on the parsing.
    const std::vector<Case> cases{
        {"ready for another member", 5, "\"" + other.userId + "\""},
        {"not ready for the leader", 6, "\"" + leader.userId + "\""},
        {"a chat line in another's name", 4, json{{"userId", other.userId}, {"msg", "hi"}}.dump()},
        {"the leader's start from a member", 1, "1"},
        {"the leader's kick from a member", 600, "\"" + other.userId + "\""},
        {"the leader's full match from a member", 700, "\"match\""},
        {"an unknown op code", 42, "42"},
        {"a ready mark that is no JSON", 5, "not json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the refusal logged for the previous case would satisfy the wait below
        // at once.
        console.Clear();
        // Going through the socket bypasses the facade's own sending method, so the code and text
        // go out exactly as written and the receiving side has to judge them.
        auto sent = member.nakama->socket->SendPartyData(partyId, c.opCode, c.data);
        ASSERT_TRUE(RunUntil([&] { return sent.IsCompleted(); }));
        ASSERT_TRUE(RunUntil([&] { return Logged("SocketOnReceivedPartyData refused"); }));
        EXPECT_TRUE(leader.data.empty());
    }
    // What the member may say still gets through, to the leader and to the other member.
    Await(member.nakama->SendPartyOpCode(P::ReadyStatus, member.userId));
    // The counts must be exactly one, so this also proves that none of the forged messages was
    // recorded by the other member, whose list the loop does not look at.
    EXPECT_TRUE(RunUntil([&] { return leader.data.size() == 1 && other.data.size() == 1; }));
}

TEST_F(PartyOps, EveryJoinRefusalBecomesItsStatusAndMessage) {
    auto& leader = Connect("leader");
    auto& member = Connect("member");
    auto& late = Connect("late");
    FormParty(leader, {&member}, 2);

    struct Case {
        std::string name;
        std::string partyId;
        JoinPartyStatus status;
        std::string code;
    };
    // The first id is real, and its party of two is filled by the leader and the member. The
    // second does not have the form of an id. The third has the form but belongs to no party,
    // which is what separates code 204 from 203.
    const std::vector<Case> cases{
        {"a full party", leader.nakama->currentParty->partyId, JoinPartyStatus::PartyFull_Error, "کد خطا : 202"},
        {"a malformed id", "nonsense", JoinPartyStatus::InvalidPartyId_Error, "کد خطا : 203"},
        {"an unknown party", "5338016a-0000-4000-8000-000000000000.nk1", JoinPartyStatus::PartyNotFound_Error,
         "کد خطا : 204"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto status = Await(late.nakama->JoinParty(c.partyId));
        EXPECT_EQ(status, c.status);
        // The code must stand on a line of its own after the message, so the search includes the
        // line break before it.
        EXPECT_NE(JoinPartyFailureMessage(status).find("\r\n" + c.code), std::string::npos);
    }
    late.nakama->Shutdown();  // the socket is down
    // With the socket up, a malformed id such as "nonsense" gives InvalidPartyId_Error. The same
    // kind of id now gives UnCaught_Error, so the lost connection decides the status and not the
    // id.
    EXPECT_EQ(Await(late.nakama->JoinParty("anything")), JoinPartyStatus::UnCaught_Error);
    EXPECT_EQ(JoinPartyFailureMessage(JoinPartyStatus::UnCaught_Error),
              "در پیوستن به اتاق بازی مشکلی هست!\r\nکد خطا : 205");
}

TEST_F(PartyOps, AMemberWhoClosesLeavesAndTheLeaderClosesForEverybody) {
    auto& leader = Connect("leader");
    auto& first = Connect("first");
    auto& second = Connect("second");
    FormParty(leader, {&first, &second}, 4);

    // CloseParty depends on who calls it: from a member it becomes party_leave and the party lives
    // on, from the leader it becomes party_close.
    Await(first.nakama->CloseParty());
    EXPECT_FALSE(first.nakama->currentParty);
    EXPECT_EQ(server.CallsOf("party_leave").size(), 1u);
    EXPECT_TRUE(server.CallsOf("party_close").empty());
    // Both remaining players hear of the departure through an event, so it has to arrive before
    // left[0][0] can be read.
    ASSERT_TRUE(RunUntil([&] { return leader.left.size() == 1 && second.left.size() == 1; }));
    // The leaver's profile comes from the table; the table keeps the record for the lobby.
    EXPECT_EQ(leader.left[0][0].NakamaUserData.DisplayName, std::optional<std::string>("first"));
    EXPECT_TRUE(leader.nakama->partyPlayerDictionary.ContainsKey(first.userId));
    // The presences drop from three to two while the table keeps the leaver, so the table's count
    // is no measure of who is still in the party.
    EXPECT_EQ(leader.nakama->currentParty->presences.size(), 2u);

    Await(leader.nakama->CloseParty());
    EXPECT_EQ(server.CallsOf("party_close").size(), 1u);
    EXPECT_FALSE(leader.nakama->currentParty);
    // The leader's own party is cleared by the time its call returns, but the member learns of the
    // closing from the server and has to be waited for.
    ASSERT_TRUE(RunUntil([&] { return !second.nakama->currentParty; }));
    EXPECT_EQ(second.nakama->partyPlayerDictionary.Count(), 0u);
    // Without a party both do nothing more.
    Await(second.nakama->CloseParty());
    Await(second.nakama->LeaveParty());
    EXPECT_EQ(server.CallsOf("party_close").size(), 1u);
}

TEST_F(PartyOps, CreateFullMatchReadsEveryReply) {
    auto& leader = Connect("leader");
    struct Case {
        std::string name;
        std::string reply;
        bool ok;
        std::string text;  // empty: any failure text
    };
    // A non-empty match_id means success even when an error comes with it. With an empty id the
    // reply's error becomes the text. With no id at all, or a reply that cannot be parsed, the
    // test asks only for a failure with some text.
    const std::vector<Case> cases{
        {"a new match", R"({"match_id":"m1"})", true, "m1"},
        {"an id and an error", R"({"match_id":"m2","error":"late"})", true, "m2"},
        {"an empty id", R"({"match_id":"","error":"not full"})", false, "not full"},
        {"no id", R"({"error":"x"})", false, ""},
        {"no JSON", "garbage", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is set anew for each case. It holds the case by reference, which works
        // because the call is awaited before the loop moves on.
        server.OnRpc("create_full_match", [&](const TestRpcCall&) { return TestRpcReply::Ok(c.reply); });
        const auto [ok, text] = Await(leader.nakama->CreateFullMatch(arenas.at("4_8_0")));
        EXPECT_EQ(ok, c.ok);
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_FALSE(text.empty());
    }
    // The five values in their order, all text.
    const auto body = json::parse(json::parse(server.CallsOf("POST /v2/rpc/create_full_match").back().body).get<std::string>());
    // Comparing the dumped text also checks the order of the keys, because ordered_json keeps them
    // as they were written. Arena "4_8_0" gives four players, eight boxes and type 0.
    EXPECT_EQ(body.dump(), R"({"boxCount":"8","playerCount":"4","arenaType":"0","gameplayVersion":"7","arenaName":"4_8_0"})");
}

TEST_F(PartyOps, AFullPartyGetsItsOwnMatchAndEveryMemberJoinsIt) {
    auto& leader = Connect("leader");
    auto& a = Connect("a");
    auto& b = Connect("b");
    auto& c = Connect("c");
    FormParty(leader, {&a, &b, &c}, 4);
    ASSERT_TRUE(leader.nakama->IsPartyFull());

    const auto [ok, matchId] = Await(leader.nakama->CreateFullMatch(arenas.at("4_8_0")));
    ASSERT_TRUE(ok) << matchId;
    // The match id travels as a JSON string, so each member has to parse the received text before
    // joining with it.
    Await(leader.nakama->SendPartyOpCode(P::CreatedFullMatch, matchId));
    for (auto* member : {&a, &b, &c}) {
        ASSERT_TRUE(RunUntil([&] { return !member->data.empty(); }));
        EXPECT_EQ(member->data[0].first, P::CreatedFullMatch);
        Await(member->nakama->JoinMatch(json::parse(member->data[0].second).get<std::string>()));
    }
    // The leader joins last and still holds seat 0 below, so the seats do not follow the order of
    // joining.
    Await(leader.nakama->JoinMatch(matchId));
    auto view = matches.Match(matchId);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->seats.size(), 4u);
    EXPECT_EQ(view->seats[0].player.userId, leader.userId);
    // The realtime member list is separate from the match's seats and may fill a little later, so
    // it is waited for.
    EXPECT_TRUE(RunUntil([&] { return realtime.MatchMembers(matchId).size() == 4; }));
}

TEST_F(PartyOps, APartyTicketInTheTeamArenaIsMatchedWithTwoPlayersAlone) {
    auto& leader = Connect("leader");
    auto& member = Connect("member");
    auto& solo1 = Connect("solo1");
    auto& solo2 = Connect("solo2");
    FormParty(leader, {&member}, 2);

    // The leader alone asks for the ticket, on behalf of the whole party, and the ticket arrives
    // later through the socket.
    leader.nakama->AddToMatchMakerParty(arenas.at("4_8_2"), leader.nakama->currentParty->partyId);
    ASSERT_TRUE(RunUntil([&] { return leader.nakama->partyMatchmakerTicket.has_value(); }));
    solo1.nakama->AddToMatchMaker(arenas.at("4_8_2"));
    solo2.nakama->AddToMatchMaker(arenas.at("4_8_2"));
    // Three tickets stand for four players: one for the party of two and one for each solo player.
    // The matchmaker is run by hand, so it must not run before they are all open.
    ASSERT_TRUE(RunUntil([&] { return realtime.OpenTickets() == 3; }));
    matches.RunMatchmaker();
    // The member gets its own matched event although it never asked for a ticket.
    ASSERT_TRUE(RunUntil([&] {
        return leader.matched.size() == 1 && member.matched.size() == 1 && solo1.matched.size() == 1 &&
               solo2.matched.size() == 1;
    }));
    const std::string matchId = leader.matched[0].matchId;
    EXPECT_FALSE(matchId.empty());
    EXPECT_EQ(member.matched[0].matchId, matchId);
    EXPECT_EQ(solo1.matched[0].matchId, matchId);
    Await(leader.nakama->JoinMatch(leader.matched[0]));
    Await(member.nakama->JoinMatch(member.matched[0]));
    auto view = matches.Match(matchId);
    ASSERT_TRUE(view);
    // The friends are team-mates: seats one and three.
    EXPECT_EQ(view->seats[0].player.userId, leader.userId);
    EXPECT_EQ(view->seats[2].player.userId, member.userId);
}

TEST_F(PartyOps, AnInvitationGoesOnlyToAMutualFriendWithItsExactBody) {
    auto& leader = Connect("leader");
    auto& friendly = Connect("friend");
    std::vector<Notification> received;
    friendly.nakama->socket->onNotifications.Add([&](const std::vector<Notification>& n) {
        received.insert(received.end(), n.begin(), n.end());
    });
    Await(leader.nakama->CreateParty(2));
    const std::string partyId = leader.nakama->currentParty->partyId;

    // The friend is not in the mutual friends table yet, so the call ends without a request and
    // without remembering an invitation.
    Await(leader.nakama->SendPartyInvitation(friendly.userId, partyId, "4_8_2"));
    EXPECT_TRUE(server.CallsOf("POST /v2/rpc/send_party_invite").empty());
    EXPECT_TRUE(leader.nakama->sentPartyInviteDictionary.empty());

    // An empty Friend is enough: it is the key in the table that makes the invitation possible.
    leader.nakama->mutualFriendsDictionary[friendly.userId] = Friend{};
    Await(leader.nakama->SendPartyInvitation(friendly.userId, partyId, "4_8_2"));
    const auto calls = server.CallsOf("POST /v2/rpc/send_party_invite");
    ASSERT_EQ(calls.size(), 1u);
    // The body is JSON inside a JSON string. Parsing into ordered_json keeps the keys in the order
    // they were sent, which the next check relies on.
    const auto body = nlohmann::ordered_json::parse(json::parse(calls[0].body).get<std::string>());
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"nakamaRPCSenderReceiverPayload", "nakamaRPCNotificationPayload"}));
    const json route{{"senderUserId", leader.userId}, {"receiverUserId", friendly.userId}};
    EXPECT_EQ(body["nakamaRPCSenderReceiverPayload"], route);
    const auto& note = body["nakamaRPCNotificationPayload"];
    EXPECT_EQ(note["subject"], "PartyInvitationPayload");
    EXPECT_EQ(note["code"], 201);
    EXPECT_EQ(note["persistent"], true);
    // The content is once more a string holding JSON, so it needs a parse of its own.
    const auto content = json::parse(note["content"].get<std::string>());
    EXPECT_EQ(content["targetUserId"], friendly.userId);
    EXPECT_EQ(content["partyId"], partyId);
    EXPECT_EQ(content["ArenaName"], "4_8_2");
    EXPECT_EQ(content["selfNakamaUserData"]["DisplayName"], "leader");
    // The raw text is searched so that the name would be found at whatever depth of nesting it
    // stood.
    EXPECT_EQ(calls[0].body.find("partyInviteData"), std::string::npos);
    EXPECT_TRUE(leader.nakama->sentPartyInviteDictionary.count(friendly.userId));

    // The invitee hears of it at once, and keeps it in its notifications.
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].code, 201);
    EXPECT_EQ(server.World().NotificationsOf(friendly.userId).size(), 1u);
}

TEST(PartyInviteFeeTest, TheFeeIsCheckedInItsOwnCurrency) {
    struct Case {
        std::string name;
        CurrencyType kind;
        int32_t coins;
        int32_t gems;
        PartyInviteFee expected;
    };
    // The fee is 100 in each case. With 99 coins and 500 gems a coin fee is still short, because
    // the other currency does not make up for it. XP cannot pay a fee at all, even with plenty of
    // both currencies in the wallet.
    const std::vector<Case> cases{
        {"exactly the coins", CurrencyType::Coin, 100, 0, PartyInviteFee::Enough},
        {"a coin short", CurrencyType::Coin, 99, 500, PartyInviteFee::Short},
        {"exactly the gems", CurrencyType::Gem, 0, 100, PartyInviteFee::Enough},
        {"a gem short", CurrencyType::Gem, 500, 99, PartyInviteFee::Short},
        {"XP as a fee", CurrencyType::XP, 500, 500, PartyInviteFee::Unpayable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaItem arena;
        arena.feeCurrencyData.CurrencyType = c.kind;
        arena.feeCurrencyData.Amount = 100;
        Wallet wallet;
        wallet.Coins = c.coins;
        wallet.Gems = c.gems;
        EXPECT_EQ(CheckPartyInviteFee(arena, wallet), c.expected);
    }
}

}  // namespace
