// The test server plays the match as the game server does: matched players join, take turns, and
// every line is checked by the server; the match ends with its ranking, by hearts, by giving up
// or by cancellation, and a dropped player rejoins into the whole board.
#include "MatchTestWorld.h"

namespace {

using M = MatchOpCodes;
using P = PlayerID;

struct TwoPlayers : MatchTestWorld {
    void SetUp() override {
        alice = Connect("alice");
        bob = Connect("bob");
    }
    // Both queue for "2_8_0", are matched into a new match and join it.
    void MatchAndJoin() {
        auto a = alice->socket->AddMatchmaker(Ticket("2_8_0", 2));
        auto b = bob->socket->AddMatchmaker(Ticket("2_8_0", 2));
        ASSERT_TRUE(RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }));
        matches.RunMatchmaker();
        ASSERT_TRUE(RunUntil([&] { return !alice->matched.empty() && !bob->matched.empty(); }));
        const std::string id = alice->matched[0].matchId;
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(bob->matched[0].matchId, id);
        ASSERT_TRUE(Join(*alice, id));
        ASSERT_TRUE(Join(*bob, id));
        // The start and the first turn are sent together but may come in two reads.
        ASSERT_TRUE(RunUntil([&] {
            return alice->state->Started() && bob->state->Started() && alice->Last(MatchOpCodes::OpCode_Server_WaitForSelect) &&
                   bob->Last(MatchOpCodes::OpCode_Server_WaitForSelect);
        }));
    }
    std::unique_ptr<MatchTestClient> alice;
    std::unique_ptr<MatchTestClient> bob;
};

TEST_F(TwoPlayers, AreMatchedAndPlayAWholeMatchToTheFinish) {
    alice->autoPlay = bob->autoPlay = true;
    MatchAndJoin();
    // The order a client relies on: its seat and arena, the seated players, the start.
    ASSERT_GE(alice->received.size(), 3u);
    EXPECT_EQ(alice->received[0].opCode, M::OpCode_Server_WaitGameGetReady);
    EXPECT_EQ(alice->received[1].opCode, M::OpCode_Server_JoinedPlayer);
    EXPECT_EQ(alice->received[2].opCode, M::OpCode_Server_StartGame);
    EXPECT_NE(alice->state->SelfPlayerID(), bob->state->SelfPlayerID());

    ASSERT_TRUE(RunUntil([&] { return alice->state->Finish() && bob->state->Finish(); }));
    auto view = matches.Match(alice->matchId);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->phase, TestServerMatchGame::Phase::Over);
    EXPECT_EQ(view->linesDrawn, 144);  // every line of the 8 by 8 board
    EXPECT_EQ(view->capturedBoxes, 64);
    EXPECT_EQ(alice->movesSent + bob->movesSent, 144);
    EXPECT_EQ(alice->state->RefusedCount(), 0);

    // Both clients saw the same board and the same scores, and the ranking follows the scores.
    EXPECT_EQ(alice->state->HorizontalLines(), bob->state->HorizontalLines());
    EXPECT_EQ(alice->state->Boxes(), bob->state->Boxes());
    const auto& scores = alice->state->Scores();
    EXPECT_EQ(scores.at(P::Player_One) + scores.at(P::Player_Two), 64);
    const auto& ranking = alice->state->Finish()->playerRanking;
    ASSERT_TRUE(ranking.count(PlayerRank::Rank1));
    if (scores.at(P::Player_One) == scores.at(P::Player_Two)) {
        EXPECT_EQ(ranking.at(PlayerRank::Rank1).size(), 2u);
    } else {
        const P winner = scores.at(P::Player_One) > scores.at(P::Player_Two) ? P::Player_One : P::Player_Two;
        EXPECT_EQ(ranking.at(PlayerRank::Rank1), std::vector<std::string>{alice->state->Players().at(winner)});
    }
    // The entry fee went, the winner's coins came.
    // The server keeps the result for the matchmaking rating.
    matches.InstallRpcs();
    auto results = alice->socket->Rpc("mmr_get_win_rate", R"({"arena_type":"2_8_0"})");
    ASSERT_TRUE(RunUntil([&] { return results.IsCompleted(); }));
    const bool aliceWon = std::find(ranking.at(PlayerRank::Rank1).begin(), ranking.at(PlayerRank::Rank1).end(),
                                    alice->userId) != ranking.at(PlayerRank::Rank1).end();
    EXPECT_EQ(results.GetResult().value.payload, aliceWon ? "[1]" : "[0]");
    const auto winnerId = ranking.at(PlayerRank::Rank1).front();
    auto wallet = nlohmann::json::parse(server.World().Account(winnerId)->wallet);
    // A drawn first place is shared: 100 coins, 70 % of it halved and cut to tens.
    EXPECT_EQ(wallet["coins"], 500 - 50 + (ranking.at(PlayerRank::Rank1).size() == 1 ? 100 : 30));
}

TEST_F(TwoPlayers, TheServerRefusesMovesOutOfTurnOffTheBoardAndOnDrawnLines) {
    MatchAndJoin();
    MatchTestClient& first = alice->state->SelfPlayerID() == P::Player_One ? *alice : *bob;
    MatchTestClient& second = &first == alice.get() ? *bob : *alice;
    auto move = [](P seat, int32_t x, int32_t y, bool horizontal) {
        return WaitForSelectFinishedMessage{{}, seat, x, y, horizontal};
    };
    // A test message comes back once the server has handled everything sent before it.
    auto handled = [&](MatchTestClient& client) {
        const size_t echoes = client.CountOf(M::OpCode_Client_Test);
        client.SendEmpty(M::OpCode_Client_Test);
        return RunUntil([&] { return client.CountOf(M::OpCode_Client_Test) > echoes; });
    };
    second.Send(M::OpCode_Client_WaitForSelectFinished, move(P::Player_Two, 0, 0, true));  // not its turn
    ASSERT_TRUE(handled(second));
    first.Send(M::OpCode_Client_WaitForSelectFinished, move(P::Player_Two, 0, 0, true));   // not its seat
    first.Send(M::OpCode_Client_WaitForSelectFinished, move(P::Player_One, 8, 0, true));   // off the board
    first.Send(M::OpCode_Client_WaitForSelectFinished, move(P::Player_One, 0, 8, false));  // off the board
    first.Send(M::OpCode_Client_WaitForSelectFinished, move(P::Player_One, -1, 0, true));  // off the board
    ASSERT_TRUE(handled(first));
    EXPECT_EQ(matches.Match(first.matchId)->linesDrawn, 0);
    first.Send(M::OpCode_Client_WaitForSelectFinished, move(P::Player_One, 2, 3, true));  // the move
    first.Send(M::OpCode_Client_WaitForSelectFinished, move(P::Player_One, 2, 3, true));  // now out of turn
    ASSERT_TRUE(handled(first));
    second.Send(M::OpCode_Client_WaitForSelectFinished, move(P::Player_Two, 2, 3, true));  // drawn already
    ASSERT_TRUE(handled(second));
    EXPECT_EQ(matches.Match(first.matchId)->linesDrawn, 1);
    ASSERT_TRUE(RunUntil([&] { return second.CountOf(M::OpCode_Server_SelectLine) == 1; }));
    const auto* line = second.Last(M::OpCode_Server_SelectLine)->As<SelectLineMessage>();
    EXPECT_EQ(line->player_id, P::Player_One);
    EXPECT_EQ(line->x, 2);
    EXPECT_EQ(line->y, 3);
    EXPECT_EQ(second.state->Waiting(), P::Player_Two);  // no box closed: the turn passed
}

TEST_F(TwoPlayers, AnIdleSeatLosesAHeartEachTurnAndThenTheMatch) {
    MatchAndJoin();
    MatchTestClient& idle = alice->state->SelfPlayerID() == P::Player_One ? *alice : *bob;
    MatchTestClient& other = &idle == alice.get() ? *bob : *alice;
    other.autoPlay = true;
    auto view = [&] { return *matches.Match(idle.matchId); };
    for (int hearts = 2; hearts >= 0; --hearts) {
        ASSERT_TRUE(RunUntil([&] { return view().turn == P::Player_One; }));
        AdvanceMatchClock(15.01);
        ASSERT_TRUE(RunUntil([&] { return view().seats[0].health == hearts; }));
    }
    ASSERT_TRUE(RunUntil([&] { return idle.state->Ending().has_value() && other.state->Ending().has_value(); }));
    EXPECT_EQ(idle.state->Ending(), M::OpCode_Server_LooserUser);
    EXPECT_EQ(idle.Last(M::OpCode_Server_LooserUser)->As<LooserMessage>()->looser_user_id, idle.userId);
    // Too few boxes were closed for a result: refunded.
    EXPECT_EQ(other.state->Ending(), M::OpCode_Server_ScoreLimitNotReached);
    auto wallet = nlohmann::json::parse(server.World().Account(other.userId)->wallet);
    EXPECT_EQ(wallet["coins"], 500);
    // The loser keeps its loss: its fee stays gone, and no refund replaces its loss.
    EXPECT_EQ(nlohmann::json::parse(server.World().Account(idle.userId)->wallet)["coins"], 450);
    EXPECT_EQ(idle.CountOf(M::OpCode_Server_ScoreLimitNotReached), 0u);
    // Out of hearts, the player may not come back.
    EXPECT_EQ(view().seats[0].lost, true);
}

TEST_F(TwoPlayers, ADroppedPlayerRejoinsIntoTheWholeBoard) {
    alice->autoPlay = bob->autoPlay = true;
    MatchAndJoin();
    ASSERT_TRUE(RunUntil([&] { return matches.Match(alice->matchId)->linesDrawn >= 20; }));
    alice->autoPlay = bob->autoPlay = false;
    RunSeconds(0.2);
    ASSERT_TRUE(server.DropConnection(alice->userId));
    ASSERT_TRUE(RunUntil([&] { return bob->CountOf(M::OpCode_Server_Opponents_Disconnected) == 1; }));

    // Alice comes back on a new socket, with a new view of the match.
    auto back = Connect("alice-again");
    back->userId = alice->userId;
    auto tokens = server.IssueTokens(alice->userId);
    back->session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;
    ASSERT_TRUE(loop.RunUntil([&] { return back->socket->Close().IsCompleted(); }));
    auto reconnect = back->socket->Connect(back->session);
    ASSERT_TRUE(RunUntil([&] { return reconnect.IsCompleted(); }));
    ASSERT_TRUE(reconnect.GetResult().ok());
    back->state->SetSelfUserId(alice->userId);
    ASSERT_TRUE(Join(*back, alice->matchId));
    ASSERT_TRUE(RunUntil([&] { return back->CountOf(M::OpCode_Server_Rejoin) == 1; }));
    EXPECT_EQ(back->state->RefusedCount(), 0);
    EXPECT_EQ(back->state->SelfPlayerID(), alice->state->SelfPlayerID());
    EXPECT_EQ(back->state->HorizontalLines(), bob->state->HorizontalLines());
    EXPECT_EQ(back->state->VerticalLines(), bob->state->VerticalLines());
    EXPECT_EQ(back->state->Scores(), bob->state->Scores());

    // And plays on to the finish.
    back->autoPlay = bob->autoPlay = true;
    if (back->state->Waiting() == back->state->SelfPlayerID()) AdvanceMatchClock(15.01);  // its turn ran on meanwhile
    if (bob->state->Waiting() == bob->state->SelfPlayerID()) AdvanceMatchClock(15.01);
    ASSERT_TRUE(RunUntil([&] { return back->state->Finish() && bob->state->Finish(); }));
    EXPECT_EQ(matches.Match(alice->matchId)->capturedBoxes, 64);
}

TEST_F(TwoPlayers, HintsAndFoldsAreBoughtWithGemsAndReported) {
    MatchAndJoin();
    MatchTestClient& first = alice->state->SelfPlayerID() == P::Player_One ? *alice : *bob;
    MatchTestClient& second = &first == alice.get() ? *bob : *alice;
    first.SendEmpty(M::OpCode_Client_PurchaseHint);
    ASSERT_TRUE(RunUntil([&] { return first.CountOf(M::OpCode_Server_PurchaseHintResult) == 1; }));
    const auto* result = first.Last(M::OpCode_Server_PurchaseHintResult)->As<PurchaseHintResultMessage>();
    EXPECT_TRUE(result->is_purchased);
    EXPECT_EQ(result->updated_wallet.at("gems"), 90);
    EXPECT_EQ(result->horizontal_lines.size(), 8u);
    first.Send(M::OpCode_Client_CalculatedHint, HintMessage{{}, 1, 2, true});
    ASSERT_TRUE(RunUntil([&] { return second.CountOf(M::OpCode_Server_PurchasedHint) == 1; }));
    EXPECT_EQ(second.Last(M::OpCode_Server_PurchasedHint)->As<PurchasedHintMessage>()->player_id, P::Player_One);

    // The first fold of a seat is free, the next costs 5 gems.
    first.SendEmpty(M::OpCode_Client_FoldTurn);
    ASSERT_TRUE(RunUntil([&] { return second.CountOf(M::OpCode_Server_PurchasedFold) == 1; }));
    const auto* fold = second.Last(M::OpCode_Server_PurchasedFold)->As<PurchasedFoldMessage>();
    EXPECT_EQ(fold->folder_player, P::Player_One);
    EXPECT_EQ(fold->player_fold_costs.at(P::Player_One), 5);
    EXPECT_EQ(fold->updated_wallet.at("gems"), 90);
    ASSERT_TRUE(RunUntil([&] { return second.state->Waiting() == P::Player_Two; }));
    second.SendEmpty(M::OpCode_Client_FoldTurn);
    ASSERT_TRUE(RunUntil([&] { return first.state->Waiting() == P::Player_One; }));
    first.SendEmpty(M::OpCode_Client_FoldTurn);
    ASSERT_TRUE(RunUntil([&] { return second.CountOf(M::OpCode_Server_PurchasedFold) == 3; }));
    EXPECT_EQ(second.Last(M::OpCode_Server_PurchasedFold)->As<PurchasedFoldMessage>()->updated_wallet.at("gems"), 85);
    EXPECT_EQ(second.state->FoldCosts().at(P::Player_One), 10);
}

TEST_F(TwoPlayers, GivingUpTellsTheOtherAndEndsTheMatch) {
    MatchAndJoin();
    alice->Send(M::OpCode_Client_LeftMatch, PlayerLeftMatchMessage{{}, alice->userId, alice->state->SelfPlayerID()});
    ASSERT_TRUE(RunUntil([&] { return bob->state->Ending().has_value(); }));
    EXPECT_EQ(bob->Last(M::OpCode_Server_Opponent_Left)->As<OpponentLeftMessage>()->left_user_id, alice->userId);
    EXPECT_EQ(bob->state->Ending(), M::OpCode_Server_ScoreLimitNotReached);
    // A player who gave up may not come back; an unknown match is refused by the socket.
    auto again = alice->socket->JoinMatch(alice->matchId);
    ASSERT_TRUE(RunUntil([&] { return again.IsCompleted(); }));
    EXPECT_FALSE(again.GetResult().ok());
}

TEST_F(TwoPlayers, AMatchNotEveryoneJoinsIsCancelled) {
    auto id = matches.CreateMatch("2_8_0", {alice->userId, bob->userId});
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(Join(*alice, id));
    ASSERT_TRUE(RunUntil([&] { return alice->CountOf(M::OpCode_Server_WaitGameGetReady) == 1; }));
    AdvanceMatchClock(20.5);
    ASSERT_TRUE(RunUntil([&] { return alice->state->Ending().has_value(); }));
    EXPECT_EQ(alice->state->Ending(), M::OpCode_Server_MatchCancelled);
    auto late = bob->socket->JoinMatch(id);
    ASSERT_TRUE(RunUntil([&] { return late.IsCompleted(); }));
    EXPECT_EQ(late.GetResult().error.message, "match is over");
}

}  // namespace

namespace {

// A server that sends what it must not: every message is refused with a warning naming it, the
// client's view of the match stays as it was, and the match goes on.
TEST_F(TwoPlayers, AHostileServerScriptLeavesTheClientRunning) {
    MatchAndJoin();
    const auto before = *alice->state;
    struct Case {
        const char* name;
        int64_t opCode;
        std::string body;
        const char* logged;
        bool refused = true;  // the whole message; a capture's box is skipped on its own
    };
    const std::string wrongBoard = R"({"wait_player_id_to_select":1,"horizontal_lines":[[{},{}]],"vertical_lines":[[{}],[{}]]})";
    const Case cases[] = {
        {"a seat the match does not have", 108, R"({"player_id":3})", "seat 3 is not one of the 2 seats"},
        {"a seat no match has", 108, R"({"player_id":7})", "names seat 7"},
        {"a line off the board", 110, R"({"player_id":1,"x":8,"y":0,"horizontal":true})", "off the board of 8 boxes"},
        {"grids of another board", 109, wrongBoard, "on a board of 8 boxes"},
        {"a box off its grid", 111, R"({"player_id":1,"boxes":[[{"owner_player_id":1,"x":9,"y":9}]]})", "off the board",
         false},
        {"an arena nobody knows", 106, R"({"your_player_id":1,"arena_name":"9_9_9"})", "arena '9_9_9' is not known"},
        {"an unknown op code with garbage", 4242, "\x01garbage", "the body is not JSON"},
        {"a score map keyed by names", 114, R"({"scores":{"Player_One":3}})", "is not a seat"},
        {"a body over the limit", 114, std::string(300 * 1024, ' '), "over the limit"},
    };
    int32_t refused = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refused += c.refused ? 1 : 0;
        console.Clear();
        const size_t count = alice->received.size();
        ASSERT_TRUE(realtime.Push(alice->userId, MatchData{alice->matchId, std::nullopt, c.opCode, c.body, true}));
        ASSERT_TRUE(RunUntil([&] { return alice->received.size() > count; }));
        EXPECT_TRUE(console.Contains(c.logged)) << "expected a warning with: " << c.logged;
    }
    EXPECT_EQ(alice->state->RefusedCount(), refused);
    EXPECT_EQ(alice->state->SelfPlayerID(), before.SelfPlayerID());
    EXPECT_EQ(alice->state->Arena()->name, "2_8_0");
    EXPECT_EQ(alice->state->Turn(), before.Turn());
    EXPECT_EQ(alice->state->HorizontalLines(), before.HorizontalLines());
    EXPECT_EQ(alice->state->Boxes(), before.Boxes());
    EXPECT_EQ(alice->state->Scores(), before.Scores());

    // The match goes on: both play it out.
    alice->autoPlay = bob->autoPlay = true;
    PlayIfWaiting(*alice);
    PlayIfWaiting(*bob);
    ASSERT_TRUE(RunUntil([&] { return alice->state->Finish() && bob->state->Finish(); }));

    // A frame over the socket's limit closes the socket with a clear reason; the client runs on.
    console.Clear();
    ASSERT_TRUE(realtime.Push(alice->userId, MatchData{alice->matchId, std::nullopt, 114,
                                                       std::string(1024 * 1024, 'x'), true}));
    ASSERT_TRUE(RunUntil([&] { return !alice->socket->IsConnected(); }));
    EXPECT_TRUE(console.Contains("an incoming message was larger than"));
}

}  // namespace

namespace {

using BotSeat = MatchTestWorld;

// The match's clock moves only while a bot's turn is open, one second for each of its lines, so a
// player's own turn never runs out while it waits for the network.
struct BotClock {
    BotClock(BotSeat& world, TestServerMatches& served, std::string matchId)
        : hook(world.loop.AddHook(LoopPhase::Update, [&world, &served, matchId, this] {
              auto view = served.Match(matchId);
              if (!view || view->phase != TestServerMatchGame::Phase::Playing) return;
              const auto index = static_cast<size_t>(ToNumber(view->turn) - 1);
              if (index >= view->seats.size() || !view->seats[index].player.bot) return;
              if (view->linesDrawn == advancedAt) return;
              advancedAt = view->linesDrawn;
              now += 1.01;
              served.SetTime(now);
          })) {}
    int32_t advancedAt = -1;
    double now = 0;
    LoopHook hook;
};

// The matched event names every seat, the bots' too (after the players who searched, with
// no party and no properties of their own), so the versus screen has a card for each.
void ExpectMatchedListsTheSeats(const MatchmakerMatched& matched, const TestMatchView& view, const std::string& self) {
    SCOPED_TRACE(self);
    EXPECT_EQ(matched.self.presence.userId, self);
    std::vector<std::string> listed;
    for (const auto& user : matched.users) listed.push_back(user.presence.userId);
    std::vector<std::string> seated;
    for (const auto& seat : view.seats) seated.push_back(seat.player.userId);
    std::sort(listed.begin(), listed.end());
    std::sort(seated.begin(), seated.end());
    EXPECT_EQ(listed, seated);
    for (const auto& user : matched.users) {
        const bool bot = std::any_of(view.seats.begin(), view.seats.end(), [&](const auto& seat) {
            return seat.player.bot && seat.player.userId == user.presence.userId;
        });
        if (!bot) continue;
        EXPECT_EQ(user.presence.username.rfind("bot", 0), 0u) << user.presence.username;
        EXPECT_TRUE(user.partyId.empty());
        EXPECT_TRUE(user.stringProperties.empty());
    }
    EXPECT_FALSE(matched.users.empty() || matched.users.front().stringProperties.empty())
        << "the searching player comes first, with its ticket's properties";
}

TEST_F(BotSeat, APlayerPlaysAWholeMatchAgainstABotSeat) {
    auto alice = Connect("alice");
    alice->autoPlay = true;
    const std::string id = matches.CreateMatchWithBots("2_8_0", {alice->userId}, 1);
    ASSERT_FALSE(id.empty());
    BotClock clock(*this, matches, id);
    ASSERT_TRUE(Join(*alice, id));
    ASSERT_TRUE(RunUntil([&] { return alice->state->Finish().has_value(); }));
    EXPECT_EQ(matches.Match(id)->capturedBoxes, 64);
    EXPECT_EQ(alice->state->RefusedCount(), 0);
    EXPECT_EQ(alice->state->Players().size(), 2u);
    const auto& bot = alice->state->Users().at(PlayerID::Player_Two);
    EXPECT_EQ(bot.Username, "bot1");
}

TEST_F(BotSeat, ATicketLeftWaitingIsMatchedWithBots) {
    TestServerMatchesOptions options;
    options.botFillSeconds = 3;
    TestServerMatches withBots(server, realtime, options);
    auto alice = Connect("alice");
    auto ticket = alice->socket->AddMatchmaker(Ticket("4_8_0", 4));
    ASSERT_TRUE(RunUntil([&] { return ticket.IsCompleted(); }));
    withBots.SetTime(0);
    withBots.SetTime(2.9);
    RunSeconds(0.5);
    EXPECT_TRUE(alice->matched.empty());
    withBots.SetTime(3.1);
    ASSERT_TRUE(RunUntil([&] { return !alice->matched.empty(); }));
    const std::string id = alice->matched[0].matchId;
    auto view = withBots.Match(id);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->seats.size(), 4u);
    EXPECT_EQ(view->seats[0].player.userId, alice->userId);
    EXPECT_TRUE(view->seats[1].player.bot && view->seats[2].player.bot && view->seats[3].player.bot);
    ExpectMatchedListsTheSeats(alice->matched[0], *view, alice->userId);
    ASSERT_TRUE(Join(*alice, id));
    ASSERT_TRUE(RunUntil([&] { return alice->state->Started(); }));
    EXPECT_EQ(alice->state->PlayerNumber(), 4);
}

// Two players searching the team arena a moment apart are seated together, on opposite teams,
// once the first has waited long enough; bots take the two seats left.
TEST_F(BotSeat, TicketsWaitingTogetherShareTheirMatchWithBots) {
    TestServerMatchesOptions options;
    options.botFillSeconds = 3;
    TestServerMatches withBots(server, realtime, options);
    auto alice = Connect("alice");
    auto bob = Connect("bob");
    auto first = alice->socket->AddMatchmaker(Ticket("4_8_2", 4));
    ASSERT_TRUE(RunUntil([&] { return first.IsCompleted(); }));
    withBots.SetTime(0);
    auto second = bob->socket->AddMatchmaker(Ticket("4_8_2", 4));
    ASSERT_TRUE(RunUntil([&] { return second.IsCompleted(); }));
    withBots.SetTime(1);
    RunSeconds(0.5);
    EXPECT_TRUE(alice->matched.empty());
    withBots.SetTime(3.1);
    ASSERT_TRUE(RunUntil([&] { return !alice->matched.empty() && !bob->matched.empty(); }));
    const std::string id = alice->matched[0].matchId;
    EXPECT_EQ(bob->matched[0].matchId, id);
    auto view = withBots.Match(id);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->seats.size(), 4u);
    EXPECT_EQ(view->seats[0].player.userId, alice->userId);
    EXPECT_EQ(view->seats[1].player.userId, bob->userId);
    EXPECT_TRUE(view->seats[2].player.bot && view->seats[3].player.bot);
    ExpectMatchedListsTheSeats(alice->matched[0], *view, alice->userId);
    ExpectMatchedListsTheSeats(bob->matched[0], *view, bob->userId);
}

}  // namespace
