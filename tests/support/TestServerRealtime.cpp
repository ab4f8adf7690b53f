/*
 * Simulates the realtime socket: incoming envelopes are checked against a table of permitted
 * fields, dispatched by kind, and answered from in-memory sessions, channels, matches, parties and
 * matchmaker tickets. One mutex guards that state. Work done under it collects outgoing text in an
 * outbox, which is sent after the lock is released. A reply normally goes straight back to the
 * connection, but handlers that need a fixed order put it in the outbox too and return null. The
 * public methods let a test inspect the same state, script matches and decide when tickets are
 * matched.
 */
#include "tests/support/TestServerRealtime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <set>

#include "sdk/nakama/NakamaJson.h"
#include "tests/support/TestServerTokens.h"
#include "tests/support/TestServerWorld.h"

using nlohmann::json;
using namespace TestRealtimeRecords;

namespace {

// What a message kind may hold. The real server refuses (by closing the connection) a field it
// does not know, so a client that sends one is caught here too.
const std::map<std::string, std::set<std::string>>& AllowedFields() {
    // Shared by the single-player and the party request. The party kind gets its extra party id
    // after the table is built, so a field added here applies to both.
    static const std::set<std::string> matchmaker{"min_count",          "max_count",         "query",
                                                  "string_properties",  "numeric_properties", "count_multiple"};
    // Built once, on the first call, and never changed afterwards, so the returned reference can
    // be read from several threads without a lock. Install also registers one handler per key, so
    // a new kind in this table is served as soon as Handle knows it.
    static const std::map<std::string, std::set<std::string>> fields = [] {
        std::map<std::string, std::set<std::string>> f{
            {"ping", {}},
            {"rpc", {"id", "payload", "http_key"}},
            {"status_update", {"status"}},
            {"status_follow", {"user_ids", "usernames"}},
            {"status_unfollow", {"user_ids"}},
            {"channel_join", {"target", "type", "persistence", "hidden"}},
            {"channel_leave", {"channel_id"}},
            {"channel_message_send", {"channel_id", "content"}},
            {"channel_message_update", {"channel_id", "message_id", "content"}},
            {"channel_message_remove", {"channel_id", "message_id"}},
            {"match_create", {"name"}},
            {"match_join", {"match_id", "token", "metadata"}},
            {"match_leave", {"match_id"}},
            {"match_data_send", {"match_id", "op_code", "data", "presences", "reliable"}},
            {"matchmaker_add", matchmaker},
            {"matchmaker_remove", {"ticket"}},
            {"party_create", {"open", "max_size", "label", "hidden"}},
            {"party_join", {"party_id"}},
            {"party_leave", {"party_id"}},
            {"party_close", {"party_id"}},
            {"party_join_request_list", {"party_id"}},
            {"party_promote", {"party_id", "presence"}},
            {"party_remove", {"party_id", "presence"}},
            {"party_accept", {"party_id", "presence"}},
            {"party_data_send", {"party_id", "op_code", "data"}},
            {"party_matchmaker_add", matchmaker},
            {"party_matchmaker_remove", {"party_id", "ticket"}},
        };
        f["party_matchmaker_add"].insert("party_id");
        return f;
    }();
    return fields;
}

const std::set<std::string> kPresenceFields{"user_id", "session_id", "username", "persistence", "status"};
// Matched by field name whatever the message kind, so a new field that reuses one of these names
// is held to an integer as well.
const std::set<std::string> kIntegerFields{"type", "op_code", "min_count", "max_count", "count_multiple", "max_size"};

// The server takes lowerCamelCase names as well as snake_case ones.
std::string SnakeCase(const std::string& name) {
    // Turns "opCode" into "op_code"; a name that is already in snake case comes out unchanged.
    std::string out;
    for (char c : name) {
        if (std::isupper(static_cast<unsigned char>(c))) {
            out += '_';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

// Only the top level is renamed. Keys inside nested objects stay as sent, which keeps a player's
// own property names intact; a nested presence therefore needs its own call.
json Normalised(const json& object) {
    json out = json::object();
    for (const auto& [key, value] : object.items()) out[SnakeCase(key)] = value;
    return out;
}

// Accepts what may stand for a 64-bit integer in JSON: 12, "12", "-12" and null for an unset
// field. It rejects 3.0, an empty string and a lone "-".
bool IsInteger(const json& value) {
    if (value.is_number_integer()) return true;
    if (value.is_number_float()) return false;
    if (!value.is_string()) return value.is_null();
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) return false;
    // Skips one leading minus. The length test after it rejects "-", for which the digit check
    // alone would succeed on an empty range.
    size_t start = text[0] == '-' ? 1 : 0;
    return start < text.size() && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                              [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Why the real server would close the connection over this message, or "" when it would not.
std::string Malformed(const std::string& kind, const json& body) {
    // Throws for a kind outside the table. Handlers are registered from the same table, so the two
    // stay in step.
    const auto& allowed = AllowedFields().at(kind);
    for (const auto& [key, value] : body.items()) {
        // One unknown field condemns the whole message. The body must already be normalised, or a
        // camel case name would be reported as unknown.
        if (!allowed.count(key)) return "unknown field '" + key + "'";
        if (kIntegerFields.count(key) && !IsInteger(value)) return "'" + key + "' is not an integer";
        if (key == "data" && !value.is_null() &&
            (!value.is_string() || !NakamaJson::Base64Decode(value.get<std::string>()))) {
            return "'data' is not base64";
        }
        if (key == "presence" && value.is_object()) {
            // The presence arrives as the client wrote it, so its keys are normalised before they
            // are compared.
            json presence = Normalised(value);
            for (const auto& [field, ignored] : presence.items()) {
                if (!kPresenceFields.count(field)) return "unknown presence field '" + field + "'";
            }
        }
    }
    // A match is named either by id or by token. The test looks at the presence of the keys, so an
    // empty value still counts.
    if (kind == "match_join" && body.contains("match_id") && body.contains("token")) {
        return "both a match id and a token";
    }
    return "";
}

using detail::IsUuid;

// "<uuid>.<node>": relayed matches have an empty node.
bool IsMatchOrPartyId(const std::string& id) {
    // Only the part before the first dot is checked; the node may be empty or any text.
    auto dot = id.find('.');
    return dot != std::string::npos && IsUuid(std::string_view(id).substr(0, dot));
}

// A missing field and an explicit null both mean unset and give the fallback.
int64_t Integer(const json& body, const char* key, int64_t fallback = 0) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    return NakamaJson::Int64FromJson(*it, key);
}

std::string Text(const json& body, const char* key) { return NakamaJson::ReadString(body, key); }

bool Flag(const json& body, const char* key, bool fallback) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    // A value of another type gives the fallback instead of an error.
    return it->is_boolean() ? it->get<bool>() : fallback;
}

std::vector<std::string> Strings(const json& body, const char* key) { return NakamaJson::ReadStringArray(body, key); }

UserPresence PresenceFrom(const json& value) {
    // Anything but an object yields a presence with empty ids instead of an error; callers then
    // look the empty session id up and find no match.
    json object = value.is_object() ? Normalised(value) : json::object();
    UserPresence presence;
    presence.userId = NakamaJson::ReadString(object, "user_id");
    presence.sessionId = NakamaJson::ReadString(object, "session_id");
    presence.username = NakamaJson::ReadString(object, "username");
    return presence;
}

MatchmakerRequest MatchmakerRequestFrom(const json& body) {
    MatchmakerRequest request;
    // An unset count reads as 0. The count multiple is assigned only when sent, so the record's
    // own default remains otherwise.
    request.minCount = static_cast<int32_t>(Integer(body, "min_count"));
    request.maxCount = static_cast<int32_t>(Integer(body, "max_count"));
    request.query = Text(body, "query");
    request.stringProperties = NakamaJson::ReadStringMap(body, "string_properties");
    request.numericProperties = NakamaJson::ReadNumberMap(body, "numeric_properties");
    if (body.contains("count_multiple")) request.countMultiple = static_cast<int32_t>(Integer(body, "count_multiple"));
    return request;
}

// Gives the one-key envelope of the protocol, such as {"pong": {}}.
json Wrap(const char* kind, json message) { return json{{kind, std::move(message)}}; }

// The request's cid is copied beside the message's key, so the client can pair reply and request.
// Without a cid in the request the reply has none either; with no message it is an otherwise empty
// object, the plain acknowledgement.
json ReplyTo(const json& request, json message = json::object()) {
    if (!message.is_object()) message = json::object();
    if (request.contains("cid")) message["cid"] = request["cid"];
    return message;
}

json ErrorReply(const json& request, int code, const std::string& message) {
    RealtimeError error;
    error.code = code;
    error.message = message;
    return ReplyTo(request, Wrap("error", EncodeError(error)));
}

// Compares sessions, not users, so another connection of the same user stays in the list.
std::vector<UserPresence> Without(const std::vector<UserPresence>& presences, const std::string& sessionId) {
    std::vector<UserPresence> out;
    for (const auto& p : presences) {
        if (p.sessionId != sessionId) out.push_back(p);
    }
    return out;
}

bool Contains(const std::vector<UserPresence>& presences, const std::string& sessionId) {
    return std::any_of(presences.begin(), presences.end(), [&](const auto& p) { return p.sessionId == sessionId; });
}

// The result tells whether the session was there, which callers use to stay silent when nothing
// changed.
bool Erase(std::vector<UserPresence>& presences, const std::string& sessionId) {
    auto before = presences.size();
    std::erase_if(presences, [&](const auto& p) { return p.sessionId == sessionId; });
    return presences.size() != before;
}

}  // namespace

// The shared ownership lets the handlers hold weak references to this state. Helpers that take an
// outbox but no lock of their own expect the mutex to be held already.
struct TestServerRealtime::Impl : std::enable_shared_from_this<Impl> {
    struct Session {
        UserPresence presence;
        std::optional<std::string> status;  // set while the user appears online
        std::set<std::string> follows;      // user ids
    };
    // A member is listed either in the channel's presences or in `hidden`, not both; JoinChannel
    // checks the two lists before adding.
    struct ChannelState {
        Channel channel;  // `self` unused; `presences` are the visible members
        int32_t type = 1;
        std::vector<UserPresence> hidden;
        bool persistent = true;
    };
    // The script is consulted only for authoritative matches; relayed ones keep a default one and
    // just pass data between members.
    struct MatchState {
        bool authoritative = false;
        TestAuthoritativeMatch script;
        std::vector<UserPresence> members;
    };
    struct Ticket {
        std::string sessionId;  // the holder (a party's leader)
        std::string partyId;
        MatchmakerRequest request;
        uint64_t sequence = 0;  // the order tickets were placed in
    };
    // `requests` holds sessions waiting for the leader's decision. They are not members and get
    // none of the party's events.
    struct PartyState {
        Party party;  // `self` unused
        std::vector<UserPresence> requests;
    };

    // (session id, text) to send once the lock is released, in order.
    using Outbox = std::vector<std::pair<std::string, std::string>>;

    TestServer& server;
    // Not recursive: a helper called under the lock must not take it again, and callbacks that may
    // re-enter the server have to run without it.
    mutable std::mutex mutex;
    std::optional<std::mt19937> order;  // set: the reply/event order is drawn from it
    std::map<std::string, std::function<TestAuthoritativeMatch()>> matchHandlers;  // by name
    std::map<std::string, Session> sessions;  // by session id, in no order
    // Opened and Closed change this list together with `sessions`. Loops over it look each id up
    // with a throwing call, so the two must hold the same ids.
    std::vector<std::string> sessionOrder;    // oldest first
    std::map<std::string, ChannelState> channels;
    std::map<std::string, MatchState> matches;
    std::map<std::string, std::string> matchNames;  // name -> id
    std::map<std::string, Ticket> tickets;
    uint64_t ticketSequence = 0;
    std::map<std::string, PartyState> parties;

    explicit Impl(TestServer& server) : server(server) {}

    // Must be called with the mutex released, so that delivering to a connection cannot block or
    // re-enter while the state is locked.
    void Flush(const Outbox& outbox) {
        for (const auto& [sessionId, text] : outbox) server.SendToSession(sessionId, text);
    }

    static void Queue(Outbox& outbox, const std::string& sessionId, const json& envelope) {
        // The envelope becomes text at once, so later changes to the state do not alter what is
        // sent.
        outbox.emplace_back(sessionId, envelope.dump());
    }
    static void QueueAll(Outbox& outbox, const std::vector<UserPresence>& to, const json& envelope) {
        // Serialised once and shared by the recipients instead of once for each.
        std::string text = envelope.dump();
        for (const auto& p : to) outbox.emplace_back(p.sessionId, text);
    }

    std::optional<UserPresence> NewestPresence(const std::string& userId) const {
        // Walks from the newest session back, so a user with several connections is represented by
        // the latest one.
        for (auto it = sessionOrder.rbegin(); it != sessionOrder.rend(); ++it) {
            const auto& session = sessions.at(*it);
            if (session.presence.userId == userId) return session.presence;
        }
        return std::nullopt;
    }

    UserPresence PresenceOfSession(const std::string& sessionId) const {
        auto it = sessions.find(sessionId);
        // An unknown session gives an empty presence. Callers that need the real one must ask
        // before the session is erased.
        return it == sessions.end() ? UserPresence{} : it->second.presence;
    }

    // ---------------------------------------------------------------------------------------
    // Wiring.

    void Install() {
        // Works only once a shared pointer owns the object, so this cannot be called from Impl's
        // own constructor. A strong reference in the handlers would keep the state alive for as
        // long as the server holds them.
        std::weak_ptr<Impl> weak = weak_from_this();
        for (const auto& [kind, fields] : AllowedFields()) {
            server.OnSocketEnvelope(kind, [weak, kind = kind](TestSocketConnection& connection, const json& envelope) {
                auto self = weak.lock();
                if (!self) {
                    connection.ReplyError(envelope, 0, "no realtime behaviour installed");
                    return;
                }
                self->Serve(kind, connection, envelope);
            });
        }
        server.OnChannelMessagePosted([weak](const ChannelMessage& message) {
            if (auto self = weak.lock()) self->PushPosted(message);
        });
        server.OnSocketOpened([weak](TestSocketConnection& connection) {
            if (auto self = weak.lock()) self->Opened(connection);
        });
        server.OnSocketClosed([weak](const std::string&, const std::string& sessionId) {
            if (auto self = weak.lock()) self->Closed(sessionId);
        });
    }

    // A message a route posted (a group's membership message) reaches the channel's members.
    void PushPosted(const ChannelMessage& message) {
        // Channels nobody has joined since the start have no entry, and the message is then not
        // pushed to anyone. The caller has already posted it, so it is not stored here.
        Outbox outbox;
        {
            std::lock_guard lock(mutex);
            auto it = channels.find(message.channelId);
            if (it == channels.end()) return;
            json event = EventEnvelope(message);
            QueueAll(outbox, it->second.channel.presences, event);
            QueueAll(outbox, it->second.hidden, event);
        }
        Flush(outbox);
    }

    // Runs one request from start to end: normalise, check the fields, handle, then send. A
    // malformed message closes the connection before any state is changed.
    void Serve(const std::string& kind, TestSocketConnection& connection, const json& envelope) {
        // Reading a constant JSON object by key requires the key to exist, so the caller must pass
        // the kind the envelope really contains.
        const json& message = envelope[kind];
        if (!message.is_object()) {
            connection.Close();
            return;
        }
        json body = Normalised(message);
        if (auto why = Malformed(kind, body); !why.empty()) {
            connection.Close();
            return;
        }
        Outbox outbox;
        json reply;
        try {
            // A null reply means there is none to send here, either because the kind has no answer
            // or because it is already in the outbox.
            reply = Handle(kind, connection, envelope, body, outbox);
        } catch (const NakamaDecodeError&) {
            connection.Close();  // a mistyped field: the real server drops the connection too
            return;
        }
        // The real server races the reply against the events it caused; the reply came first in
        // most runs, and with a seed the order is chosen per request, so a client meets both.
        bool replyFirst = true;
        {
            // Handle has released the mutex by now. It is taken again because the generator is
            // shared and each draw changes it.
            std::lock_guard lock(mutex);
            if (order) replyFirst = ((*order)() & 1u) != 0;
        }
        // With a seed, one random bit decides whether the reply goes before or after the queued
        // events. Replies placed in the outbox keep their position there whatever the bit says.
        if (replyFirst && !reply.is_null()) connection.SendJson(reply);
        Flush(outbox);
        if (!replyFirst && !reply.is_null()) connection.SendJson(reply);
    }

    void Opened(TestSocketConnection& connection) {
        Outbox outbox;
        {
            std::lock_guard lock(mutex);
            Session session;
            session.presence = {connection.UserId(), connection.SessionId(), connection.Username(), false, {}};
            // The session must be registered before its status is set, since SetStatus looks it up
            // and also tells the session about itself.
            sessions[connection.SessionId()] = session;
            sessionOrder.push_back(connection.SessionId());
            // An empty status text still means online; only an unset one means offline. Without
            // this query value the session starts offline.
            if (connection.Query("status") == "true") SetStatus(connection.SessionId(), std::string(), outbox);
        }
        Flush(outbox);
    }

    // Leaves everything the session was part of and erases the session itself last, because the
    // leave events read its presence from the map.
    void Closed(const std::string& sessionId) {
        Outbox outbox;
        {
            std::lock_guard lock(mutex);
            // Makes a second close, or one for a session never opened here, do nothing.
            if (!sessions.count(sessionId)) return;
            SetStatus(sessionId, std::nullopt, outbox);
            for (auto& [id, state] : channels) LeaveChannel(state, sessionId, outbox);
            for (auto& [id, state] : matches) LeaveMatch(id, state, sessionId, outbox);
            for (auto it = parties.begin(); it != parties.end();) {
                // A waiting join request is withdrawn without an event, so the leader cannot
                // accept a session that is gone.
                Erase(it->second.requests, sessionId);
                LeaveParty(it->second, sessionId, outbox);
                // Erasing gives the next iterator, which keeps the loop valid while parties
                // without members are removed.
                it = it->second.party.presences.empty() ? parties.erase(it) : std::next(it);
            }
            // Also drops the party tickets this session placed, as they carry its session id.
            std::erase_if(tickets, [&](const auto& t) { return t.second.sessionId == sessionId; });
            sessions.erase(sessionId);
            std::erase(sessionOrder, sessionId);
        }
        // The closed connection is gone; what is queued for it is simply not delivered.
        Flush(outbox);
    }

    // A json reply for the caller (null: none); events for others (and for the caller, before
    // the reply) go to `outbox`.
    json Handle(const std::string& kind, TestSocketConnection& connection, const json& envelope, const json& body,
                Outbox& outbox) {
        if (kind == "ping") return ReplyTo(envelope, Wrap("pong", json::object()));
        if (kind == "rpc") return ServeRpc(connection, envelope, body);
        // Remote procedures and matches branch off before the lock below: the first run without
        // it, the second manage their own so they can release it around a script.
        if (kind.rfind("match_", 0) == 0) return ServeMatch(kind, connection, envelope, body, outbox);
        std::lock_guard lock(mutex);
        const std::string& me = connection.SessionId();
        if (kind.rfind("status_", 0) == 0) return ServeStatus(kind, me, envelope, body, outbox);
        if (kind.rfind("channel_", 0) == 0) return ServeChat(kind, me, envelope, body, outbox);
        if (kind.rfind("matchmaker_", 0) == 0) return ServeMatchmaker(kind, me, envelope, body);
        // Takes whatever no earlier prefix claimed. A new kind with another prefix would end up
        // being treated as a party request.
        return ServeParty(kind, me, envelope, body, outbox);
    }

    // ---------------------------------------------------------------------------------------
    // Remote procedures: the same handlers as over HTTP. No lock is held: a handler may push.

    json ServeRpc(TestSocketConnection& connection, const json& envelope, const json& body) {
        TestRpcCall call;
        call.id = Text(body, "id");
        std::string echoedId = call.id;
        // The lookup uses the lower-case id, while the reply repeats the spelling the client sent.
        std::transform(call.id.begin(), call.id.end(), call.id.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        call.payload = Text(body, "payload");
        call.userId = connection.UserId();
        call.transport = "ws";
        TestRpcReply result = server.CallRpc(call);
        if (!result.ok) {
            // An unknown procedure, gRPC's NOT_FOUND, gets its own code and a fixed text. Other
            // failures share code 7 and keep the handler's message.
            if (result.grpcCode == 5) return ErrorReply(envelope, 6, "RPC function not found");
            return ErrorReply(envelope, 7, result.message);
        }
        json rpc = json::object();
        rpc["id"] = echoedId;
        // An empty result leaves the field out instead of sending an empty string.
        if (!result.payload.empty()) rpc["payload"] = result.payload;
        return ReplyTo(envelope, Wrap("rpc", std::move(rpc)));
    }

    // ---------------------------------------------------------------------------------------
    // Status. Every session follows its own user as well as those it asked for.

    std::vector<std::string> SessionsFollowing(const std::string& userId) const {
        std::vector<std::string> out;
        for (const auto& id : sessionOrder) {
            const auto& session = sessions.at(id);
            // The user's own sessions are included without an entry in `follows`, so a second
            // device hears of the change too.
            if (session.presence.userId == userId || session.follows.count(userId)) out.push_back(id);
        }
        return out;
    }

    // Sends one event for the change. Going online has a join only, going offline a leave only,
    // and a change from "a" to "b" has both: a leave with "a" and a join with "b".
    void SetStatus(const std::string& sessionId, std::optional<std::string> status, Outbox& outbox) {
        auto& session = sessions.at(sessionId);
        StatusPresenceEvent event;
        if (session.status) {
            UserPresence old = session.presence;
            old.status = session.status;
            event.leaves.push_back(old);
        }
        if (status) {
            UserPresence now = session.presence;
            now.status = status;
            event.joins.push_back(now);
        }
        // The old status has been copied into the event by now; moving this up would put the new
        // text into the leave.
        session.status = std::move(status);
        // Offline to offline is no news, as when a session that never appeared online closes.
        if (event.joins.empty() && event.leaves.empty()) return;
        json envelope = EventEnvelope(event);
        for (const auto& id : SessionsFollowing(session.presence.userId)) Queue(outbox, id, envelope);
    }

    json ServeStatus(const std::string& kind, const std::string& me, const json& envelope, const json& body,
                Outbox& outbox) {
        if (kind == "status_update") {
            std::optional<std::string> status;
            // A missing or null status takes the user offline; an empty string keeps them online
            // with no text.
            if (body.contains("status") && !body["status"].is_null()) status = Text(body, "status");
            SetStatus(me, std::move(status), outbox);
            return ReplyTo(envelope);
        }
        auto ids = Strings(body, "user_ids");
        // The ids are all checked before anything is followed or unfollowed, so one bad id leaves
        // the list unchanged.
        for (const auto& id : ids) {
            if (!IsUuid(id)) return ErrorReply(envelope, 3, "Invalid user identifier");
        }
        auto& session = sessions.at(me);
        if (kind == "status_unfollow") {
            for (const auto& id : ids) session.follows.erase(id);
            return ReplyTo(envelope);
        }
        for (const auto& username : Strings(body, "usernames")) {
            // Names are resolved to ids after the check above. An unknown name is passed over
            // without an error.
            if (auto account = server.World().AccountByUsername(username)) ids.push_back(account->userId);
        }
        ::Status online;
        for (const auto& id : ids) {
            session.follows.insert(id);
            // Each online session of the user is listed separately. Users who are offline are
            // still followed but are missing from the reply.
            for (const auto& sessionId : sessionOrder) {
                const auto& other = sessions.at(sessionId);
                if (other.presence.userId != id || !other.status) continue;
                UserPresence presence = other.presence;
                presence.status = other.status;
                online.presences.push_back(presence);
            }
        }
        return ReplyTo(envelope, Wrap("status", EncodeStatus(online)));
    }

    // ---------------------------------------------------------------------------------------
    // Chat channels.

    static ChannelPresenceEvent PresenceEventOf(const ChannelState& state) {
        // Carries only what names the channel; the caller adds the joins or leaves.
        ChannelPresenceEvent event;
        event.channelId = state.channel.id;
        event.roomName = state.channel.roomName;
        event.groupId = state.channel.groupId;
        event.userIdOne = state.channel.userIdOne;
        event.userIdTwo = state.channel.userIdTwo;
        return event;
    }

    void LeaveChannel(ChannelState& state, const std::string& sessionId, Outbox& outbox) {
        // Read before the lists change. A hidden member leaves without an event, and hidden
        // members who stay are not told of others leaving either.
        UserPresence leaving = PresenceOfSession(sessionId);
        bool visible = Erase(state.channel.presences, sessionId);
        Erase(state.hidden, sessionId);
        // The channel's entry stays even when it has no members left, so the persistence chosen by
        // its first joiner still holds for later ones.
        if (!visible) return;
        auto event = PresenceEventOf(state);
        event.leaves.push_back(leaving);
        QueueAll(outbox, state.channel.presences, EventEnvelope(event));
    }

    // The message and its acknowledgement name the channel through the same five fields, so one
    // template fills both record types.
    template <typename Record>
    static void CopyChannelNames(const ChannelState& state, Record& record) {
        record.channelId = state.channel.id;
        record.roomName = state.channel.roomName;
        record.groupId = state.channel.groupId;
        record.userIdOne = state.channel.userIdOne;
        record.userIdTwo = state.channel.userIdTwo;
    }

    json ServeChat(const std::string& kind, const std::string& me, const json& envelope, const json& body,
              Outbox& outbox) {
        UserPresence self = PresenceOfSession(me);
        if (kind == "channel_join") return JoinChannel(self, envelope, body, outbox);

        std::string channelId = Text(body, "channel_id");
        auto it = channels.find(channelId);
        // Hidden members may send as well, so both lists are searched.
        bool member = it != channels.end() &&
                      (Contains(it->second.channel.presences, me) || Contains(it->second.hidden, me));
        if (kind == "channel_leave") {
            // Leaving a channel one is not in, or one that does not exist, is acknowledged like a
            // real leave.
            if (it != channels.end()) LeaveChannel(it->second, me, outbox);
            return ReplyTo(envelope);
        }
        // An unknown id with a dot in it looks like a channel id, so it falls through to the
        // membership error instead.
        if (it == channels.end() && channelId.find('.') == std::string::npos) {
            return ErrorReply(envelope, 3, "Invalid channel identifier");
        }
        // Also guards the dereference below: an iterator at the end always has `member` false.
        if (!member) return ErrorReply(envelope, 3, "Must join channel before sending messages");
        ChannelState& state = it->second;
        std::string content = Text(body, "content");
        // A removal carries no content, so only sending and updating demand a JSON object.
        if (kind != "channel_message_remove") {
            auto parsed = NakamaJson::Parse(content);
            if (!parsed || !parsed->is_object()) {
                return ErrorReply(envelope, 3, "Message content must be a valid JSON object");
            }
        }

        ChannelMessage message;
        CopyChannelNames(state, message);
        message.senderId = self.userId;
        message.username = self.username;
        message.persistent = state.persistent;
        auto now = TestServerWorld::Now();
        if (kind == "channel_message_send") {
            message.messageId = detail::NewUuid();
            message.code = static_cast<int32_t>(ChannelMessageCode::Chat);
            message.content = content;
            message.createTime = message.updateTime = now;
            // A message to a channel that is not persistent is delivered but not kept. As updates
            // and removals search the stored history, it cannot be changed later.
            if (state.persistent) server.World().AddChannelMessage(message);
        } else {
            std::string messageId = Text(body, "message_id");
            bool removing = kind == "channel_message_remove";
            bool found = server.World().With([&](TestServerWorld::Data& data) {
                auto& history = data.channelMessages;
                auto old = std::find_if(history.begin(), history.end(), [&](const ChannelMessage& m) {
                    // The sender is part of the match, so another user's message is reported as
                    // not found, just like an unknown id.
                    return m.messageId == messageId && m.channelId == channelId && m.senderId == self.userId;
                });
                if (old == history.end()) return false;
                message.messageId = messageId;
                // The original creation time is kept, so clients can still place the changed
                // message correctly.
                message.createTime = old->createTime;
                message.updateTime = now;
                if (removing) {
                    message.code = static_cast<int32_t>(ChannelMessageCode::ChatRemove);
                    message.content = "{}";
                    // Erased only after its creation time has been copied out. Members still
                    // receive the removal, as a message with empty JSON content and its own code.
                    history.erase(old);
                } else {
                    message.code = static_cast<int32_t>(ChannelMessageCode::ChatUpdate);
                    message.content = content;
                    old->content = content;
                    old->updateTime = now;
                }
                return true;
            });
            if (!found) {
                return ErrorReply(envelope, 3,
                                  removing ? "Could not find message to remove in channel history"
                                           : "Could not find message to update in channel history");
            }
        }
        // Every member gets the message, the sender included.
        json event = EventEnvelope(message);
        QueueAll(outbox, state.channel.presences, event);
        QueueAll(outbox, state.hidden, event);
        // The acknowledgement repeats the id and times that went to the members, so the sender can
        // match it with the copy it also receives.
        ChannelMessageAck ack;
        CopyChannelNames(state, ack);
        ack.messageId = message.messageId;
        ack.code = message.code;
        ack.username = message.username;
        ack.createTime = message.createTime;
        ack.updateTime = message.updateTime;
        ack.persistent = message.persistent;
        return ReplyTo(envelope, Wrap("channel_message_ack", EncodeChannelMessageAck(ack)));
    }

    json JoinChannel(const UserPresence& self, const json& envelope, const json& body, Outbox& outbox) {
        int64_t type = Integer(body, "type");
        // An omitted type reads as 0 and is treated as 1.
        if (type == 0) type = 1;
        std::string target = Text(body, "target");
        ChannelState fresh;
        fresh.type = static_cast<int32_t>(type);
        if (type == static_cast<int64_t>(ChannelType::Room)) {
            // The limit counts bytes, so a name in a script with multi-byte characters reaches it
            // sooner.
            if (target.empty() || target.size() > 64) return ErrorReply(envelope, 3, "Invalid room name");
            // The id is built from the name alone, so everyone joining "lobby" arrives at
            // "2...lobby".
            fresh.channel.id = "2..." + target;
            fresh.channel.roomName = target;
        } else if (type == static_cast<int64_t>(ChannelType::DirectMessage)) {
            if (!IsUuid(target) || target == self.userId) return ErrorReply(envelope, 3, "Invalid user identifier");
            // Sorting the two ids gives both users the same channel, whichever of them joins
            // first.
            auto [one, two] = std::minmax(self.userId, target);
            fresh.channel.id = "4." + one + "." + two + ".";
            fresh.channel.userIdOne = one;
            fresh.channel.userIdTwo = two;
        } else if (type == static_cast<int64_t>(ChannelType::Group)) {
            auto group = server.World().Group(target);
            bool member = group && std::any_of(group->members.begin(), group->members.end(), [&](const auto& m) {
                              // Being listed is not enough: an entry whose second value is above 2
                              // counts as no membership.
                              return m.first == self.userId && m.second <= 2;
                          });
            if (!member) return ErrorReply(envelope, 3, "Could not join group channel: not a member");
            fresh.channel.id = "3." + target + "..";
            fresh.channel.groupId = target;
        } else {
            return ErrorReply(envelope, 3, "Invalid channel type");
        }
        // An existing channel is left as it is and the fresh one is discarded. Only the join that
        // creates the channel decides its persistence; a later joiner's flag has no effect.
        auto [it, created] = channels.emplace(fresh.channel.id, fresh);
        ChannelState& state = it->second;
        if (created) state.persistent = Flag(body, "persistence", true);
        bool hidden = Flag(body, "hidden", false);
        UserPresence joining = self;
        joining.persistence = state.persistent;
        // Joining twice neither adds the session again nor announces it again, but it still gets
        // the normal reply.
        if (!Contains(state.channel.presences, self.sessionId) && !Contains(state.hidden, self.sessionId)) {
            (hidden ? state.hidden : state.channel.presences).push_back(joining);
            if (!hidden) {
                // The joiner's own presence event comes before the join reply, as on the real server.
                auto event = PresenceEventOf(state);
                event.joins.push_back(joining);
                // The joiner is already in the list, so it receives its own event. A hidden joiner
                // is added silently.
                QueueAll(outbox, state.channel.presences, EventEnvelope(event));
            }
        }
        if (type == static_cast<int64_t>(ChannelType::DirectMessage) && !UserIn(state, target)) {
            NotifyDirectChat(self, target, outbox);
        }
        Channel reply = state.channel;
        // The reply lists the other visible members; the caller appears only as `self`, and hidden
        // members are not revealed.
        reply.presences = Without(state.channel.presences, self.sessionId);
        reply.self = joining;
        return ReplyTo(envelope, Wrap("channel", EncodeChannel(reply)));
    }

    // Looks for the user, not the session, so any connection of theirs in the channel, hidden or
    // not, prevents the request to chat.
    bool UserIn(const ChannelState& state, const std::string& userId) const {
        auto of = [&](const UserPresence& p) { return p.userId == userId; };
        return std::any_of(state.channel.presences.begin(), state.channel.presences.end(), of) ||
               std::any_of(state.hidden.begin(), state.hidden.end(), of);
    }

    // Joining a direct chat asks the other user to chat, a persistent notification, unless they
    // are in the channel already (two users who answer each request by joining would otherwise
    // ask each other without end).
    void NotifyDirectChat(const UserPresence& self, const std::string& other, Outbox& outbox) {
        TestNotification stored;
        stored.userId = other;
        stored.subject = self.username + " wants to chat";
        stored.content = json{{"username", self.username}}.dump();
        stored.code = -1;
        stored.senderId = self.userId;
        stored.persistent = true;
        stored.createTime = TestServerWorld::Now();
        // The stored copy supplies the id, so the pushed notification and the one read later are
        // recognisably the same.
        stored.id = server.World().AddNotification(stored);
        Notification sent{stored.id, stored.subject, stored.content, stored.code, stored.senderId, stored.createTime,
                          true};
        // Only the newest connection gets the push. A user without a connection finds the stored
        // notification later.
        if (auto presence = NewestPresence(other)) {
            Queue(outbox, presence->sessionId, EventEnvelope(std::vector<Notification>{sent}));
        }
    }

    // ---------------------------------------------------------------------------------------
    // Matches. The lock is released around the match script's callbacks.

    void LeaveMatch(const std::string& matchId, MatchState& state, const std::string& sessionId, Outbox& outbox) {
        UserPresence leaving = PresenceOfSession(sessionId);
        // Leaving without being a member has no effect: no event goes out and the script is not
        // told.
        if (!Erase(state.members, sessionId)) return;
        MatchPresenceEvent event{matchId, {}, {leaving}};
        QueueAll(outbox, state.members, EventEnvelope(event));
        // The handler hears of it once the lock is released and the leave is sent.
        if (state.authoritative && state.script.onLeave) {
            // The callback and the presence are copied into the posted task, so it does not depend
            // on the match still being there when it runs.
            server.Post([onLeave = state.script.onLeave, leaving] { onLeave(leaving); });
        }
    }

    json ServeMatch(const std::string& kind, TestSocketConnection& connection, const json& envelope, const json& body,
               Outbox& outbox) {
        const std::string& me = connection.SessionId();
        // Unlike the other groups, this one needs a lock that can be released and taken again, for
        // the script's callbacks.
        std::unique_lock lock(mutex);
        UserPresence self = PresenceOfSession(me);
        if (kind == "match_create") {
            std::string name = Text(body, "name");
            std::string id;
            // A name that was used before leads back to the same match, so two players who both
            // create "duel" end up together.
            if (!name.empty() && matchNames.count(name)) {
                id = matchNames[name];
            } else {
                id = detail::NewUuid() + ".";
                if (!name.empty()) matchNames[name] = id;
            }
            return JoinMatchLocked(id, self, {}, envelope, outbox, lock, /*created=*/true);
        }
        if (kind == "match_join") {
            std::string id = Text(body, "match_id");
            if (body.contains("token")) {
                auto claims = detail::VerifyJwt(Text(body, "token"), server.GetOptions().signingKey);
                auto now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
                // The token must carry a valid signature, a match id and an expiry that has not
                // passed. A missing expiry reads as 0 and is therefore refused; one equal to the
                // current second is still accepted.
                if (!claims || !claims->contains("mid") || claims->value("exp", int64_t{0}) < now) {
                    return ErrorReply(envelope, 3, "Invalid match token");
                }
                id = claims->value("mid", "");
                // The first player to use a matchmaker token brings its relayed match to life.
                matches.try_emplace(id);
            } else if (!IsMatchOrPartyId(id)) {
                return ErrorReply(envelope, 3, "Invalid match ID");
            } else if (!matches.count(id)) {
                return ErrorReply(envelope, 4, "Match not found");
            }
            return JoinMatchLocked(id, self, NakamaJson::ReadStringMap(body, "metadata"), envelope, outbox, lock);
        }
        std::string id = Text(body, "match_id");
        auto it = matches.find(id);
        if (kind == "match_leave") {
            // Leaving an unknown match is acknowledged as well.
            if (it != matches.end()) LeaveMatch(id, it->second, me, outbox);
            return ReplyTo(envelope);
        }
        // match_data_send: never a reply; an error goes without a cid.
        if (!IsMatchOrPartyId(id)) {
            Queue(outbox, me, EventEnvelope(RealtimeError{3, "Invalid match ID", {}}));
            return nullptr;
        }
        // Data for a match that is unknown or not joined is dropped without telling the sender.
        if (it == matches.end() || !Contains(it->second.members, me)) return nullptr;
        MatchData data;
        data.matchId = id;
        data.presence = self;
        data.opCode = Integer(body, "op_code");
        data.data = NakamaJson::ReadBytes(body, "data");
        data.reliable = Flag(body, "reliable", false);
        if (it->second.authoritative) {
            // The callback is copied while the lock is held; once it is released, the iterator
            // must not be used again.
            auto onData = it->second.script.onData;
            lock.unlock();
            if (onData) onData(data);
            return nullptr;
        }
        // Relayed: to every other member (or those named), never back to the sender.
        std::vector<UserPresence> to = Without(it->second.members, me);
        // A list that is present and not empty narrows the recipients. An empty one means
        // everybody, but a list naming only strangers means nobody.
        if (body.contains("presences") && body["presences"].is_array() && !body["presences"].empty()) {
            std::vector<UserPresence> named;
            for (const auto& p : body["presences"]) {
                auto presence = PresenceFrom(p);
                // Filtering against `to` also drops the sender and anyone outside the match, even
                // if named.
                if (Contains(to, presence.sessionId)) named.push_back(presence);
            }
            to = named;
        }
        QueueAll(outbox, to, EventEnvelope(data));
        return nullptr;
    }

    // `created`: the join of a match_create, whose reply counts the creator (size 1).
    json JoinMatchLocked(const std::string& id, const UserPresence& self, const StringProperties& metadata,
                         const json& envelope, Outbox& outbox, std::unique_lock<std::mutex>& lock,
                         bool created = false) {
        // Creates the entry when there is none, which is how a match_create brings its relayed
        // match into being.
        MatchState& state = matches[id];
        if (state.authoritative && state.script.onJoin) {
            auto onJoin = state.script.onJoin;
            // The script may call back into this class, so the lock is released around it.
            // References taken earlier are not trusted afterwards; the match is looked up again
            // below.
            lock.unlock();
            std::string refusal = onJoin(self, metadata);
            lock.lock();
            // Any text returned by the script refuses the join, and the session is not added.
            if (!refusal.empty()) return ErrorReply(envelope, 5, refusal);
        }
        MatchState& joined = matches[id];  // the callback may have changed the map
        ::Match reply;
        reply.matchId = id;
        reply.authoritative = joined.authoritative;
        if (joined.authoritative) reply.label = joined.script.label;
        reply.presences = Without(joined.members, self.sessionId);
        reply.self = self;
        if (!Contains(joined.members, self.sessionId)) {
            // With two members present, the third joiner is told size 2. A match_create overwrites
            // this with the size after joining, which is 1 for a new match.
            reply.size = static_cast<int32_t>(joined.members.size());  // before the joiner
            joined.members.push_back(self);
            if (created) reply.size = static_cast<int32_t>(joined.members.size());
            // A match handler's greeting can reach the joiner before the join reply.
            for (auto data : joined.script.sendOnJoin) {
                // The loop works on copies, so the script's greeting stays reusable. The presence
                // is cleared, as the data comes from the server and not from a player.
                data.matchId = id;
                data.presence.reset();
                Queue(outbox, self.sessionId, EventEnvelope(data));
            }
            MatchPresenceEvent event{id, {self}, {}};
            json presence = EventEnvelope(event);
            // Others hear of the join now; the joiner hears of it after its reply.
            QueueAll(outbox, Without(joined.members, self.sessionId), presence);
            json replyEnvelope = ReplyTo(envelope, Wrap("match", EncodeMatch(reply)));
            // The reply goes into the outbox between the greeting and the joiner's own presence
            // event. Returning it instead would let the seeded order move it.
            Queue(outbox, self.sessionId, replyEnvelope);
            Queue(outbox, self.sessionId, presence);
            return nullptr;
        }
        // The session was a member already: the size includes it, nobody is notified, and the
        // reply takes the ordinary way.
        reply.size = static_cast<int32_t>(joined.members.size());
        return ReplyTo(envelope, Wrap("match", EncodeMatch(reply)));
    }

    // ---------------------------------------------------------------------------------------
    // Matchmaker.

    json ServeMatchmaker(const std::string& kind, const std::string& me, const json& envelope, const json& body) {
        if (kind == "matchmaker_remove") {
            auto it = tickets.find(Text(body, "ticket"));
            // A ticket held by another session is reported as not found, the same as one that does
            // not exist.
            if (it == tickets.end() || it->second.sessionId != me) {
                return ErrorReply(envelope, 3, "Matchmaker ticket not found");
            }
            tickets.erase(it);
            return ReplyTo(envelope);
        }
        auto request = MatchmakerRequestFrom(body);
        if (request.maxCount < request.minCount) {
            return ErrorReply(envelope, 3, "Invalid maximum count, must be >= minimum count");
        }
        std::string ticket = detail::NewUuid();
        // The sequence number records the order of arrival, which the map, sorted by random ids,
        // would lose. Nothing is matched here; tickets wait until the test asks for it.
        tickets[ticket] = Ticket{me, {}, request, ++ticketSequence};
        return ReplyTo(envelope, Wrap("matchmaker_ticket", json{{"ticket", ticket}}));
    }

    // ---------------------------------------------------------------------------------------
    // Parties.

    void LeaveParty(PartyState& state, const std::string& sessionId, Outbox& outbox) {
        // Does not erase a party that becomes empty; the callers do, since they hold the iterator.
        Party& party = state.party;
        UserPresence leaving = PresenceOfSession(sessionId);
        if (!Erase(party.presences, sessionId)) return;
        PartyPresenceEvent event{party.partyId, {}, {leaving}};
        QueueAll(outbox, party.presences, EventEnvelope(event));
        // Leadership passes to the member who has been in the party longest. The leave event is
        // queued first, so members see the departure before the new leader.
        if (party.leader.sessionId == sessionId && !party.presences.empty()) {
            party.leader = party.presences.front();
            QueueAll(outbox, party.presences, EventEnvelope(PartyLeader{party.partyId, party.leader}));
        }
    }

    // The checks narrow step by step: creating needs no party, joining needs an existing one,
    // leaving and sending data need membership, and the remaining kinds need leadership. Where a
    // new kind is placed decides who may use it.
    json ServeParty(const std::string& kind, const std::string& me, const json& envelope, const json& body,
                      Outbox& outbox) {
        UserPresence self = PresenceOfSession(me);
        if (kind == "party_create") {
            PartyState state;
            Party& party = state.party;
            party.partyId = detail::NewUuid() + ".nk1";
            party.open = Flag(body, "open", false);
            party.hidden = Flag(body, "hidden", false);
            party.maxSize = static_cast<int32_t>(Integer(body, "max_size"));
            party.label = Text(body, "label");
            party.leader = self;
            party.presences = {self};
            // `self` depends on the reader, so it is set on a copy and the stored party stays
            // neutral.
            Party reply = party;
            reply.self = self;
            parties[party.partyId] = state;
            // The creator hears of its own join right after the reply.
            Queue(outbox, me, ReplyTo(envelope, Wrap("party", EncodeParty(reply))));
            // Reply and event both go through the outbox, which keeps them in this order even with
            // a seed.
            Queue(outbox, me, EventEnvelope(PartyPresenceEvent{party.partyId, {self}, {}}));
            return nullptr;
        }
        std::string partyId = Text(body, "party_id");
        if (!IsMatchOrPartyId(partyId)) return ErrorReply(envelope, 3, "Invalid party ID");
        auto it = parties.find(partyId);
        if (it == parties.end()) {
            return ErrorReply(envelope, 3, kind == "party_join" ? "Error joining party: party not found"
                                                                 : "Party not found");
        }
        PartyState& state = it->second;
        Party& party = state.party;
        bool leader = party.leader.sessionId == me;
        bool member = Contains(party.presences, me);

        if (kind == "party_join") {
            if (member) return ReplyTo(envelope);
            // A limit of 0 means none. With a limit of 4 the fourth player is let in and the fifth
            // refused; the check applies to closed parties as well.
            if (party.maxSize > 0 && static_cast<int32_t>(party.presences.size()) >= party.maxSize) {
                return ErrorReply(envelope, 3, "Error joining party: party full");
            }
            if (party.open) {
                Admit(state, self, outbox);
            } else if (!Contains(state.requests, me)) {
                state.requests.push_back(self);
                // A closed party only records the request and tells the leader. The reply is the
                // same acknowledgement as for a real join, and asking again does not notify the
                // leader twice.
                Queue(outbox, party.leader.sessionId, EventEnvelope(PartyJoinRequest{partyId, {self}}));
            }
            return ReplyTo(envelope);
        }
        if (!member) return ErrorReply(envelope, 3, "Not a member of the party");
        if (kind == "party_leave") {
            LeaveParty(state, me, outbox);
            // `party` refers into this entry, so it must not be used after the erase.
            if (party.presences.empty()) parties.erase(it);
            return ReplyTo(envelope);
        }
        if (kind == "party_data_send") {
            PartyData data{partyId, self, Integer(body, "op_code"), NakamaJson::ReadBytes(body, "data")};
            // The sender gets only the acknowledgement, not its own data back.
            QueueAll(outbox, Without(party.presences, me), EventEnvelope(data));
            return ReplyTo(envelope);
        }
        if (!leader) return ErrorReply(envelope, 3, "Only the party leader may do that");
        if (kind == "party_close") {
            // The leader hears of the close before the reply; so does every member.
            QueueAll(outbox, party.presences, EventEnvelope(PartyClose{partyId}));
            // Tickets of a closed party would otherwise stay open without holders. Waiting join
            // requests disappear with the party, and those who asked are not told.
            std::erase_if(tickets, [&](const auto& t) { return t.second.partyId == partyId; });
            parties.erase(it);
            return ReplyTo(envelope);
        }
        if (kind == "party_join_request_list") {
            PartyJoinRequest requests{partyId, state.requests};
            return ReplyTo(envelope, Wrap("party_join_request", EncodePartyJoinRequest(requests)));
        }
        if (kind == "party_matchmaker_add") {
            auto request = MatchmakerRequestFrom(body);
            if (request.maxCount < request.minCount) {
                return ErrorReply(envelope, 3, "Invalid maximum count, must be >= minimum count");
            }
            PartyMatchmakerTicket ticket{partyId, detail::NewUuid()};
            // The ticket is kept under the leader's session, so it ends when the leader
            // disconnects. The other members learn of it through an event, the leader through the
            // reply.
            tickets[ticket.ticket] = Ticket{me, partyId, request, ++ticketSequence};
            QueueAll(outbox, Without(party.presences, me), EventEnvelope(ticket));
            return ReplyTo(envelope, Wrap("party_matchmaker_ticket", EncodePartyMatchmakerTicket(ticket)));
        }
        if (kind == "party_matchmaker_remove") {
            auto ticket = tickets.find(Text(body, "ticket"));
            // A leader can remove only tickets of their own party; a ticket placed by a single
            // player does not match either.
            if (ticket == tickets.end() || ticket->second.partyId != partyId) {
                return ErrorReply(envelope, 3, "Matchmaker ticket not found");
            }
            tickets.erase(ticket);
            return ReplyTo(envelope);
        }

        // The remaining kinds all name a target. Without a presence in the body, the empty session
        // id below matches nobody in practice and gives the error reply.
        UserPresence target = PresenceFrom(body.value("presence", json::object()));
        if (kind == "party_promote") {
            auto found = std::find_if(party.presences.begin(), party.presences.end(),
                                      [&](const auto& p) { return p.sessionId == target.sessionId; });
            if (found == party.presences.end()) return ErrorReply(envelope, 3, "Not a member of the party");
            // The stored presence is used, not the client's version, of which only the session id
            // counts. The old leader stays a member.
            party.leader = *found;
            QueueAll(outbox, party.presences, EventEnvelope(PartyLeader{partyId, party.leader}));
            return ReplyTo(envelope);
        }
        if (kind == "party_accept") {
            if (!Erase(state.requests, target.sessionId)) return ErrorReply(envelope, 3, "No such join request");
            // The presence comes from the session table, so a client cannot supply a different
            // name for the player it accepts.
            Admit(state, PresenceOfSession(target.sessionId), outbox);
            return ReplyTo(envelope);
        }
        // party_remove: a member is kicked, a request refused.
        if (Erase(state.requests, target.sessionId)) return ReplyTo(envelope);
        // Leaders cannot remove themselves this way; for that they use party_leave.
        if (target.sessionId == me || !Contains(party.presences, target.sessionId)) {
            return ErrorReply(envelope, 3, "Not a member of the party");
        }
        // The removed member is told that the party closed. LeaveParty then informs only those who
        // remain, since it erases the target before sending.
        Queue(outbox, target.sessionId, EventEnvelope(PartyClose{partyId}));
        LeaveParty(state, target.sessionId, outbox);
        return ReplyTo(envelope);
    }

    void Admit(PartyState& state, const UserPresence& joiner, Outbox& outbox) {
        Party& party = state.party;
        // Added before the copy is made, so the joiner finds itself in the party it receives. It
        // gets the party first and then the same join event as the others.
        party.presences.push_back(joiner);
        Party view = party;
        view.self = joiner;
        Queue(outbox, joiner.sessionId, EventEnvelope(view));
        QueueAll(outbox, party.presences, EventEnvelope(PartyPresenceEvent{party.partyId, {joiner}, {}}));
    }

    std::vector<UserPresence> TicketHolders(const Ticket& ticket) const {
        // A ticket without a party stands for one session. For a party the current members count,
        // so those who joined after the ticket was placed are matched too.
        if (ticket.partyId.empty()) return {PresenceOfSession(ticket.sessionId)};
        auto it = parties.find(ticket.partyId);
        return it == parties.end() ? std::vector<UserPresence>{} : it->second.party.presences;
    }
};

TestServerRealtime::TestServerRealtime(TestServer& server) : impl(std::make_shared<Impl>(server)) {
    // Called after make_shared has finished, because the weak references taken in Install need an
    // owner.
    impl->Install();
}

// The server keeps the handlers; they hold the behaviour only weakly, so once this is gone they
// answer with an error instead of touching freed state.
TestServerRealtime::~TestServerRealtime() = default;

bool TestServerRealtime::PushEnvelope(const std::string& userId, const nlohmann::json& envelope) {
    // Goes past the mutex and the outbox, so it has no fixed order relative to events being sent
    // by a running request.
    return impl->server.SendToConnection(userId, envelope.dump());
}

std::optional<UserPresence> TestServerRealtime::PresenceOf(const std::string& userId) const {
    std::lock_guard lock(impl->mutex);
    return impl->NewestPresence(userId);
}

void TestServerRealtime::SetReplyOrderSeed(std::optional<uint32_t> seed) {
    std::lock_guard lock(impl->mutex);
    if (seed) {
        // Restarts the generator, so the same seed gives the same sequence of choices for the same
        // sequence of requests. Without a seed, replies go first again.
        impl->order.emplace(*seed);
    } else {
        impl->order.reset();
    }
}

void TestServerRealtime::RegisterMatchHandler(const std::string& name, std::function<TestAuthoritativeMatch()> factory) {
    std::lock_guard lock(impl->mutex);
    // Registering a name again replaces its factory; matches made from the old one are not
    // affected.
    impl->matchHandlers[name] = std::move(factory);
}

std::optional<std::string> TestServerRealtime::CreateRegisteredMatch(const std::string& name) {
    std::function<TestAuthoritativeMatch()> factory;
    {
        std::lock_guard lock(impl->mutex);
        auto it = impl->matchHandlers.find(name);
        if (it == impl->matchHandlers.end()) return std::nullopt;
        // Copied under the lock, so the factory can be called after the release even if the name
        // is registered again meanwhile.
        factory = it->second;
    }
    return CreateAuthoritativeMatch(factory());  // the factory may call back into the server
}

std::string TestServerRealtime::CreateAuthoritativeMatch(TestAuthoritativeMatch match) {
    std::lock_guard lock(impl->mutex);
    // The match starts without members, and joins go through its script. The id carries a node
    // name, whereas those of relayed matches end in the dot.
    std::string id = detail::NewUuid() + ".nk1";
    auto& state = impl->matches[id];
    state.authoritative = true;
    state.script = std::move(match);
    return id;
}

bool TestServerRealtime::BroadcastMatchData(const std::string& matchId, int64_t opCode, std::string data,
                                            bool reliable) {
    Impl::Outbox outbox;
    {
        std::lock_guard lock(impl->mutex);
        auto it = impl->matches.find(matchId);
        if (it == impl->matches.end()) return false;
        // No presence is set, which marks the data as coming from the server. The result is true
        // even when the match has no members; false means only that the id is unknown.
        MatchData message{matchId, std::nullopt, opCode, std::move(data), reliable};
        Impl::QueueAll(outbox, it->second.members, EventEnvelope(message));
    }
    impl->Flush(outbox);
    return true;
}

std::vector<UserPresence> TestServerRealtime::MatchMembers(const std::string& matchId) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->matches.find(matchId);
    return it == impl->matches.end() ? std::vector<UserPresence>{} : it->second.members;
}

size_t TestServerRealtime::OpenTickets() const {
    std::lock_guard lock(impl->mutex);
    return impl->tickets.size();
}

bool TestServerRealtime::RunMatchmaker(const std::string& matchId) {
    std::vector<std::string> all;
    // Tickets takes and releases the lock itself, so MatchTickets can take it again. A ticket
    // placed between the two calls simply stays open.
    for (const auto& ticket : Tickets()) all.push_back(ticket.ticket);
    return MatchTickets(all, matchId);
}

std::vector<TestMatchmakerTicket> TestServerRealtime::Tickets() const {
    std::lock_guard lock(impl->mutex);
    std::vector<std::pair<uint64_t, TestMatchmakerTicket>> ordered;
    for (const auto& [ticket, holder] : impl->tickets) {
        ordered.emplace_back(holder.sequence,
                             TestMatchmakerTicket{ticket, holder.partyId, impl->TicketHolders(holder), holder.request});
    }
    // Restores the order in which the tickets were placed, so the oldest come first in a
    // matchmaker's result.
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TestMatchmakerTicket> out;
    for (auto& [sequence, ticket] : ordered) out.push_back(std::move(ticket));
    return out;
}

bool TestServerRealtime::MatchTickets(const std::vector<std::string>& tickets, const std::string& matchId,
                                      const std::vector<UserPresence>& serverPlayers) {
    Impl::Outbox outbox;
    {
        std::lock_guard lock(impl->mutex);
        std::vector<std::string> open;
        for (const auto& ticket : tickets) {
            // Tickets that are unknown or already matched are skipped; the call fails only when
            // none is left.
            if (impl->tickets.count(ticket)) open.push_back(ticket);
        }
        if (open.empty()) return false;
        std::string token;
        // A given match id is passed on as it is. Without one, players get a signed token for a
        // new relayed match, valid for 30 seconds; the match itself is created by the first join
        // that uses it.
        if (matchId.empty()) {
            std::string relayed = detail::NewUuid() + ".";
            auto exp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count() +
                       30;
            token = detail::SignJwt(json{{"mid", relayed}, {"exp", exp}}, impl->server.GetOptions().signingKey);
        }
        std::vector<MatchmakerUser> users;
        std::vector<std::pair<std::string, MatchmakerUser>> recipients;  // ticket, entry
        for (const auto& ticket : open) {
            const auto& holder = impl->tickets.at(ticket);
            // A party's ticket yields one entry per member, each with the properties of the shared
            // ticket.
            for (const auto& presence : impl->TicketHolders(holder)) {
                MatchmakerUser user{presence, holder.partyId, holder.request.stringProperties,
                                    holder.request.numericProperties};
                users.push_back(user);
                recipients.emplace_back(ticket, user);
            }
        }
        // These players appear in the list everyone receives, but they hold no ticket and get no
        // message themselves.
        for (const auto& presence : serverPlayers) users.push_back(MatchmakerUser{presence, {}, {}, {}});
        for (const auto& [ticket, self] : recipients) {
            // The recipients share the same user list, match id and token; only the ticket and
            // `self` differ.
            MatchmakerMatched matched{ticket, matchId, token, users, self};
            Impl::Queue(outbox, self.presence.sessionId, EventEnvelope(matched));
        }
        // Erased under the same lock that found them open, so a ticket cannot be matched twice. It
        // has to come after the loops above, which still read the holders.
        for (const auto& ticket : open) impl->tickets.erase(ticket);
    }
    impl->Flush(outbox);
    return true;
}

std::optional<Party> TestServerRealtime::PartyOf(const std::string& partyId) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->parties.find(partyId);
    if (it == impl->parties.end()) return std::nullopt;
    return it->second.party;
}

std::optional<Party> TestServerRealtime::PartyOfUser(const std::string& userId) const {
    std::lock_guard lock(impl->mutex);
    for (const auto& [id, state] : impl->parties) {
        // Parties are searched in the order of their ids, so a user in more than one gets the
        // first by id, not the latest.
        for (const auto& p : state.party.presences) {
            if (p.userId == userId) return state.party;
        }
    }
    return std::nullopt;
}

std::optional<std::string> TestServerRealtime::StatusOf(const std::string& userId) const {
    std::lock_guard lock(impl->mutex);
    for (auto it = impl->sessionOrder.rbegin(); it != impl->sessionOrder.rend(); ++it) {
        const auto& session = impl->sessions.at(*it);
        // Newer sessions that are offline are passed over, so an older one that is still online
        // decides the answer.
        if (session.presence.userId == userId && session.status) return session.status;
    }
    return std::nullopt;
}
