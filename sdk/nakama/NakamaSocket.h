#pragma once
// The game server's real-time socket: JSON envelopes over a WebSocket, driven from the main
// loop's network pump, so replies resume their callers and events reach their handlers on the
// main thread, within the frame they arrive in.
//
// Requests are answered by the reply that carries their cid; events are routed by kind in the
// order they arrive, so an event the server sends before the reply that caused it (presence
// before a channel join, match data before a match join, a notification before an rpc reply) is
// handled before that reply. A server refusal comes back as an error of kind Server (grpcCode is
// the socket's error code); a request still waiting when the socket closes fails with kind
// Disconnected, and one unanswered within the time limit with kind Timeout.
//
// WebSocket pings from the server are answered by the transport; when the server goes silent
// the socket pings it and closes itself if no answer comes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Task.h"
#include "sdk/nakama/NakamaConnectionSettings.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "sdk/nakama/NakamaResult.h"
#include "sdk/nakama/NakamaSession.h"

struct NakamaSocketOptions {
    // The server's own limit on incoming messages is 4 KiB by default; ours on what it sends
    // is far above any message the game gets, and stops a runaway frame from eating memory.
    size_t maxMessageBytes = 1024 * 1024;
    // Silence from the server this long makes the socket ping; as long again closes it.
    double keepAliveSeconds = 15;
    // Per request; 0 takes the connection settings' timeout.
    double requestTimeoutSeconds = 0;
};

struct NakamaSocketClosed {
    std::string reason;
    bool byPeer = false;    // the server closed it or the connection broke; false when we closed it
    bool timedOut = false;  // the server stopped answering
};

class NakamaSocket {
public:
    explicit NakamaSocket(NakamaConnectionSettings settings, NakamaSocketOptions options = {});
    // Closes at once without raising onClosed; requests still waiting fail with Disconnected
    // in the next Tasks phase.
    ~NakamaSocket();
    NakamaSocket(const NakamaSocket&) = delete;
    NakamaSocket& operator=(const NakamaSocket&) = delete;

    // --- connection
    // Opens the socket as the session's user. `appearOnline` makes followers see this user
    // online. A refused upgrade (a bad or expired token) is an error of kind Server with the
    // HTTP status; running out of time is kind Timeout. A socket may connect again once closed.
    [[nodiscard]] Task<NakamaResult<void>> Connect(const NakamaSession& session, bool appearOnline = true,
                                                   double connectTimeoutSeconds = 30, std::string langTag = "en");
    // Starts closing; the returned task ends once the socket is closed (at once when it is not
    // open). onClosed follows unless the socket was still connecting.
    [[nodiscard]] Task<void> Close();
    [[nodiscard]] bool IsConnected() const;
    [[nodiscard]] bool IsConnecting() const;

    // --- remote procedures (the payload is any text)
    [[nodiscard]] Task<NakamaResult<RealtimeRpc>> Rpc(std::string id, std::string payload = {});

    // --- status. No status means "appear offline".
    [[nodiscard]] Task<NakamaResult<void>> UpdateStatus(std::optional<std::string> status);
    [[nodiscard]] Task<NakamaResult<Status>> FollowUsers(std::vector<std::string> userIds,
                                                         std::vector<std::string> usernames = {});
    [[nodiscard]] Task<NakamaResult<void>> UnfollowUsers(std::vector<std::string> userIds);

    // --- chat channels. `target` is a room name, the other user's id or a group id.
    [[nodiscard]] Task<NakamaResult<Channel>> JoinChat(std::string target, ChannelType type, bool persistence = true,
                                                       bool hidden = false);
    [[nodiscard]] Task<NakamaResult<void>> LeaveChat(std::string channelId);
    // `content` must hold a JSON object.
    [[nodiscard]] Task<NakamaResult<ChannelMessageAck>> WriteChatMessage(std::string channelId, std::string content);
    [[nodiscard]] Task<NakamaResult<ChannelMessageAck>> UpdateChatMessage(std::string channelId, std::string messageId,
                                                                          std::string content);
    [[nodiscard]] Task<NakamaResult<ChannelMessageAck>> RemoveChatMessage(std::string channelId,
                                                                          std::string messageId);

    // --- matches
    [[nodiscard]] Task<NakamaResult<Match>> CreateMatch(std::string name = {});
    // `metadata` reaches the match handler on the server.
    [[nodiscard]] Task<NakamaResult<Match>> JoinMatch(std::string matchId, StringProperties metadata = {});
    // With the token of a matchmaker result.
    [[nodiscard]] Task<NakamaResult<Match>> JoinMatchByToken(std::string token);
    [[nodiscard]] Task<NakamaResult<void>> LeaveMatch(std::string matchId);
    // The server sends no reply to match data, so this only queues it; an error about it later
    // arrives on onError. Empty `presences` sends to every member.
    [[nodiscard]] NakamaResult<void> SendMatchData(std::string matchId, int64_t opCode, std::string data,
                                                   std::vector<UserPresence> presences = {}, bool reliable = true);

    // --- matchmaker
    [[nodiscard]] Task<NakamaResult<MatchmakerTicket>> AddMatchmaker(MatchmakerRequest request);
    [[nodiscard]] Task<NakamaResult<void>> RemoveMatchmaker(std::string ticket);

    // --- parties. Most operations get an empty reply; what they cause comes as events.
    // An empty `label` and a false `hidden` are left out, for servers that do not know them.
    [[nodiscard]] Task<NakamaResult<Party>> CreateParty(bool open, int32_t maxSize, std::string label = {},
                                                        bool hidden = false);
    [[nodiscard]] Task<NakamaResult<void>> JoinParty(std::string partyId);
    [[nodiscard]] Task<NakamaResult<void>> LeaveParty(std::string partyId);
    [[nodiscard]] Task<NakamaResult<void>> CloseParty(std::string partyId);
    [[nodiscard]] Task<NakamaResult<void>> PromotePartyMember(std::string partyId, UserPresence member);
    // Kicks a member or refuses a join request.
    [[nodiscard]] Task<NakamaResult<void>> RemovePartyMember(std::string partyId, UserPresence member);
    [[nodiscard]] Task<NakamaResult<void>> AcceptPartyMember(std::string partyId, UserPresence member);
    [[nodiscard]] Task<NakamaResult<PartyJoinRequest>> ListPartyJoinRequests(std::string partyId);
    [[nodiscard]] Task<NakamaResult<void>> SendPartyData(std::string partyId, int64_t opCode, std::string data);
    [[nodiscard]] Task<NakamaResult<PartyMatchmakerTicket>> AddMatchmakerParty(std::string partyId,
                                                                               MatchmakerRequest request);
    [[nodiscard]] Task<NakamaResult<void>> RemoveMatchmakerParty(std::string partyId, std::string ticket);

    // --- events, raised on the main loop in the order the server sent them. A listener may
    // close or destroy the socket; nothing more is raised then. An exception escaping a
    // listener is logged and stops that one raise, never the socket.
    Event<> onConnected;
    Event<const NakamaSocketClosed&> onClosed;  // once per connection that opened
    Event<const RealtimeError&> onError;        // errors that answer no request
    Event<const ChannelMessage&> onChannelMessage;
    Event<const ChannelPresenceEvent&> onChannelPresence;
    Event<const MatchData&> onMatchData;
    Event<const MatchPresenceEvent&> onMatchPresence;
    Event<const MatchmakerMatched&> onMatchmakerMatched;
    Event<const std::vector<Notification>&> onNotifications;
    Event<const Party&> onParty;
    Event<const PartyClose&> onPartyClose;
    Event<const PartyData&> onPartyData;
    Event<const PartyJoinRequest&> onPartyJoinRequest;
    Event<const PartyLeader&> onPartyLeader;
    Event<const PartyMatchmakerTicket&> onPartyMatchmakerTicket;
    Event<const PartyPresenceEvent&> onPartyPresence;
    Event<const StatusPresenceEvent&> onStatusPresence;

    struct State;

private:
    std::shared_ptr<State> state;
};
