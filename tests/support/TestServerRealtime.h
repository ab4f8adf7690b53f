#pragma once
// The test server's real-time behaviour: default answers to every socket request the game
// makes (rpc through the server's RPC handlers, status, chat channels, relayed and
// authoritative matches, the matchmaker, parties), kept the way the real server keeps them,
// and events pushed to a chosen user's socket.
//
// The habits of the real server that a client must cope with are kept on purpose: events that
// precede the reply that caused them (a channel's presence before the join reply, an
// authoritative match's data before the join reply), empty replies, no reply at all to match
// data, errors without a cid, and a closed connection (without a word) for a message with a
// field the server does not know, invalid base64 or a fractional integer.
//
// Threads: the scripting methods may be called from any thread; the behaviour runs on the
// server thread. Create it after the TestServer it serves; it may be destroyed first.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerRealtimeRecords.h"

// A match run by "server code", scripted by the test.
struct TestAuthoritativeMatch {
    std::string label;
    // A non-empty answer refuses the join with that reason (error code 5). Server thread.
    std::function<std::string(const UserPresence& joiner, const StringProperties& metadata)> onJoin;
    // Sent to the joiner before the join reply, as a match handler's greeting often is; the
    // match id is filled in, the presence left out (the handler sent them).
    std::vector<MatchData> sendOnJoin;
    // Every match data a member sends. Server thread.
    std::function<void(const MatchData& data)> onData;
    // A member left (match_leave or a closed socket). Server thread, after the leave.
    std::function<void(const UserPresence& leaver)> onLeave;
};

// An open matchmaker ticket, as the server's matchmaker sees it.
struct TestMatchmakerTicket {
    std::string ticket;
    std::string partyId;                 // empty for a solo ticket
    std::vector<UserPresence> holders;   // the holder, or every member of the party
    MatchmakerRequest request;
};

class TestServerRealtime {
public:
    explicit TestServerRealtime(TestServer& server);
    ~TestServerRealtime();
    TestServerRealtime(const TestServerRealtime&) = delete;
    TestServerRealtime& operator=(const TestServerRealtime&) = delete;

    // --- pushing events to a user's newest socket; false when the user has none
    bool PushEnvelope(const std::string& userId, const nlohmann::json& envelope);
    template <typename Record>
    bool Push(const std::string& userId, const Record& record) {
        return PushEnvelope(userId, TestRealtimeRecords::EventEnvelope(record));
    }
    // The presence of a user's newest socket, as the server reports it to others.
    [[nodiscard]] std::optional<UserPresence> PresenceOf(const std::string& userId) const;

    // --- reply and event order
    // With a seed, each request's reply goes before or after the events it caused, as a seeded
    // coin says (the real server races them); without one (the default) the reply goes first,
    // as the real server's came in most runs.
    void SetReplyOrderSeed(std::optional<uint32_t> seed);

    // --- match handlers, as server code registers them by name. Any thread.
    void RegisterMatchHandler(const std::string& name, std::function<TestAuthoritativeMatch()> factory);
    // A new authoritative match from the handler `name`; none when no handler has that name.
    std::optional<std::string> CreateRegisteredMatch(const std::string& name);

    // --- matches
    // Gives the new match's id ("<uuid>.nk1").
    std::string CreateAuthoritativeMatch(TestAuthoritativeMatch match);
    // Match data from the match handler (no sender) to every member; false for an unknown match.
    bool BroadcastMatchData(const std::string& matchId, int64_t opCode, std::string data, bool reliable = true);
    [[nodiscard]] std::vector<UserPresence> MatchMembers(const std::string& matchId) const;

    // --- matchmaker
    [[nodiscard]] size_t OpenTickets() const;
    // Matches every open ticket together: each holder (each member, for a party's ticket) gets
    // matchmaker_matched, with a token for a new relayed match, or with `matchId` when given.
    // False when there are no tickets.
    bool RunMatchmaker(const std::string& matchId = {});
    // The open tickets, oldest first.
    [[nodiscard]] std::vector<TestMatchmakerTicket> Tickets() const;
    // Matches the named tickets together as RunMatchmaker does; tickets that are gone are
    // skipped. False when none of them is open. `serverPlayers` are the players the server
    // seats itself (its bots): every matched event lists them after the ticket holders, with
    // no party and no properties.
    bool MatchTickets(const std::vector<std::string>& tickets, const std::string& matchId = {},
                      const std::vector<UserPresence>& serverPlayers = {});

    // --- parties and status
    [[nodiscard]] std::optional<Party> PartyOf(const std::string& partyId) const;
    // The party a user is a member of (the first, when several), with its presences in joining order.
    [[nodiscard]] std::optional<Party> PartyOfUser(const std::string& userId) const;
    // A user's status while online (after a status update or a connection with status=true).
    [[nodiscard]] std::optional<std::string> StatusOf(const std::string& userId) const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
