/*
 * Carries requests, replies and pushed events as JSON envelopes over one transport that the main
 * loop pumps. A request goes out under a fresh cid and waits in a table until a reply with that
 * cid, a timeout or the end of the connection completes its task; a small coroutine on the
 * caller's side then decodes the body. An envelope without a cid is decoded by its kind and raised
 * as an event on the socket object. All of this lives in a shared State that can outlast the
 * socket object, because a listener may destroy the socket in the middle of a pump. Connect has to
 * run under a main loop, and requests are refused until the transport has reported that it is
 * open.
 */
#include "sdk/nakama/NakamaSocket.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <unordered_map>

#include "engine/Console.h"
#include "sdk/nakama/RealtimeEnvelope.h"
#include "sdk/nakama/RealtimeRecords.h"
#include "sdk/nakama/RealtimeTransport.h"
#include "sdk/nakama/UrlEncoding.h"

using Json = NakamaJson::Json;
using EnvelopeResult = NakamaResult<RealtimeEnvelope>;

namespace {

void Log(ConsoleChannel channel, const std::string& line) { Console::Write(channel, "NakamaSocket: " + line); }

// A task that is finished from the start, so a request refused before sending reaches its caller
// the same way as one the server answered.
Task<EnvelopeResult> Completed(NakamaError error) {
    TaskCompletionSource<EnvelopeResult> source;
    source.TrySetResult(EnvelopeResult(std::move(error)));
    return source.GetTask();
}

// The caller's half of a request: waits for the reply and decodes it. A free function, so it
// touches nothing of the socket after the reply arrives (the socket may be gone by then).
template <typename T>
Task<NakamaResult<T>> DecodeReply(Task<EnvelopeResult> reply, T (*decode)(const Json&)) {
    EnvelopeResult envelope = co_await reply;
    // Timeout, Disconnected and Server errors pass through with their kind unchanged; Decode is
    // added below for a body that does not fit the record.
    if (!envelope.ok()) co_return envelope.error;
    try {
        co_return decode(envelope.value.body);
    } catch (const NakamaDecodeError& e) {
        Log(ConsoleChannel::Error, "a malformed '" + envelope.value.kind + "' reply: " + e.what());
        co_return NakamaError::Decode(e.what());
    }
}

// For requests whose answer carries nothing to read. Any reply counts as success and its body is
// ignored, since HandleReply has already turned an "error" reply into a failed result.
Task<NakamaResult<void>> EmptyReply(Task<EnvelopeResult> reply) {
    EnvelopeResult envelope = co_await reply;
    if (!envelope.ok()) co_return envelope.error;
    co_return NakamaResult<void>();
}

// A reply on a near line (loopback, a local network) is often in within tens of microseconds:
// looking again for that long costs less than going to sleep and being woken for it. Returns the
// wait left after the look, 0 when something came.
constexpr double kLookBeforeWaitingSeconds = 0.0002;

double LookBeforeWaiting(RealtimeTransport& transport, double wait) {
    // A wait of zero means the loop is only polling, so there is no time to spend on looking.
    if (wait <= 0) return wait;
    using Steady = std::chrono::steady_clock;
    const auto start = Steady::now();
    // The look is capped by the wait itself. With a wait of 0.016 s it lasts up to 0.0002 s and
    // leaves about 0.0158 s; with a wait of 0.0001 s it ends after 0.0001 s and leaves 0.
    const auto until = start + std::chrono::duration_cast<Steady::duration>(
                                   std::chrono::duration<double>(std::min(wait, kLookBeforeWaitingSeconds)));
    while (!transport.HasEvents() && Steady::now() < until) transport.Run(0);
    // With 0 the caller's next Run does not wait on top of events that are already there.
    if (transport.HasEvents()) return 0;
    // The last pass may overrun the limit, so the remainder is clamped and never goes negative.
    return std::max(0.0, wait - std::chrono::duration<double>(Steady::now() - start).count());
}

// Keys sent to the server are snake_case, unlike the camelCase members of the records.
Json PartyBody(std::string partyId) {
    Json body = Json::object();
    body["party_id"] = std::move(partyId);
    return body;
}

Json PartyMemberBody(std::string partyId, const UserPresence& member) {
    Json body = PartyBody(std::move(partyId));
    body["presence"] = RealtimeRecords::EncodeUserPresence(member);
    return body;
}

Json ChannelBody(std::string channelId) {
    Json body = Json::object();
    body["channel_id"] = std::move(channelId);
    return body;
}

Json MatchBody(std::string matchId) {
    Json body = Json::object();
    body["match_id"] = std::move(matchId);
    return body;
}

}  // namespace

// Owned through a shared_ptr so that Pump and OnLoopGone can hold it while they run code that may
// destroy the socket. The loop's callbacks hold weak pointers, so neither the pump nor a timer
// keeps it alive.
struct NakamaSocket::State : std::enable_shared_from_this<State> {
    // `transport` is set exactly while the phase is Connecting or Open. There is no closing phase:
    // Close leaves the phase as it is until the transport reports the end.
    enum class Phase { Idle, Connecting, Open };

    // One request waiting for its reply. Whoever finishes it (reply, timeout, close, disposal, end
    // of the loop) first takes it out of the table and then completes the source, so it is
    // completed once.
    struct Pending {
        std::string kind;
        std::string replyKind;  // empty: any reply that is not an error
        TaskCompletionSource<EnvelopeResult> source;
        // 0 means no timer was set, and CancelTimer skips it.
        uint64_t timer = 0;
    };

    NakamaSocket* owner = nullptr;  // null once the socket object is gone
    NakamaConnectionSettings settings;
    NakamaSocketOptions options;
    // Not owned. Timers are set and cancelled through it only after it has been compared with
    // MainLoop::Current(), because the loop may have ended since Connect.
    MainLoop* loop = nullptr;
    // Goes with the loop's last copy of the pump: when the loop ends first, so does the
    // connection, and every request still waiting fails instead of holding its caller.
    struct LoopWatch {
        std::weak_ptr<State> state;
        ~LoopWatch() {
            // The lock fails when the State is already gone or when Detach has cleared the
            // pointer; in both cases there is nobody to tell.
            if (auto alive = state.lock()) alive->OnLoopGone();
        }
    };
    // Lets Detach reach the watch to disarm it. It has to be weak: a strong reference would keep
    // the watch alive past the loop, and the loop's end would go unnoticed.
    std::weak_ptr<LoopWatch> loopWatch;
    std::unique_ptr<RealtimeTransport> transport;
    uint64_t generation = 0;  // counts transports, so a batch of one is never applied to the next
    Phase phase = Phase::Idle;
    LoopHook pump;
    // Not reset by a new connection, so no cid is used twice. If one connection used 1 to 3, the
    // next starts at 4, and a timer left over from the first cannot hit a request of the second.
    uint64_t nextCid = 1;
    // Keyed by the cid as text, the form in which the reply brings it back.
    std::unordered_map<std::string, Pending> pending;
    // Set from Connect until its outcome is known. It is emptied as it is taken, so one path alone
    // completes it.
    std::optional<TaskCompletionSource<NakamaResult<void>>> connecting;
    // Close may be called several times before the connection ends; all the callers are woken
    // together.
    std::vector<TaskCompletionSource<void>> closeWaiters;

    // A positive option wins, otherwise the connection's own limit applies: an option of 3 gives 3
    // s, an option of 0 with the default settings gives 10 s.
    double RequestTimeout() const {
        return options.requestTimeoutSeconds > 0 ? options.requestTimeoutSeconds : settings.timeoutSeconds;
    }

    // Raises one of the owner's events. The socket may be destroyed by a listener; the event's
    // own raise copes with that, and `owner` tells us afterwards.
    template <typename... Args>
    void Raise(Event<Args...> NakamaSocket::*slot, const char* name, const std::decay_t<Args>&... args) {
        // The decay_t in the signature keeps `args` out of deduction, so Args comes from the slot
        // alone and an Event<const Record&> can be raised with a plain Record.
        if (!owner) return;
        // A listener's exception stops here. If it got out, Handle would skip the steps after the
        // event, such as completing the connect or failing the waiting requests.
        try {
            (owner->*slot).Raise(args...);
        } catch (const std::exception& e) {
            Log(ConsoleChannel::Exception, std::string("a listener of ") + name + " threw: " + e.what());
        } catch (...) {
            Log(ConsoleChannel::Exception, std::string("a listener of ") + name + " threw");
        }
    }

    // Not a coroutine: `session` and `langTag` are references, and they are read in full before it
    // returns. A refusal comes back as a finished task; otherwise the task completes when Handle
    // sees Opened or OpenFailed.
    Task<NakamaResult<void>> Connect(const NakamaSession& session, bool appearOnline, double timeoutSeconds,
                                     const std::string& langTag) {
        TaskCompletionSource<NakamaResult<void>> source;
        // This also refuses a second Connect while the first is under way, and the first goes on
        // undisturbed.
        if (phase != Phase::Idle) {
            source.TrySetResult(NakamaResult<void>(NakamaError::Transport("the socket is already connected")));
            return source.GetTask();
        }
        // The connection is tied to the loop that is current now; Request later insists on the
        // same one.
        loop = MainLoop::Current();
        if (!loop) {
            source.TrySetResult(NakamaResult<void>(NakamaError::Transport("the socket needs a running main loop")));
            return source.GetTask();
        }
        RealtimeEndpoint endpoint;
        endpoint.secure = settings.UsesTls();
        endpoint.host = settings.host;
        endpoint.port = static_cast<uint16_t>(settings.port);
        // The token goes in a header rather than the query string, so it stays out of URLs and
        // of whatever logs them on the way.
        endpoint.target = "/ws?lang=" + PercentEncode(langTag) + "&status=" + (appearOnline ? "true" : "false") +
                          "&format=json";
        endpoint.upgradeHeaders.push_back("Authorization: Bearer " + session.Token());
        // No timer is set here for connecting. The transport keeps this limit and reports it as an
        // OpenFailed event with timedOut set.
        endpoint.connectTimeoutSeconds = timeoutSeconds;
        endpoint.trustedCertificatePem = settings.trustedCertificatesPem;
        endpoint.maxMessageBytes = options.maxMessageBytes;
        endpoint.keepAliveSeconds = options.keepAliveSeconds;

        transport = std::make_unique<RealtimeTransport>();
        // A new number for each transport lets Pump notice that a listener has reconnected in the
        // middle of a batch.
        ++generation;
        phase = Phase::Connecting;
        // A copy of the source that completes the same task as the one returned below.
        connecting = source;
        std::weak_ptr<State> weak = weak_from_this();
        auto watch = std::make_shared<LoopWatch>();  // made in place: a copy's end would count
        watch->state = weak;
        loopWatch = watch;
        // The pump holds the strong reference to the watch, which ties the watch's life to the
        // loop's copies of this callback. The State is captured weakly, since it owns the hook and
        // a strong capture would form a cycle. The second callback tells the loop whether anything
        // is being waited for.
        pump = loop->AddNetworkPump([weak, watch](double wait) {
            if (auto self = weak.lock()) return self->Pump(wait);
            return false;
        }, [weak] {
            auto self = weak.lock();
            return self && self->Awaits();
        });
        // The outcome arrives later, as an event that Pump takes from the transport.
        transport->Open(std::move(endpoint));
        return source.GetTask();
    }

    Task<void> Close() {
        TaskCompletionSource<void> done;
        // With nothing connected there is no end to wait for, and no transport to call.
        if (phase == Phase::Idle) {
            done.TrySetResult();
            return done.GetTask();
        }
        // Queued before the transport is told, because a non-empty list is also how the OpenFailed
        // case recognises a close that was asked for.
        closeWaiters.push_back(done);
        transport->Close();
        return done.GetTask();
    }

    // Sends the envelope and files the request under its cid. The first request of a socket goes
    // out as cid "1", and its reply is looked up under "1". Replies are handled in Pump, so none
    // can be looked up before the entry is in the table.
    Task<EnvelopeResult> Request(const char* kind, Json body, const char* replyKind) {
        if (phase != Phase::Open) return Completed(NakamaError::Disconnected("the socket is not connected"));
        // The timeout below needs the loop that Connect used. Under another loop, or none, `loop`
        // may no longer point at anything.
        if (MainLoop::Current() != loop) {
            return Completed(NakamaError::Disconnected("the main loop that ran the socket is gone"));
        }
        std::string cid = std::to_string(nextCid++);
        transport->Send(EncodeEnvelope(cid, kind, std::move(body)));
        Pending request{kind, replyKind, {}, 0};
        // Taken before the request, source included, is moved into the table.
        auto task = request.source.GetTask();
        std::weak_ptr<State> weak = weak_from_this();
        // The callback keeps its own copy of the cid, since the original is moved into the table
        // right after.
        request.timer = loop->Schedule(RequestTimeout(), TimeKind::Real, [weak, cid] {
            if (auto self = weak.lock()) self->TimeOut(cid);
        });
        pending.emplace(std::move(cid), std::move(request));
        return task;
    }

    // Has no cid, so nothing waits and no timeout runs. Success means the message was handed to
    // the transport, not that the server accepted it; an error the server sends back without a cid
    // is raised through onError.
    NakamaResult<void> SendWithoutReply(const char* kind, Json body) {
        if (phase != Phase::Open) return NakamaError::Disconnected("the socket is not connected");
        transport->Send(EncodeEnvelope({}, kind, std::move(body)));
        return {};
    }

    void TimeOut(const std::string& cid) {
        auto it = pending.find(cid);
        // The request was already answered or failed, and its timer came too late to be cancelled.
        if (it == pending.end()) return;
        // Removed before its caller is woken. A reply that still arrives finds no entry, and
        // HandleReply drops it with a warning.
        auto request = std::move(it->second);
        pending.erase(it);
        char seconds[32];
        // %g keeps the number short: 10 prints as "10" and 2.5 as "2.5".
        std::snprintf(seconds, sizeof seconds, "%g", RequestTimeout());
        std::string message = "no reply to '" + request.kind + "' within " + seconds + " s";
        Log(ConsoleChannel::Warning, message);
        request.source.TrySetResult(EnvelopeResult(NakamaError::Timeout(std::move(message))));
    }

    void CancelTimer(uint64_t timer) const {
        // A timer of a loop that is not current is left alone. Should it fire after all, TimeOut
        // finds no entry for its cid and does nothing.
        if (timer != 0 && loop && MainLoop::Current() == loop) loop->CancelTimer(timer);
    }

    // Whether something is waited for: the connection, a request's reply or a close. An open
    // socket with none of these only listens for what the server may say.
    bool Awaits() const { return phase == Phase::Connecting || !pending.empty() || !closeWaiters.empty(); }

    // Returns whether a connection is under way or open (the server may speak at any time).
    bool Pump(double wait) {
        auto self = shared_from_this();  // a handler may destroy the socket while we run
        if (!transport) return false;
        uint64_t batch = generation;
        // The short busy look is spent only when something is awaited. An open socket that merely
        // listens goes straight to the normal wait.
        transport->Run(Awaits() ? LookBeforeWaiting(*transport, wait) : wait);
        for (auto& event : transport->TakeEvents()) {
            Handle(event);
            // The rest of the batch belongs to the connection it was read from. Handling an event
            // may have destroyed the socket, ended the connection, or replaced it: if the batch
            // began at generation 1 and an onClosed listener called Connect, the generation is now
            // 2 and the loop stops.
            if (!owner || generation != batch || !transport) break;
        }
        return true;
    }

    // The transport is done: stop pumping it and forget it.
    void Detach() {
        // The waiting requests, the connect source and the close waiters are not touched; each
        // caller of Detach settles those itself.
        phase = Phase::Idle;
        // Must come before the hook is reset. Resetting may destroy the last copy of the pump and
        // with it the watch, whose destructor would otherwise report the loop as gone.
        if (auto watch = loopWatch.lock()) watch->state.reset();  // the loop goes on: not its end
        pump.Reset();
        transport.reset();
    }

    void FinishClose() {
        // The list is swapped out first, so a woken caller that connects and closes again adds to
        // a new list and not to the one being walked.
        for (auto& waiter : std::exchange(closeWaiters, {})) waiter.TrySetResult();
    }

    void FailPending(const NakamaError& error) {
        // Emptied before anyone is woken, so the table can change freely while the old entries are
        // walked.
        auto failed = std::exchange(pending, {});
        for (auto& [cid, request] : failed) {
            CancelTimer(request.timer);
            request.source.TrySetResult(EnvelopeResult(error));
        }
    }

    void Handle(RealtimeTransportEvent& event) {
        using Kind = RealtimeTransportEvent::Kind;
        switch (event.kind) {
            case Kind::Opened: {
                // Set before the event is raised, so a listener of onConnected can already send
                // requests.
                phase = Phase::Open;
                Log(ConsoleChannel::Info, "connected");
                // Taken out before the listeners run. One of them may destroy the socket, and
                // Dispose would otherwise report Disconnected for a connect that succeeded.
                auto source = std::exchange(connecting, std::nullopt);
                Raise(&NakamaSocket::onConnected, "onConnected");
                if (source) source->TrySetResult(NakamaResult<void>());
                return;
            }
            case Kind::OpenFailed: {
                // A close asked for while connecting ends up here too. It takes precedence over
                // the transport's own reason, so the caller sees Disconnected and not a timeout or
                // a transport failure.
                bool closedByUs = !closeWaiters.empty();
                Detach();
                Log(ConsoleChannel::Warning, "could not connect: " + event.reason);
                // The first match decides. A handshake answered with HTTP 401 in time, with no
                // close asked for, becomes Server with status 401 and code 0; with status 0 it is
                // Transport.
                NakamaError error = closedByUs       ? NakamaError::Disconnected("closed while connecting")
                                    : event.timedOut ? NakamaError::Timeout(event.reason)
                                    : event.httpStatus != 0 ? NakamaError::Server(event.httpStatus, 0, event.reason)
                                                            : NakamaError::Transport(event.reason);
                // onClosed is not raised for a connection that never opened; the result of Connect
                // is the only notice.
                auto source = std::exchange(connecting, std::nullopt);
                if (source) source->TrySetResult(NakamaResult<void>(std::move(error)));
                FinishClose();
                return;
            }
            case Kind::Closed: {
                // Comes first, so the phase is Idle by the time listeners run and one of them may
                // call Connect again.
                Detach();
                Log(event.byPeer ? ConsoleChannel::Warning : ConsoleChannel::Info, "closed: " + event.reason);
                // The closed handler runs first, so a caller woken by the failure below already
                // sees the socket's owner treat it as closed.
                Raise(&NakamaSocket::onClosed, "onClosed", NakamaSocketClosed{event.reason, event.byPeer, event.timedOut});
                // If a listener has just destroyed the socket, Dispose has already taken the
                // requests and this finds an empty table.
                FailPending(NakamaError::Disconnected());
                FinishClose();
                return;
            }
            case Kind::Message:
                if (event.binary) {
                    Log(ConsoleChannel::Warning, "dropped a binary frame of " + std::to_string(event.text.size()) +
                                                     " bytes; this socket speaks JSON");
                    return;
                }
                HandleText(event.text);
                return;
        }
    }

    void HandleText(const std::string& text) {
        auto decoded = DecodeEnvelope(text);
        // One bad message does not end the connection. If it was meant as a reply, its cid is
        // unknown here, and the request waits on until its timeout.
        if (!decoded.ok()) {
            // The text is not logged: it may be large, and it may carry tokens.
            Log(ConsoleChannel::Error, "dropped a malformed message of " + std::to_string(text.size()) +
                                           " bytes: " + decoded.error.message);
            return;
        }
        RealtimeEnvelope& envelope = decoded.value;
        // The cid alone decides, not the kind: a "party" with a cid answers CreateParty, and a
        // "party" without one is raised as onParty.
        if (envelope.cid) {
            HandleReply(envelope);
        } else {
            HandleEvent(envelope);
        }
    }

    void HandleReply(RealtimeEnvelope& envelope) {
        auto it = pending.find(*envelope.cid);
        if (it == pending.end()) {
            Log(ConsoleChannel::Warning, "dropped a '" + envelope.kind + "' reply to no waiting request (cid " +
                                             *envelope.cid + ")");
            return;
        }
        auto request = std::move(it->second);
        pending.erase(it);
        CancelTimer(request.timer);
        // Checked before the expected kind, so a refusal is reported as the server's error and not
        // as a wrong reply.
        if (envelope.kind == "error") {
            RealtimeError error;
            try {
                error = RealtimeRecords::DecodeError(envelope.body);
            } catch (const NakamaDecodeError& e) {
                request.source.TrySetResult(EnvelopeResult(NakamaError::Decode(e.what())));
                return;
            }
            // The HTTP status is 0 because there was no HTTP answer. An error with code 4
            // (MatchNotFound) becomes kind Server with grpcCode 4.
            request.source.TrySetResult(EnvelopeResult(NakamaError::Server(0, error.code, error.message)));
            return;
        }
        // Guards the decoder from a body of another kind. JoinMatch expects "match", so a "status"
        // reply under its cid fails with Decode. Requests that passed "" accept whatever kind
        // comes.
        if (!request.replyKind.empty() && envelope.kind != request.replyKind) {
            std::string message = "'" + request.kind + "' was answered with '" +
                                  (envelope.kind.empty() ? std::string("an empty reply") : envelope.kind) +
                                  "' instead of '" + request.replyKind + "'";
            Log(ConsoleChannel::Error, message);
            request.source.TrySetResult(EnvelopeResult(NakamaError::Decode(std::move(message))));
            return;
        }
        // The body is still undecoded JSON here; DecodeReply reads it on the caller's side, where
        // the record type is known.
        request.source.TrySetResult(EnvelopeResult(std::move(envelope)));
    }

    template <typename Record>
    void Dispatch(const RealtimeEnvelope& envelope, Record (*decode)(const Json&),
                  Event<const Record&> NakamaSocket::*slot) {
        // Built outside the try block so that it outlives it, which requires every Record to be
        // default-constructible. A malformed event is dropped alone, and later ones are still
        // delivered.
        Record record;
        try {
            record = decode(envelope.body);
        } catch (const NakamaDecodeError& e) {
            Log(ConsoleChannel::Error, "dropped a malformed '" + envelope.kind + "' event: " + e.what());
            return;
        }
        // Listener failures are logged under the server's kind, such as "match_data", not under
        // the name of the event member.
        Raise(slot, envelope.kind.c_str(), record);
    }

    void HandleEvent(const RealtimeEnvelope& envelope) {
        using namespace RealtimeRecords;
        // Each kind is paired here with its decoder and its event. A new kind from the server
        // needs a line here, or it ends in the warning at the bottom.
        const std::string& kind = envelope.kind;
        if (kind.empty()) return;  // an empty envelope asks nothing
        if (kind == "match_data") return Dispatch(envelope, DecodeMatchData, &NakamaSocket::onMatchData);
        if (kind == "match_presence_event") {
            return Dispatch(envelope, DecodeMatchPresenceEvent, &NakamaSocket::onMatchPresence);
        }
        if (kind == "matchmaker_matched") {
            return Dispatch(envelope, DecodeMatchmakerMatched, &NakamaSocket::onMatchmakerMatched);
        }
        if (kind == "channel_message") return Dispatch(envelope, DecodeChannelMessage, &NakamaSocket::onChannelMessage);
        if (kind == "channel_presence_event") {
            return Dispatch(envelope, DecodeChannelPresenceEvent, &NakamaSocket::onChannelPresence);
        }
        if (kind == "notifications") return Dispatch(envelope, DecodeNotificationList, &NakamaSocket::onNotifications);
        if (kind == "party") return Dispatch(envelope, DecodeParty, &NakamaSocket::onParty);
        if (kind == "party_close") return Dispatch(envelope, DecodePartyClose, &NakamaSocket::onPartyClose);
        if (kind == "party_data") return Dispatch(envelope, DecodePartyData, &NakamaSocket::onPartyData);
        if (kind == "party_join_request") {
            return Dispatch(envelope, DecodePartyJoinRequest, &NakamaSocket::onPartyJoinRequest);
        }
        if (kind == "party_leader") return Dispatch(envelope, DecodePartyLeader, &NakamaSocket::onPartyLeader);
        if (kind == "party_matchmaker_ticket") {
            return Dispatch(envelope, DecodePartyMatchmakerTicket, &NakamaSocket::onPartyMatchmakerTicket);
        }
        if (kind == "party_presence_event") {
            return Dispatch(envelope, DecodePartyPresenceEvent, &NakamaSocket::onPartyPresence);
        }
        if (kind == "status_presence_event") {
            return Dispatch(envelope, DecodeStatusPresenceEvent, &NakamaSocket::onStatusPresence);
        }
        // Errors tied to no request arrive here, for instance one caused by a message sent through
        // SendWithoutReply.
        if (kind == "error") {
            Dispatch(envelope, DecodeError, &NakamaSocket::onError);
            return;
        }
        Log(ConsoleChannel::Warning, "ignored a message of unknown kind '" + kind + "'");
    }

    // The loop that pumped the connection has ended: nothing will move it again. Its waiters
    // are woken at once (there is no loop left to post to) with the connection lost.
    void OnLoopGone() {
        auto self = shared_from_this();  // a woken caller may drop the socket
        // Everything that waits is moved to locals and the State is made idle before the first
        // waiter is woken, so a woken caller sees a socket that is no longer connected.
        auto failed = std::exchange(pending, {});
        auto source = std::exchange(connecting, std::nullopt);
        auto waiters = std::exchange(closeWaiters, {});
        phase = Phase::Idle;
        transport.reset();
        // Makes CancelTimer do nothing from here on; the loop's timers are no longer reachable.
        // The onClosed event is not raised on this path, and callers learn of the loss from their
        // own results.
        loop = nullptr;
        for (auto& [cid, request] : failed) {
            request.source.TrySetResult(EnvelopeResult(NakamaError::Disconnected("the main loop has ended")));
        }
        if (source) source->TrySetResult(NakamaResult<void>(NakamaError::Disconnected("the main loop has ended")));
        for (auto& waiter : waiters) waiter.TrySetResult();
    }

    // The socket object is going: drop the connection and wake every waiter from the loop,
    // never from inside the destructor.
    void Dispose() {
        // Cleared first, so that no event is raised on an object that is being destroyed.
        owner = nullptr;
        auto failed = std::exchange(pending, {});
        // Done while `loop` can still be compared with the current one; the requests themselves
        // are failed later, in `wake`.
        for (auto& [cid, request] : failed) CancelTimer(request.timer);
        auto source = std::exchange(connecting, std::nullopt);
        auto waiters = std::exchange(closeWaiters, {});
        Detach();
        // Holds the sources itself and nothing of the State, which may be destroyed before the
        // loop runs it.
        auto wake = [failed = std::move(failed), source, waiters]() mutable {
            for (auto& [cid, request] : failed) request.source.TrySetResult(EnvelopeResult(NakamaError::Disconnected()));
            if (source) source->TrySetResult(NakamaResult<void>(NakamaError::Disconnected()));
            for (auto& waiter : waiters) waiter.TrySetResult();
        };
        if (auto* current = MainLoop::Current()) {
            current->Post(std::move(wake));
        } else {
            // Without a current loop there is nothing to post to, so the waiters are woken right
            // here.
            wake();
        }
    }
};

NakamaSocket::NakamaSocket(NakamaConnectionSettings settings, NakamaSocketOptions options)
    : state(std::make_shared<State>()) {
    // A plain pointer back to this object, valid until Dispose clears it, so the socket must stay
    // at its address.
    state->owner = this;
    state->settings = std::move(settings);
    state->options = options;
}

// If the destructor runs inside one of the socket's own events, Pump still holds the State, which
// then lives until Pump returns.
NakamaSocket::~NakamaSocket() { state->Dispose(); }

Task<NakamaResult<void>> NakamaSocket::Connect(const NakamaSession& session, bool appearOnline,
                                               double connectTimeoutSeconds, std::string langTag) {
    return state->Connect(session, appearOnline, connectTimeoutSeconds, langTag);
}

Task<void> NakamaSocket::Close() { return state->Close(); }

// Stays true after Close has been called, until the transport reports the connection closed.
bool NakamaSocket::IsConnected() const { return state->phase == State::Phase::Open; }

bool NakamaSocket::IsConnecting() const { return state->phase == State::Phase::Connecting; }

Task<NakamaResult<RealtimeRpc>> NakamaSocket::Rpc(std::string id, std::string payload) {
    Json body = Json::object();
    body["id"] = std::move(id);
    // An empty payload is left out; the protocol reads a missing field as its default, here "".
    if (!payload.empty()) body["payload"] = std::move(payload);
    // Request runs as an argument, before the decoding coroutine starts, so the message is sent by
    // the call itself.
    return DecodeReply(state->Request("rpc", std::move(body), "rpc"), RealtimeRecords::DecodeRpc);
}

Task<NakamaResult<void>> NakamaSocket::UpdateStatus(std::optional<std::string> status) {
    Json body = Json::object();
    // No value leaves the field out, while an empty string is sent as a status that is set but
    // empty. The server tells the two apart.
    if (status) body["status"] = std::move(*status);
    return EmptyReply(state->Request("status_update", std::move(body), ""));
}

Task<NakamaResult<Status>> NakamaSocket::FollowUsers(std::vector<std::string> userIds,
                                                     std::vector<std::string> usernames) {
    Json body = Json::object();
    if (!userIds.empty()) body["user_ids"] = std::move(userIds);
    if (!usernames.empty()) body["usernames"] = std::move(usernames);
    return DecodeReply(state->Request("status_follow", std::move(body), "status"), RealtimeRecords::DecodeStatus);
}

Task<NakamaResult<void>> NakamaSocket::UnfollowUsers(std::vector<std::string> userIds) {
    Json body = Json::object();
    // Written even when the list is empty, unlike the lists in FollowUsers.
    body["user_ids"] = std::move(userIds);
    return EmptyReply(state->Request("status_unfollow", std::move(body), ""));
}

Task<NakamaResult<Channel>> NakamaSocket::JoinChat(std::string target, ChannelType type, bool persistence,
                                                   bool hidden) {
    Json body = Json::object();
    body["target"] = std::move(target);
    // Sent as its number: 1 for a room, 2 for a direct message, 3 for a group.
    body["type"] = static_cast<int32_t>(type);
    // Both flags are written even when false, so the choice is explicit in the message.
    body["persistence"] = persistence;
    body["hidden"] = hidden;
    return DecodeReply(state->Request("channel_join", std::move(body), "channel"), RealtimeRecords::DecodeChannel);
}

Task<NakamaResult<void>> NakamaSocket::LeaveChat(std::string channelId) {
    return EmptyReply(state->Request("channel_leave", ChannelBody(std::move(channelId)), ""));
}

Task<NakamaResult<ChannelMessageAck>> NakamaSocket::WriteChatMessage(std::string channelId, std::string content) {
    Json body = ChannelBody(std::move(channelId));
    // The content is JSON that travels as a string inside the envelope; it is not parsed or
    // checked here.
    body["content"] = std::move(content);
    return DecodeReply(state->Request("channel_message_send", std::move(body), "channel_message_ack"),
                       RealtimeRecords::DecodeChannelMessageAck);
}

Task<NakamaResult<ChannelMessageAck>> NakamaSocket::UpdateChatMessage(std::string channelId, std::string messageId,
                                                                      std::string content) {
    Json body = ChannelBody(std::move(channelId));
    body["message_id"] = std::move(messageId);
    body["content"] = std::move(content);
    // Sending, updating and removing are all answered with the same kind of acknowledgement.
    return DecodeReply(state->Request("channel_message_update", std::move(body), "channel_message_ack"),
                       RealtimeRecords::DecodeChannelMessageAck);
}

Task<NakamaResult<ChannelMessageAck>> NakamaSocket::RemoveChatMessage(std::string channelId, std::string messageId) {
    Json body = ChannelBody(std::move(channelId));
    body["message_id"] = std::move(messageId);
    return DecodeReply(state->Request("channel_message_remove", std::move(body), "channel_message_ack"),
                       RealtimeRecords::DecodeChannelMessageAck);
}

Task<NakamaResult<Match>> NakamaSocket::CreateMatch(std::string name) {
    Json body = Json::object();
    if (!name.empty()) body["name"] = std::move(name);
    return DecodeReply(state->Request("match_create", std::move(body), "match"), RealtimeRecords::DecodeMatch);
}

Task<NakamaResult<Match>> NakamaSocket::JoinMatch(std::string matchId, StringProperties metadata) {
    Json body = MatchBody(std::move(matchId));
    if (!metadata.empty()) body["metadata"] = std::move(metadata);
    return DecodeReply(state->Request("match_join", std::move(body), "match"), RealtimeRecords::DecodeMatch);
}

Task<NakamaResult<Match>> NakamaSocket::JoinMatchByToken(std::string token) {
    // Only the token: the server closes the socket on a join that names both a match and a token.
    Json body = Json::object();
    body["token"] = std::move(token);
    return DecodeReply(state->Request("match_join", std::move(body), "match"), RealtimeRecords::DecodeMatch);
}

Task<NakamaResult<void>> NakamaSocket::LeaveMatch(std::string matchId) {
    return EmptyReply(state->Request("match_leave", MatchBody(std::move(matchId)), ""));
}

// Returns at once with a plain result instead of a task, because no reply is awaited.
NakamaResult<void> NakamaSocket::SendMatchData(std::string matchId, int64_t opCode, std::string data,
                                               std::vector<UserPresence> presences, bool reliable) {
    Json body = MatchBody(std::move(matchId));
    // Goes out as a JSON number, although the server writes its own int64 values as strings.
    body["op_code"] = opCode;
    // Raw bytes may not be valid in a JSON string, so they travel as base64: the two bytes "hi"
    // become "aGk=".
    if (!data.empty()) body["data"] = NakamaJson::Base64Encode(data);
    if (!presences.empty()) body["presences"] = RealtimeRecords::EncodePresences(presences);
    if (reliable) body["reliable"] = true;
    return state->SendWithoutReply("match_data_send", std::move(body));
}

Task<NakamaResult<MatchmakerTicket>> NakamaSocket::AddMatchmaker(MatchmakerRequest request) {
    return DecodeReply(
        state->Request("matchmaker_add", RealtimeRecords::EncodeMatchmakerRequest(request), "matchmaker_ticket"),
        RealtimeRecords::DecodeMatchmakerTicket);
}

Task<NakamaResult<void>> NakamaSocket::RemoveMatchmaker(std::string ticket) {
    Json body = Json::object();
    body["ticket"] = std::move(ticket);
    return EmptyReply(state->Request("matchmaker_remove", std::move(body), ""));
}

Task<NakamaResult<Party>> NakamaSocket::CreateParty(bool open, int32_t maxSize, std::string label, bool hidden) {
    Json body = Json::object();
    body["open"] = open;
    body["max_size"] = maxSize;
    // The label and the hidden flag are left out at their default values, while `open` and
    // `max_size` are written every time.
    if (!label.empty()) body["label"] = std::move(label);
    if (hidden) body["hidden"] = true;
    return DecodeReply(state->Request("party_create", std::move(body), "party"), RealtimeRecords::DecodeParty);
}

Task<NakamaResult<void>> NakamaSocket::JoinParty(std::string partyId) {
    // Success says the server took the request. The party itself comes through onParty once the
    // member is admitted.
    return EmptyReply(state->Request("party_join", PartyBody(std::move(partyId)), ""));
}

Task<NakamaResult<void>> NakamaSocket::LeaveParty(std::string partyId) {
    return EmptyReply(state->Request("party_leave", PartyBody(std::move(partyId)), ""));
}

Task<NakamaResult<void>> NakamaSocket::CloseParty(std::string partyId) {
    return EmptyReply(state->Request("party_close", PartyBody(std::move(partyId)), ""));
}

Task<NakamaResult<void>> NakamaSocket::PromotePartyMember(std::string partyId, UserPresence member) {
    return EmptyReply(state->Request("party_promote", PartyMemberBody(std::move(partyId), member), ""));
}

Task<NakamaResult<void>> NakamaSocket::RemovePartyMember(std::string partyId, UserPresence member) {
    return EmptyReply(state->Request("party_remove", PartyMemberBody(std::move(partyId), member), ""));
}

Task<NakamaResult<void>> NakamaSocket::AcceptPartyMember(std::string partyId, UserPresence member) {
    // The presence sent back names the user to admit, as received from onPartyJoinRequest or
    // ListPartyJoinRequests.
    return EmptyReply(state->Request("party_accept", PartyMemberBody(std::move(partyId), member), ""));
}

Task<NakamaResult<PartyJoinRequest>> NakamaSocket::ListPartyJoinRequests(std::string partyId) {
    // The reply has the same kind as the event behind onPartyJoinRequest; the cid brings it to
    // this caller instead.
    return DecodeReply(state->Request("party_join_request_list", PartyBody(std::move(partyId)), "party_join_request"),
                       RealtimeRecords::DecodePartyJoinRequest);
}

Task<NakamaResult<void>> NakamaSocket::SendPartyData(std::string partyId, int64_t opCode, std::string data) {
    Json body = PartyBody(std::move(partyId));
    body["op_code"] = opCode;
    if (!data.empty()) body["data"] = NakamaJson::Base64Encode(data);
    // Unlike match data, party data is sent as a request, so a refusal or a timeout reaches the
    // caller.
    return EmptyReply(state->Request("party_data_send", std::move(body), ""));
}

Task<NakamaResult<PartyMatchmakerTicket>> NakamaSocket::AddMatchmakerParty(std::string partyId,
                                                                           MatchmakerRequest request) {
    // The same encoding as for a solo ticket, with the party's id added to the object.
    Json body = RealtimeRecords::EncodeMatchmakerRequest(request);
    body["party_id"] = std::move(partyId);
    return DecodeReply(state->Request("party_matchmaker_add", std::move(body), "party_matchmaker_ticket"),
                       RealtimeRecords::DecodePartyMatchmakerTicket);
}

Task<NakamaResult<void>> NakamaSocket::RemoveMatchmakerParty(std::string partyId, std::string ticket) {
    Json body = PartyBody(std::move(partyId));
    body["ticket"] = std::move(ticket);
    return EmptyReply(state->Request("party_matchmaker_remove", std::move(body), ""));
}
