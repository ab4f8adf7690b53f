// NakamaManager's match sections against the test server on the virtual clock: joining and the
// stored last match, sending, the rejoin probe, the match events on the broker, the solo and
// party tickets with the rating rules, and a whole match played through the facade.
#include "MatchTestWorld.h"

#include "engine/storage/DataFolder.h"
#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"
#include "framework/core/EventBroker.h"
#include "match/ArenaDatas.h"
#include "sdk/nakama/NakamaJson.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/settings/PlayerPrefsKeys.h"
#include "framework/core/ServiceLocator.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"

namespace {

using M = MatchOpCodes;

// Listens to the broker's match events as the match screen does.
struct MatchListener : WeakReferable {
    // Events are kept in arrival order and are not cleared between the steps of a test, so index 0
    // is the first one since SetUp.
    std::vector<MatchData> states;
    std::vector<MatchPresenceEvent> presences;
    std::vector<MatchmakerMatched> matched;
    void OnState(const MatchData& state) { states.push_back(state); }
    void OnPresence(const MatchPresenceEvent& presence) { presences.push_back(presence); }
    void OnMatched(const MatchmakerMatched& event) { matched.push_back(event); }
};

// Alice plays through the manager while bob stays a plain test client. SetUp moves alice's socket
// into the manager, so from then on alice->socket is null: the Send and Join helpers work for bob,
// but for alice only the ids and the match state are left to use.
struct ManagerMatch : MatchTestWorld {
    void SetUp() override {
        // The folder carries the test's name, so two tests of this fixture do not share stored
        // settings, even when they run in separate processes at the same time.
        folder = std::filesystem::temp_directory_path() /
                 ("pemtar-match-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that stopped before TearDown left behind. Removing a folder that does
        // not exist is no error.
        std::filesystem::remove_all(folder);
        DataFolder::SetOverride(folder);
        // The shared stores are dropped after the folder is set, so values held by an earlier test
        // do not reach this one.
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
        ServiceLocator::Init();
        broker = std::make_shared<EventBroker>();
        ServiceLocator::Register(broker);
        // The 7 comes back in the tickets as gameplayVersion:7, so a ticket meant to pair with the
        // manager's has to carry the same number.
        ServiceLocator::Register(std::make_shared<GameConfigurationManager>(Market::Bazaar, 100, 7, "device"));
        broker->SocketOnReceivedMatchState.Assign(listener, &MatchListener::OnState);
        broker->SocketOnReceivedMatchPresence.Assign(listener, &MatchListener::OnPresence);
        broker->SocketOnReceivedMatchmakerMatched.Assign(listener, &MatchListener::OnMatched);

        // Connect also hooks alice's message handler to the socket. The hook holds a raw pointer
        // to the client, so alice must outlive the socket even after the manager has taken it;
        // TearDown lets go of the manager while alice still exists.
        alice = Connect("alice");
        bob = Connect("bob");
        manager = std::make_shared<NakamaManager>();
        // The facade takes over alice's connected socket, as the login leaves it.
        manager->socket = std::shared_ptr<NakamaSocket>(std::move(alice->socket));
        // No login runs here, so the flag and the user id it would leave are set by hand.
        manager->IsConnected = true;
        manager->NakamaUserId = alice->userId;
        // Comes after the socket, the flag and the user id are set, since from here the socket's
        // match events have to travel through the manager to the broker.
        manager->InitializeMatchEvents();
        manager->arenaItemDictionary = arenas;
    }
    // Takes things down in the reverse direction: the manager goes while the services are still
    // registered, and the shared stores are dropped before the folder they were used with is unset
    // and deleted.
    void TearDown() override {
        manager.reset();
        ServiceLocator::Clear();
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }

    // Runs frames until the task ends, then hands out its result. A failed task throws from
    // GetResult, so tests that expect a failure wait with RunUntil and call GetResult inside
    // EXPECT_THROW instead. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    template <typename T>
    T AwaitTask(Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.GetResult();
    }
    void AwaitTask(Task<void> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        task.GetResult();
    }
    // The body of the last match data alice sent, as the server received it.
    std::string LastSentData() {
        // Three outcomes stay apart: "(none)" when nothing was sent, an empty string when a
        // message came without a body, and "(not base64)" when the body could not be decoded.
        auto calls = server.CallsOf("match_data_send");
        if (calls.empty()) return "(none)";
        auto body = nlohmann::json::parse(calls.back().body);
        if (!body.contains("data")) return "";
        return NakamaJson::Base64Decode(body["data"].get<std::string>()).value_or("(not base64)");
    }
    std::vector<TestMatchmakerTicket> TicketsOf(const std::string& userId) {
        std::vector<TestMatchmakerTicket> out;
        for (auto& t : realtime.Tickets()) {
            // A ticket counts for its first holder, so a ticket held by several players shows up
            // under one of them. The result is a copy of the list at this moment; call again after
            // running frames.
            if (!t.holders.empty() && t.holders[0].userId == userId) out.push_back(t);
        }
        return out;
    }
    // Turns rating on for 2_8_0 alone and leaves the other settings at their defaults. Without
    // this call the manager places a plain ticket at once. The delay is in seconds of the loop's
    // virtual clock.
    void RatedArena(int32_t delay = 10) {
        ArenaMMRData config;
        MMRData data;
        data.CancellationDelay = delay;
        config.Arenas["2_8_0"] = data;
        manager->ArenaMmrData = config;
    }

    std::filesystem::path folder;
    std::shared_ptr<EventBroker> broker;
    MatchListener listener;
    std::unique_ptr<MatchTestClient> alice;
    std::unique_ptr<MatchTestClient> bob;
    std::shared_ptr<NakamaManager> manager;
};

TEST_F(ManagerMatch, JoinMatchJoinsOnceStoresTheMatchAndDropsTheTickets) {
    auto id = matches.CreateMatch("2_8_0", {alice->userId, bob->userId});
    // Both tickets are made up and unknown to the server; they are here to show that a join
    // empties the two fields.
    manager->matchmakerTicket = MatchmakerTicket{"old"};
    manager->partyMatchmakerTicket = PartyMatchmakerTicket{"p", "t"};
    AwaitTask(manager->JoinMatch(id));
    ASSERT_TRUE(manager->currentMatch);
    EXPECT_EQ(manager->currentMatch->matchId, id);
    EXPECT_FALSE(manager->matchmakerTicket);
    EXPECT_FALSE(manager->partyMatchmakerTicket);
    // Compares the stored text itself, so a renamed key or a changed order shows up here. The keys
    // are sorted by name, and the label is the arena's name.
    EXPECT_EQ(StoredSettings::Shared().GetString(PlayerPrefsKeys::LastMatchData),
              R"({"matchAuthoritative":true,"matchId":")" + id + R"(","matchLabel":"2_8_0","playerID":0})");
    // The match's greeting reaches the broker.
    ASSERT_TRUE(RunUntil([&] { return !listener.states.empty(); }));
    // The broker passes the message on undecoded, with the op code as a plain number; reading it
    // is left to the listener.
    EXPECT_EQ(listener.states[0].opCode, ToNumber(M::OpCode_Server_WaitGameGetReady));

    // Joined already: nothing is asked of the server, nothing stored.
    PlayerPrefsData::SetLastMatchData(std::nullopt);
    // No match has this id, so a request to the server would be refused and throw here. The held
    // currentMatch ends the call before that, and the stored match, cleared just above, shows
    // whether anything was written.
    AwaitTask(manager->JoinMatch("another"));
    EXPECT_EQ(server.CallsOf("match_join").size(), 1u);
    EXPECT_FALSE(PlayerPrefsData::LastMatchData());

    // A refused join reaches the caller and changes nothing.
    manager->currentMatch.reset();
    PlayerPrefsData::SetLastMatchData(std::nullopt);
    // The id has the usual form but no match was created under it, so the refusal comes from the
    // server. currentMatch had to be emptied first, or the call would end early as above.
    auto refused = manager->JoinMatch("3b7c0d4e-0000-4000-8000-000000000000.nk1");
    ASSERT_TRUE(RunUntil([&] { return refused.IsCompleted(); }));
    EXPECT_THROW(refused.GetResult(), NakamaException);
    EXPECT_FALSE(manager->currentMatch);
    EXPECT_FALSE(PlayerPrefsData::LastMatchData());
}

TEST_F(ManagerMatch, SendMatchStateSendsOnlyInAMatchAndEmptyBodiesAreZeroBytes) {
    manager->SendMatchState(M::OpCode_Client_PurchaseHint);
    // There is no event to wait for when nothing should happen, so some frames are given for a
    // message to get out: 0.2 s at 1/60 s a frame is about 12 frames.
    RunSeconds(0.2);
    EXPECT_TRUE(server.CallsOf("match_data_send").empty());

    auto id = matches.CreateMatch("2_8_0", {alice->userId, bob->userId});
    AwaitTask(manager->JoinMatch(id));
    manager->SendMatchState(M::OpCode_Client_PurchaseHint);
    // SendMatchState gives nothing to wait on, so the server's own record of calls is the sign
    // that the message arrived.
    ASSERT_TRUE(RunUntil([&] { return server.CallsOf("match_data_send").size() == 1; }));
    EXPECT_EQ(LastSentData(), "");
    VoiceChatMessage voice;
    voice.userID = alice->userId;
    voice.playerID = PlayerID::Player_Three;
    voice.photonPlayerID = 4;
    manager->SendMatchState(M::OpCode_Relay_Start_Speak, voice);
    ASSERT_TRUE(RunUntil([&] { return server.CallsOf("match_data_send").size() == 2; }));
    // Here the fields keep the message's own order, unlike the sorted keys of the stored match,
    // and Player_Three goes out as the number 3.
    EXPECT_EQ(LastSentData(), R"({"userID":")" + alice->userId + R"(","playerID":3,"photonPlayerID":4})");

    AwaitTask(manager->LeaveMatch());
    EXPECT_FALSE(manager->currentMatch);
    manager->SendMatchState(M::OpCode_Client_FoldTurn);
    RunSeconds(0.2);
    // Still the two messages from inside the match: the fold was dropped because LeaveMatch had
    // emptied currentMatch.
    EXPECT_EQ(server.CallsOf("match_data_send").size(), 2u);
}

TEST_F(ManagerMatch, LeaveMatchWithTheSocketDownClearsTheMatchWithoutAWord) {
    auto id = matches.CreateMatch("2_8_0", {alice->userId, bob->userId});
    AwaitTask(manager->JoinMatch(id));
    // Only the manager's flag is lowered; the socket itself is still up. The missing match_leave
    // therefore comes from the flag and not from a broken connection.
    manager->IsConnected = false;
    AwaitTask(manager->LeaveMatch());
    EXPECT_FALSE(manager->currentMatch);
    EXPECT_TRUE(server.CallsOf("match_leave").empty());
    EXPECT_TRUE(PlayerPrefsData::LastMatchData());  // kept for the next login's rejoin
}

TEST_F(ManagerMatch, TryRejoinMatchAnswersByWhatTheServerSays) {
    struct Case {
        const char* name;
        std::string refusal;  // empty: the match takes the player back
        MatchJoinAttemptErrorType expected;
    };
    // The refusal text is compared letter by letter: "health is <= 0" means no hearts, while a
    // capital H already falls under the general answer, MatchClosed.
    const Case cases[] = {
        {"the match goes on", "", MatchJoinAttemptErrorType::OK},
        {"no hearts left", "health is <= 0", MatchJoinAttemptErrorType::InsufficientHealth},
        {"the same words in other letters", "Health is <= 0", MatchJoinAttemptErrorType::MatchClosed},
        {"any other refusal", "match is over", MatchJoinAttemptErrorType::MatchClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestAuthoritativeMatch script;
        script.label = "2_8_0";
        // The refusal is copied into the handler, so the script does not depend on the loop's
        // case. An empty text lets the player in.
        script.onJoin = [refusal = c.refusal](const UserPresence&, const StringProperties&) { return refusal; };
        const std::string id = realtime.CreateAuthoritativeMatch(script);
        NakamaManager::MatchData stored;
        stored.matchAuthoritative = true;
        stored.matchId = id;
        stored.matchLabel = "2_8_0";
        // The match is stored directly instead of through JoinMatch, so currentMatch stays empty
        // and the probe starts as it would after a restart.
        PlayerPrefsData::SetLastMatchData(stored);
        auto [outcome, match] = AwaitTask(manager->TryRejoinMatch());
        EXPECT_EQ(outcome, c.expected);
        EXPECT_EQ(match.has_value(), c.expected == MatchJoinAttemptErrorType::OK);
        EXPECT_FALSE(manager->currentMatch);  // the probe does not stay in the match
        if (match) {
            EXPECT_EQ(match->matchId, id);
            EXPECT_EQ(PlayerPrefsData::LastMatchData()->matchId, id);  // written again, unchanged
        }
    }
    // With nothing stored there is no match to ask about, and the answer is the same as for a
    // closed one.
    PlayerPrefsData::SetLastMatchData(std::nullopt);
    EXPECT_EQ(AwaitTask(manager->TryRejoinMatch()).first, MatchJoinAttemptErrorType::MatchClosed);
    // The console is not cleared between the cases, so the line logged by the second case is still
    // there. The third case's line has a capital H and would not fit this text.
    EXPECT_TRUE(console.Contains("TryRejoinMatch Exception Message health is <= 0"));
}

TEST_F(ManagerMatch, APlainSoloTicketCarriesTheVersionAndTheArena) {
    manager->AddToMatchMaker(arenas.at("2_8_0"));
    // AddToMatchMaker returns before the server has answered; the ticket field is filled when the
    // reply arrives.
    ASSERT_TRUE(RunUntil([&] { return manager->matchmakerTicket.has_value(); }));
    auto tickets = TicketsOf(alice->userId);
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].request.query, "+properties.gameplayVersion:7 +properties.arenaName:2_8_0");
    EXPECT_EQ(tickets[0].request.stringProperties,
              (StringProperties{{"gameplayVersion", "7"}, {"arenaName", "2_8_0"}}));
    // Both counts are the arena's two seats, so the match starts with neither fewer nor more
    // players.
    EXPECT_EQ(tickets[0].request.minCount, 2);
    EXPECT_EQ(tickets[0].request.maxCount, 2);
    EXPECT_TRUE(tickets[0].request.numericProperties.empty());
    EXPECT_FALSE(tickets[0].request.countMultiple);
    // A held ticket stops a second search.
    manager->AddToMatchMaker(arenas.at("2_8_0"));
    RunSeconds(0.5);
    EXPECT_EQ(TicketsOf(alice->userId).size(), 1u);
}

TEST_F(ManagerMatch, ARatedTicketIsReplacedByAPlainOneAfterItsDelay) {
    std::string payload;
    // Five results, all won, still give Newbie and Novice: the default beginner count is 7, and a
    // player is rated from the eighth result on. The payload is kept to check which arena the
    // manager asked about.
    server.OnRpc("mmr_get_win_rate", [&](const TestRpcCall& call) {
        payload = call.payload;
        return TestRpcReply::Ok("[1,1,1,1,1]");
    });
    RatedArena(10);
    manager->AddToMatchMaker(arenas.at("2_8_0"));
    ASSERT_TRUE(RunUntil([&] { return manager->matchmakerTicket.has_value(); }));
    EXPECT_EQ(payload, R"({"arena_type":"2_8_0"})");
    auto rated = TicketsOf(alice->userId);
    ASSERT_EQ(rated.size(), 1u);
    EXPECT_EQ(rated[0].request.query,
              "+properties.gameplayVersion:7 +properties.arenaName:2_8_0 +properties.difficulty:Novice");
    EXPECT_EQ(rated[0].request.stringProperties.at("difficulty"), "Novice");
    EXPECT_EQ(manager->playerTier, PlayerTier::Newbie);

    // 9.5 s stays just short of the 10 s delay, so the rated ticket must still be there; the next
    // second passes it.
    RunSeconds(9.5);
    EXPECT_EQ(TicketsOf(alice->userId)[0].ticket, rated[0].ticket);
    RunSeconds(1.0);
    // The switch takes several exchanges with the server, and the server's list can change before
    // the reply reaches the manager. The wait therefore asks for one ticket, a new one, that the
    // manager also holds.
    ASSERT_TRUE(RunUntil([&] {
        auto now = TicketsOf(alice->userId);
        return now.size() == 1 && now[0].ticket != rated[0].ticket && manager->matchmakerTicket &&
               manager->matchmakerTicket->ticket == now[0].ticket;
    }));
    auto plain = TicketsOf(alice->userId)[0];
    EXPECT_EQ(plain.request.query, "+properties.gameplayVersion:7 +properties.arenaName:2_8_0");
    EXPECT_FALSE(plain.request.stringProperties.count("difficulty"));
    EXPECT_EQ(manager->matchmakerTicket->ticket, plain.ticket);
}

TEST_F(ManagerMatch, ACancelOrAMatchStopsTheSwitch) {
    // Eight results are one more than the beginner count, so the player gets a rate even without a
    // win.
    server.OnRpc("mmr_get_win_rate", [](const TestRpcCall&) { return TestRpcReply::Ok("[0,0,0,0,0,0,0,0]"); });
    // A long wait: the loop's virtual clock runs ahead of the server thread while an event is on
    // its way, and the event must come inside the wait.
    RatedArena(1000);
    // Withdrawn during the wait: no ticket now, none after the delay.
    manager->AddToMatchMaker(arenas.at("2_8_0"));
    ASSERT_TRUE(RunUntil([&] { return manager->matchmakerTicket.has_value(); }));
    EXPECT_EQ(manager->playerTier, PlayerTier::Weak);  // 8 results, none won: 0.17
    AwaitTask(manager->RemoveMatchMaker());
    EXPECT_FALSE(manager->matchmakerTicket);
    // One second past the delay. That is 1001 x 60 = 60060 frames, well under the cap in
    // RunSeconds, though at 50 microseconds of sleep a frame it costs at least 3 s of real time.
    RunSeconds(1001);
    EXPECT_TRUE(TicketsOf(alice->userId).empty());
    EXPECT_FALSE(manager->matchmakerTicket);

    // Matched during the wait: the rated ticket stays until the join, no plain one follows.
    manager->AddToMatchMaker(arenas.at("2_8_0"));
    ASSERT_TRUE(RunUntil([&] { return manager->matchmakerTicket.has_value(); }));
    const std::string ticket = manager->matchmakerTicket->ticket;
    // The match id is made up, as the test needs the matched event and does not join.
    ASSERT_TRUE(realtime.MatchTickets({ticket}, "3b7c0d4e-0000-4000-8000-000000000001.nk1"));
    ASSERT_TRUE(RunUntil([&] { return listener.matched.size() == 1; }));
    // The emptied handle shows that the matched event itself called off the switch, before the
    // delay has run.
    EXPECT_FALSE(manager->matchMakingDelayCancellationToken);
    RunSeconds(1001);
    // The server has used up the ticket, while the manager still holds its copy; JoinMatch is what
    // clears that field.
    EXPECT_TRUE(TicketsOf(alice->userId).empty());
    ASSERT_TRUE(manager->matchmakerTicket);
    EXPECT_EQ(manager->matchmakerTicket->ticket, ticket);
}

TEST_F(ManagerMatch, ASearchWithdrawnWhileItsRatedTicketIsPlacedLeavesNoTicket) {
    server.OnRpc("mmr_get_win_rate", [](const TestRpcCall&) { return TestRpcReply::Ok("[1,0]"); });
    RatedArena(10);
    // The ticket's reply is held until the search is withdrawn.
    server.Hold("matchmaker_add");
    manager->AddToMatchMaker(arenas.at("2_8_0"));
    // The switch's handle is made as the ticket is asked for; its reply is still on its way.
    ASSERT_TRUE(RunUntil([&] { return manager->matchMakingDelayCancellationToken != nullptr; }));
    // Proves that the reply is really being held. With the ticket already here, the test would
    // only repeat the ordinary cancel.
    ASSERT_FALSE(manager->matchmakerTicket);
    // There is no ticket to name to the server yet, so this can only drop the switch's handle. The
    // ticket has to be taken back later, when its reply comes.
    AwaitTask(manager->RemoveMatchMaker());
    EXPECT_FALSE(manager->matchMakingDelayCancellationToken);
    server.Release("matchmaker_add");
    // The reply comes, the ticket goes, and no plain ticket follows the delay.
    ASSERT_TRUE(RunUntil([&] { return server.CallsOf("matchmaker_remove").size() == 1; }));
    // Goes past the 10 s delay, so a switch that had survived the cancel would have placed its
    // plain ticket by now.
    RunSeconds(11);
    EXPECT_TRUE(TicketsOf(alice->userId).empty());
    EXPECT_FALSE(manager->matchmakerTicket);
}

TEST_F(ManagerMatch, AFailedResultsCallPlacesNoTicket) {
    server.OnRpc("mmr_get_win_rate", [](const TestRpcCall&) { return TestRpcReply::Fail("down"); });
    // The rating entry is needed: without it the search would be a plain one and would place a
    // ticket without needing the results.
    RatedArena();
    manager->AddToMatchMaker(arenas.at("2_8_0"));
    // The refusal comes from the server's thread: wait for it rather than for a stretch of the
    // virtual clock, which a loaded machine runs through before the reply arrives.
    ASSERT_TRUE(RunUntil([&] { return console.Contains("AddToMatchMaker: no rated search"); }));
    // Gives a ticket placed after the logged failure time to show up before the checks.
    RunSeconds(1);
    EXPECT_FALSE(manager->matchmakerTicket);
    EXPECT_TRUE(realtime.Tickets().empty());
}

TEST_F(ManagerMatch, APartyTicketCarriesAPairOfFriendsInAFourSeatArena) {
    // The party is a real one on the server, so the tickets below can name its id. Socket calls
    // report failure in the result, so ok() is checked here instead of a throw.
    auto party = AwaitTask(manager->socket->CreateParty(true, 4));
    ASSERT_TRUE(party.ok());
    struct Case {
        const char* name;
        const char* arena;
        // These ids are made up and are not in the server's party: partyData is built from the
        // manager's own currentPartyUserIds.
        std::vector<std::string> members;
        bool partyData;
    };
    const Case cases[] = {
        {"a pair in the arena for teams", "4_8_2", {"u1", "u2"}, true},
        {"three in the same arena", "4_8_2", {"u1", "u2", "u3"}, false},
        {"a pair in a two-seat arena", "2_8_0", {"u1", "u2"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the log check below does not find the line of the case before.
        console.Clear();
        manager->currentPartyUserIds = c.members;
        manager->AddToMatchMakerParty(arenas.at(c.arena), party.value.partyId);
        ASSERT_TRUE(RunUntil([&] { return manager->partyMatchmakerTicket.has_value(); }));
        auto tickets = realtime.Tickets();
        ASSERT_EQ(tickets.size(), 1u);
        const auto& properties = tickets[0].request.stringProperties;
        EXPECT_EQ(tickets[0].partyId, party.value.partyId);
        EXPECT_EQ(properties.at("arenaName"), c.arena);
        EXPECT_EQ(properties.count("partyData"), c.partyData ? 1u : 0u);
        if (c.partyData) {
            EXPECT_EQ(properties.at("partyData"), R"(["u1","u2"])");
        }
        // The line is logged for both cases in the four-seat arena, also for the three members who
        // get no partyData. The name is made a std::string so that the text is compared and not
        // the pointers.
        EXPECT_EQ(console.Contains("AddToMatchMakerParty : "), std::string(c.arena) != "2_8_0");
        EXPECT_EQ(tickets[0].request.maxCount, arenas.at(c.arena).playerCount);
        // Ends the round: a ticket left over would satisfy the next case's wait at once and spoil
        // its count of one.
        AwaitTask(manager->RemoveMatchMakerParty());
        EXPECT_FALSE(manager->partyMatchmakerTicket);
        EXPECT_TRUE(realtime.Tickets().empty());
    }
}

TEST_F(ManagerMatch, TheArenaListIsFetchedAndReplacedAsAWhole) {
    std::string reply = matches.ArenaListJson();
    // The handler reads reply by reference, so each later assignment to it changes the server's
    // next answer.
    server.OnRpc("arena_data_config_get", [&](const TestRpcCall&) { return TestRpcReply::Ok(reply); });
    // SetUp filled the dictionary by hand; emptied, the three arenas below can only come from the
    // server.
    manager->arenaItemDictionary.clear();
    AwaitTask(manager->GetArenaTypeItems());
    EXPECT_EQ(manager->arenaItemDictionary.size(), 3u);
    EXPECT_EQ(manager->arenaItemDictionary.at("4_8_2").arenaType, ArenaTypeEnum::Team);
    reply = R"({"arenas":{"2_8_0":{"name":"2_8_0","player_count":2,"box_count":8}}})";
    AwaitTask(manager->GetArenaTypeItems());
    // One arena and not three: the new list takes the place of the old one and is not merged into
    // it.
    EXPECT_EQ(manager->arenaItemDictionary.size(), 1u);
    reply = "{}";
    auto failed = manager->GetArenaTypeItems();
    ASSERT_TRUE(RunUntil([&] { return failed.IsCompleted(); }));
    EXPECT_THROW(failed.GetResult(), ArenaDataError);
    // The failed fetch left the list from the call before in place, so a bad reply does not cost
    // the player the known arenas.
    EXPECT_EQ(manager->arenaItemDictionary.size(), 1u);  // kept
}

// The whole road through the facade: matched by the matchmaker, joined, every message through
// the broker into the match layer, every move sent with SendMatchState and checked by the server.
TEST_F(ManagerMatch, APlayerPlaysAWholeMatchThroughTheFacade) {
    OnlineMatchState state(manager->arenaItemDictionary);
    // Must come before the first message, as the state finds its own seat through this user id.
    state.SetSelfUserId(alice->userId);
    bob->autoPlay = true;
    // The screen's part, in short: read, apply, and move when the server waits for this seat.
    auto onState = [&](const MatchData& data) {
        auto message = ReadMatchMessage(data.opCode, data.data, state.Players());
        state.Apply(message);
        // The second check is needed because before the seats are known both sides can be
        // unspecified, and the comparison alone would then take this for the own turn.
        if (state.Waiting() != state.SelfPlayerID() || state.SelfPlayerID() == PlayerID::Player_Unspecified) return;
        HintProcessor hints;
        // False when no free line is left, so there is nothing to send.
        if (!hints.SetData(state.HorizontalLines(), state.VerticalLines())) return;
        auto line = hints.GetHint();
        manager->SendMatchState(M::OpCode_Client_WaitForSelectFinished,
                                WaitForSelectFinishedMessage{{}, state.SelfPlayerID(), line.x, line.y, line.horizontal});
    };
    broker->SocketOnReceivedMatchState.Assign(listener, [&](const MatchData& data) { onState(data); });

    manager->AddToMatchMaker(arenas.at("2_8_0"));
    // The version is given because the helper's default of "1" would not meet the manager's query
    // for version 7.
    auto b = bob->socket->AddMatchmaker(Ticket("2_8_0", 2, "7"));
    ASSERT_TRUE(RunUntil([&] { return b.IsCompleted() && manager->matchmakerTicket.has_value(); }));
    // Bob's ticket must match alice's query: the same gameplay version.
    ASSERT_EQ(realtime.Tickets().size(), 2u);
    matches.RunMatchmaker();
    // Both players have to hear of the match; the id comes from the event, as the tickets do not
    // carry one.
    ASSERT_TRUE(RunUntil([&] { return listener.matched.size() == 1 && !bob->matched.empty(); }));
    AwaitTask(manager->JoinMatch(listener.matched[0].matchId));
    ASSERT_TRUE(Join(*bob, listener.matched[0].matchId));
    // From here the match drives itself: each request for a move is answered by the seat it names.
    // The server's match clock is not moved, so no turn runs out and every line comes from a
    // player.
    ASSERT_TRUE(RunUntil([&] { return state.Finish() && bob->state->Finish(); }));
    EXPECT_EQ(state.RefusedCount(), 0);
    // The arena has 8 boxes to a side, so 8 x 8 = 64 means the board was filled to the last box.
    EXPECT_EQ(matches.Match(manager->currentMatch->matchId)->capturedBoxes, 64);
    // Two states fed over separate sockets must end with the same boxes.
    EXPECT_EQ(state.Boxes(), bob->state->Boxes());
}

TEST(MatchmakingRating, TierAndDifficultyFollowTheWinRate) {
    const MMRData data;
    struct Case {
        const char* name;
        int32_t results;
        int32_t won;
        float draw;
        // -1 stands for no rate, which is what players up to the beginner count get.
        float rate;
        PlayerTier tier;
        MatchDifficulty difficulty;
    };
    // The rows sit on the edges. 7 results are not rated and 8 are; a rate of exactly 0.3 is still
    // Weak. With 30 and 40 results the rate is plainly won by played, 9/30 = 0.3 and 30/40 = 0.75,
    // while 6 of 10 gives 0.39 and not 0.6, so short records are not taken at face value. The draw
    // picks the difficulty within a tier: for Weak, 0.4 gives Easy and 0.9 gives Hard.
    const Case cases[] = {
        {"5 won of 5: too few to rate", 5, 5, 0.9f, -1, PlayerTier::Newbie, MatchDifficulty::Novice},
        {"exactly the beginner count", 7, 7, 0.5f, -1, PlayerTier::Newbie, MatchDifficulty::Novice},
        {"one more is rated", 8, 0, 0.4f, 0.17f, PlayerTier::Weak, MatchDifficulty::Easy},
        {"10 with 6 won", 10, 6, 0.1f, 0.39f, PlayerTier::Intermediate, MatchDifficulty::Novice},
        {"30 with 9 won: the limit counts", 30, 9, 0.9f, 0.3f, PlayerTier::Weak, MatchDifficulty::Hard},
        {"40 with 30 won", 40, 30, 0.3f, 0.75f, PlayerTier::Pro, MatchDifficulty::Medium},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> results(static_cast<size_t>(c.results), 0);
        // The wins fill the front of the list and the rest stay 0: for 10 with 6 won, entries 0 to
        // 5 are 1.
        for (int32_t i = 0; i < c.won; ++i) results[static_cast<size_t>(i)] = 1;
        auto rated = RateSearch(data, results, c.draw);
        // The expected rates are rounded to two decimals, and 0.005 is the most that rounding can
        // take away.
        EXPECT_NEAR(rated.winRate, c.rate, 0.005);
        EXPECT_EQ(rated.tier, c.tier);
        EXPECT_EQ(rated.difficulty, c.difficulty);
    }
    MMRData shortPool;
    shortPool.MMRPool[PlayerTier::Weak] = {-1, 0.45f, 0.8f};
    // A draw of 0.95 lies above the last limit, 0.8, so no entry takes it and Novice is the
    // fallback.
    EXPECT_EQ(RateSearch(shortPool, std::vector<int32_t>(8, 0), 0.95f).difficulty, MatchDifficulty::Novice);
    shortPool.MMRPool[PlayerTier::Weak] = {};
    // An empty pool has nothing to choose from, so even the lowest draw ends at Novice.
    EXPECT_EQ(RateSearch(shortPool, std::vector<int32_t>(8, 0), 0.0f).difficulty, MatchDifficulty::Novice);
}

TEST(MatchmakingRating, TheConfigurationKeepsDefaultsForWhatItLeavesOut) {
    // Tiers may be named by number or by word in the same object: "1" is Weak, next to "Pro". The
    // second arena is an empty object, which is allowed.
    auto config = MmrDataConfigJson(
        R"({"arenas":{"2_8_0":{"state":1,"cancellation_delay":4,"tier_win_rates":{"1":0.35,"Pro":0.9},)"
        R"("mmr_pool":{"Weak":[0.5,1]}},"4_8_0":{}}})");
    const auto& a = config.Arenas.at("2_8_0");
    EXPECT_EQ(a.State, MMRState::ActiveWithAbTest);
    EXPECT_EQ(a.CancellationDelay, 4);
    EXPECT_FLOAT_EQ(a.TierWinRates.at(PlayerTier::Weak), 0.35f);
    EXPECT_FLOAT_EQ(a.TierWinRates.at(PlayerTier::Pro), 0.9f);
    // The Intermediate rate is not in the text and keeps its default, although the two beside it
    // were replaced.
    EXPECT_FLOAT_EQ(a.TierWinRates.at(PlayerTier::Intermediate), 0.4f);
    // A given pool replaces the default list whole: two entries stay two and are not filled up to
    // the default four.
    EXPECT_EQ(a.MMRPool.at(PlayerTier::Weak), (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(a.MMRPool.at(PlayerTier::Pro).size(), 4u);
    EXPECT_EQ(config.Arenas.at("4_8_0").BeginnerMatches, 7);
    EXPECT_THROW((void)MmrDataConfigJson("not json"), std::runtime_error);
    // The text is valid JSON, but 9 is not a tier; an unknown key is refused and not skipped.
    EXPECT_THROW((void)MmrDataConfigJson(R"({"arenas":{"a":{"mmr_pool":{"9":[]}}}})"), std::runtime_error);
    // Numbers that do not fit what they are read into are refused, not cast.
    for (const char* beyond : {R"({"arenas":{"a":{"state":1e30}}})", R"({"arenas":{"a":{"cancellation_delay":4294967296}}})",
                               R"({"arenas":{"a":{"familiar_matches":1e300}}})",
                               R"({"arenas":{"a":{"tier_win_rates":{"0":-1e300}}}})",
                               R"({"arenas":{"a":{"mmr_pool":{"0":[1,1e300]}}}})"}) {
        // 4294967296 is 2^32, which cut down to 32 bits would become a delay of 0, and 1e300 is
        // far beyond the largest float, about 3.4e38. The text is printed with a failure because
        // the loop has no trace naming the case.
        EXPECT_THROW((void)MmrDataConfigJson(beyond), std::runtime_error) << beyond;
    }
}

}  // namespace
