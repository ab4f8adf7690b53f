/*
 * Gives each test its own server, main loop and console capture, and drives real sockets against
 * that server over loopback. NewPlayer makes the account and session and attaches the recorders
 * before anything connects; Connected goes on to open the socket and waits until the server knows
 * it. What a socket raises lands in the player's SocketEvents, which a test reads after turning
 * the loop with Await, RunUntil or RunFrames.
 */
#pragma once
// A main loop on the real clock, the test server with its real-time behaviour, and helpers to
// connect players and wait for what they receive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "engine/Task.h"
#include "sdk/nakama/NakamaSocket.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

// What one connected player's socket raised, in order.
struct SocketEvents {
    std::vector<std::string> order;  // the kinds, as they came
    // A count, because this event has no payload to keep; a value of 2 would mean the socket
    // connected twice.
    int connected = 0;
    std::vector<NakamaSocketClosed> closed;
    std::vector<RealtimeError> errors;
    std::vector<ChannelMessage> channelMessages;
    std::vector<ChannelPresenceEvent> channelPresences;
    std::vector<MatchData> matchData;
    std::vector<MatchPresenceEvent> matchPresences;
    std::vector<MatchmakerMatched> matched;
    // All lists joined into one, so this can hold more entries than order has "notifications"
    // marks.
    std::vector<Notification> notifications;
    std::vector<Party> parties;
    std::vector<PartyClose> partyCloses;
    std::vector<PartyData> partyData;
    std::vector<PartyJoinRequest> joinRequests;
    std::vector<PartyLeader> leaders;
    std::vector<PartyMatchmakerTicket> partyTickets;
    std::vector<PartyPresenceEvent> partyPresences;
    std::vector<StatusPresenceEvent> statusPresences;
};

struct Player {
    std::string userId;
    std::string username;
    NakamaSession session;
    std::unique_ptr<NakamaSocket> socket;
    // Declared after the socket and so destroyed before it. The recorders hold only weak pointers,
    // so an event raised while the socket is being destroyed finds no record and is dropped,
    // unless a test kept its own copy of this pointer.
    std::shared_ptr<SocketEvents> events = std::make_shared<SocketEvents>();
    [[nodiscard]] UserPresence Presence(const TestServerRealtime& realtime) const {
        // Gives a default presence when the server has none for this user, so a test that runs too
        // early sees empty fields instead of an exception.
        return realtime.PresenceOf(userId).value_or(UserPresence{});
    }
};

struct SocketTest : ::testing::Test {
    [[nodiscard]] NakamaConnectionSettings Settings() const {
        NakamaConnectionSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.Port();
        // About half of what RunUntil waits by default, so a step bound by this timeout ends
        // before the test gives up on it.
        settings.timeoutSeconds = 5;
        return settings;
    }

    // An account on the server and a session for it; not connected yet.
    Player NewPlayer(const std::string& username, NakamaSocketOptions options = {}) {
        TestAccount account;
        account.username = username;
        Player player;
        player.userId = server.World().AddAccount(account);
        player.username = username;
        auto tokens = server.IssueTokens(player.userId);
        auto restored = NakamaSession::Restore(tokens.token, tokens.refreshToken);
        // EXPECT is used in these helpers because ASSERT needs a function returning void. A
        // failure is reported, but the test goes on with the player it gets.
        EXPECT_TRUE(restored.ok()) << restored.error.ToString();
        player.session = restored.value;
        player.socket = std::make_unique<NakamaSocket>(Settings(), options);
        // Attached before the caller can connect, so the first connected event is recorded too.
        // The recorders point at the shared events and not at this local player, so returning it
        // by value is harmless.
        Record(player);
        return player;
    }

    Player Connected(const std::string& username, NakamaSocketOptions options = {}) {
        Player player = NewPlayer(username, options);
        auto result = Await(player.socket->Connect(player.session));
        EXPECT_TRUE(result.ok()) << result.error.ToString();
        // The server registers the socket on its own thread; wait until it knows it.
        EXPECT_TRUE(RunUntil([&] { return realtime.PresenceOf(player.userId).has_value(); }));
        return player;
    }

    // Attaches a recorder to every event of the player's socket.
    static void Record(Player& player) {
        auto& s = *player.socket;
        std::weak_ptr<SocketEvents> weak = player.events;
        // Builds a handler from a kind and a pointer to the vector that takes the payload. With
        // "party" and &SocketEvents::parties, each event adds "party" to order and the record to
        // parties, so the two stay in step.
        auto keep = [weak](const char* kind, auto member) {
            return [weak, kind, member](const auto& event) {
                if (auto e = weak.lock()) {
                    e->order.push_back(kind);
                    ((*e).*member).push_back(event);
                }
            };
        };
        s.onConnected.Add([weak] {
            if (auto e = weak.lock()) {
                e->order.push_back("connected");
                ++e->connected;
            }
        });
        s.onClosed.Add(keep("closed", &SocketEvents::closed));
        s.onError.Add(keep("error", &SocketEvents::errors));
        s.onChannelMessage.Add(keep("channel_message", &SocketEvents::channelMessages));
        s.onChannelPresence.Add(keep("channel_presence_event", &SocketEvents::channelPresences));
        s.onMatchData.Add(keep("match_data", &SocketEvents::matchData));
        s.onMatchPresence.Add(keep("match_presence_event", &SocketEvents::matchPresences));
        s.onMatchmakerMatched.Add(keep("matchmaker_matched", &SocketEvents::matched));
        // Written by hand because the payload is a list: it adds one mark to order and then each
        // notification separately.
        s.onNotifications.Add([weak](const std::vector<Notification>& list) {
            if (auto e = weak.lock()) {
                e->order.push_back("notifications");
                e->notifications.insert(e->notifications.end(), list.begin(), list.end());
            }
        });
        s.onParty.Add(keep("party", &SocketEvents::parties));
        s.onPartyClose.Add(keep("party_close", &SocketEvents::partyCloses));
        s.onPartyData.Add(keep("party_data", &SocketEvents::partyData));
        s.onPartyJoinRequest.Add(keep("party_join_request", &SocketEvents::joinRequests));
        s.onPartyLeader.Add(keep("party_leader", &SocketEvents::leaders));
        s.onPartyMatchmakerTicket.Add(keep("party_matchmaker_ticket", &SocketEvents::partyTickets));
        s.onPartyPresence.Add(keep("party_presence_event", &SocketEvents::partyPresences));
        s.onStatusPresence.Add(keep("status_presence_event", &SocketEvents::statusPresences));
    }

    // Frames until `done` (at most about ten seconds of them).
    bool RunUntil(const std::function<bool()>& done, int64_t maxFrames = 600) {
        return loop.RunUntil(done, maxFrames);
    }

    // A few frames, for checking that nothing more arrives.
    void RunFrames(int frames = 10) {
        // Runs every frame regardless of what arrives, so the test has to check the records
        // afterwards.
        for (int i = 0; i < frames; ++i) loop.RunFrame();
    }

    template <typename T>
    T Await(Task<T> task, int64_t maxFrames = 600) {
        // The result of the wait is ignored because the task is asked again below. On a timeout
        // the test is marked failed and a default value returned, so T must be default
        // constructible.
        RunUntil([&] { return task.IsCompleted(); }, maxFrames);
        if (!task.IsCompleted()) {
            ADD_FAILURE() << "the task did not finish";
            return T();
        }
        return task.GetResult();
    }

    MainLoop loop;  // the system clock: the loop waits on the network between frames
    ConsoleCapture console;
    // Must stay above realtime, which is built from it. Members are destroyed in reverse order, so
    // realtime also goes first.
    TestServer server;
    TestServerRealtime realtime{server};
};
