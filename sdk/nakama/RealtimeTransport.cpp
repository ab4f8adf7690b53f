// The WebSocket client over Boost.Beast. Everything runs inside Run() on the caller's
// thread; the Asio coroutines below only ever touch the Impl between two Run() calls'
// handlers, so nothing needs a lock.
#include "sdk/nakama/RealtimeTransport.h"

#include <cctype>

#include <openssl/ssl.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <optional>
#include <variant>

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// Makes co_await return a tuple that starts with the error code instead of throwing, so each step
// below can check the state before it looks at the error.
constexpr auto asTuple = net::as_tuple(net::use_awaitable);

using PlainSocket = websocket::stream<beast::tcp_stream>;
using TlsSocket = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Converts fractional seconds to clock ticks, dropping any part of a tick: 0.25 becomes 250 ms.
std::chrono::steady_clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

// The state moves one way: Idle, Connecting, Open, Done, with a failed attempt going from
// Connecting straight to Done. Open() starts one Connect coroutine, which spawns the write loop
// once the upgrade succeeds and then goes on as the read loop. The public methods steer these
// through state, closeRequested and outbox, and results come back through events.
struct RealtimeTransport::Impl {
    enum class State { Idle, Connecting, Open, Done };

    // Declared first so it is destroyed last: the streams below deregister from it, and its
    // destruction drops the suspended coroutines without resuming them.
    net::io_context io;
    // Keeps the context from running out of work. Without it a poll() with nothing pending would
    // stop the context, and later Run() calls would do nothing, as restart() is not called.
    net::executor_work_guard<net::io_context::executor_type> work = net::make_work_guard(io);
    net::ssl::context tls{net::ssl::context::tls_client};
    net::steady_timer deadline{io};  // connect time limit
    net::steady_timer wake{io};      // the writer sleeps on it; cancelled to wake it
    // Empty until Start() runs; then it owns the one stream that the coroutines refer to.
    std::variant<std::monostate, std::unique_ptr<PlainSocket>, std::unique_ptr<TlsSocket>> socket;

    RealtimeEndpoint endpoint;
    State state = State::Idle;
    bool closeRequested = false;
    bool timedOut = false;
    std::deque<std::string> outbox;
    std::vector<RealtimeTransportEvent> events;

    // The single way into events. OpenFailed and Closed are final: they set Done before anything
    // else can run, and cancelling the timers lets the writer wake, see the state and end.
    void Emit(RealtimeTransportEvent event) {
        if (event.kind == RealtimeTransportEvent::Kind::OpenFailed ||
            event.kind == RealtimeTransportEvent::Kind::Closed) {
            state = State::Done;
            deadline.cancel();
            wake.cancel();
        }
        events.push_back(std::move(event));
    }

    void Fail(std::string reason, int httpStatus = 0) {
        RealtimeTransportEvent event;
        event.kind = RealtimeTransportEvent::Kind::OpenFailed;
        event.reason = std::move(reason);
        event.httpStatus = httpStatus;
        event.timedOut = timedOut;
        Emit(std::move(event));
    }

    // Closes the TCP socket under whichever stream is in use: pending operations end with
    // operation_aborted.
    void AbortSocket() {
        std::visit(
            [](auto& s) {
                // Before Start() there is no stream to close. The error is ignored because the
                // socket may not be open yet or may be closed already.
                if constexpr (!std::is_same_v<std::decay_t<decltype(s)>, std::monostate>) {
                    beast::error_code ignored;
                    beast::get_lowest_layer(*s).socket().close(ignored);
                }
            },
            socket);
    }

    // Has to run before the TlsSocket is built, because an OpenSSL connection takes its verify
    // settings from the context when it is created.
    bool ConfigureTls(std::string& error) {
        tls.set_verify_mode(net::ssl::verify_peer);
        beast::error_code ec;
        tls.set_default_verify_paths(ec);
        if (!endpoint.trustedCertificatePem.empty()) {
            tls.add_certificate_authority(net::buffer(endpoint.trustedCertificatePem), ec);
            if (ec) {
                error = "the trusted certificate could not be read: " + ec.message();
                return false;
            }
        }
        // The chain check alone would accept a valid certificate issued for some other host; this
        // also ties it to the endpoint's name.
        tls.set_verify_callback(net::ssl::host_name_verification(endpoint.host));
        return true;
    }

    template <typename Socket>
    void Configure(Socket& ws) {
        websocket::stream_base::timeout timeouts;
        // Beast applies this limit to the closing handshake too, so a peer that never answers a
        // close cannot hold the connection open for ever.
        timeouts.handshake_timeout = Seconds(endpoint.connectTimeoutSeconds);
        if (endpoint.keepAliveSeconds > 0) {
            // Beast pings after half the idle timeout, hence the doubling: with 30 seconds the
            // idle timeout is 60, a ping goes out after 30 seconds of silence, and the connection
            // ends at 60.
            timeouts.idle_timeout = Seconds(endpoint.keepAliveSeconds * 2);
            timeouts.keep_alive_pings = true;
        } else {
            timeouts.idle_timeout = websocket::stream_base::none();
            timeouts.keep_alive_pings = false;
        }
        ws.set_option(timeouts);
        ws.read_message_max(endpoint.maxMessageBytes);
        // Sends each queued text as one frame instead of letting Beast split it.
        ws.auto_fragment(false);
        ws.text(true);
        auto headers = endpoint.upgradeHeaders;
        // The decorator runs later, when the upgrade request is built, so it holds its own copy of
        // the lines.
        ws.set_option(websocket::stream_base::decorator([headers](websocket::request_type& request) {
            request.set(beast::http::field::user_agent, "pemtar");
            for (const auto& line : headers) {
                auto colon = line.find(':');
                if (colon == std::string::npos) continue;
                auto value = line.substr(colon + 1);
                // Strips leading spaces, so "X-Mode:  fast" gives "fast". When nothing but spaces
                // follows the colon, the search returns npos and the whole value is erased.
                value.erase(0, value.find_first_not_of(' '));
                // set() replaces a field of the same name: a later line wins over an earlier one,
                // and a User-Agent line over the default above.
                request.set(line.substr(0, colon), value);
            }
        }));
    }

    template <typename Socket>
    net::awaitable<void> Connect(Socket& ws) {
        tcp::resolver resolver(io);
        auto [resolveError, addresses] =
            co_await resolver.async_resolve(endpoint.host, std::to_string(endpoint.port), asTuple);
        // Close() or the deadline may have ended the attempt during the wait and already reported
        // it. The same check follows each connecting step below, so that a second OpenFailed is
        // never emitted.
        if (state != State::Connecting) co_return;
        if (resolveError) {
            Fail("could not resolve " + endpoint.host + ": " + resolveError.message());
            co_return;
        }
        auto [connectError, connected] = co_await beast::get_lowest_layer(ws).async_connect(addresses, asTuple);
        if (state != State::Connecting) co_return;
        if (connectError) {
            Fail(timedOut ? "timed out" : "could not connect: " + connectError.message());
            co_return;
        }
        // Turns off Nagle's algorithm, so small frames are not held back to be joined with later
        // ones.
        beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true));
        if constexpr (std::is_same_v<Socket, TlsSocket>) {
            beast::error_code ip;
            net::ip::make_address(endpoint.host, ip);
            if (ip) SSL_set_tlsext_host_name(ws.next_layer().native_handle(), endpoint.host.c_str());
            auto [tlsError] = co_await ws.next_layer().async_handshake(net::ssl::stream_base::client, asTuple);
            if (state != State::Connecting) co_return;
            if (tlsError) {
                Fail(timedOut ? "timed out" : "TLS handshake failed: " + tlsError.message());
                co_return;
            }
        }
        websocket::response_type response;
        std::string hostHeader = endpoint.host + ":" + std::to_string(endpoint.port);
        auto [upgradeError] = co_await ws.async_handshake(response, hostHeader, endpoint.target, asTuple);
        if (state != State::Connecting) co_return;
        if (upgradeError) {
            int status = response.result_int();
            std::string reason = timedOut ? "timed out" : "upgrade failed: " + upgradeError.message();
            if (status != 0 && status != 101) {
                reason = "upgrade refused with HTTP " + std::to_string(status);
                // The server ends its refusal text with a newline; the reason is one line.
                std::string body = response.body();
                while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back()))) body.pop_back();
                if (!body.empty()) reason += ": " + body;
            }
            Fail(std::move(reason), status == 101 ? 0 : status);
            co_return;
        }
        // The time limit covers connecting alone; from here the stream's idle timeout takes over.
        deadline.cancel();
        state = State::Open;
        RealtimeTransportEvent opened;
        opened.kind = RealtimeTransportEvent::Kind::Opened;
        Emit(std::move(opened));
        // Runs as its own coroutine so that a write can proceed while a read is pending; Beast
        // allows one of each at a time. Text queued before it first runs is waiting in the outbox.
        net::co_spawn(io, WriteLoop(ws), net::detached);
        co_await ReadLoop(ws);
    }

    template <typename Socket>
    net::awaitable<void> ReadLoop(Socket& ws) {
        beast::flat_buffer buffer;
        while (true) {
            auto [error, size] = co_await ws.async_read(buffer, asTuple);
            if (state != State::Open) co_return;
            if (error) {
                RealtimeTransportEvent closed;
                closed.kind = RealtimeTransportEvent::Kind::Closed;
                // Once Close() has been called, the end counts as ours, however the read fails.
                closed.byPeer = !closeRequested;
                if (error == websocket::error::closed) {
                    auto why = ws.reason();
                    closed.reason = "closed with code " + std::to_string(why.code);
                    if (!why.reason.empty()) closed.reason += ": " + std::string(why.reason.data(), why.reason.size());
                } else if (error == websocket::error::message_too_big) {
                    closed.reason = "an incoming message was larger than " +
                                    std::to_string(endpoint.maxMessageBytes) + " bytes";
                    closed.byPeer = false;
                } else if (error == beast::error::timeout) {
                    closed.reason = "the server stopped answering";
                    closed.timedOut = true;
                } else {
                    closed.reason = error.message();
                }
                // Closing the socket also ends a write still in progress; Emit() then wakes the
                // writer if it is asleep.
                AbortSocket();
                Emit(std::move(closed));
                co_return;
            }
            RealtimeTransportEvent message;
            message.kind = RealtimeTransportEvent::Kind::Message;
            message.text = beast::buffers_to_string(buffer.data());
            message.binary = !ws.got_text();
            // async_read appends to the buffer, so without this the next message would begin with
            // the text of this one.
            buffer.consume(buffer.size());
            Emit(std::move(message));
        }
    }

    template <typename Socket>
    net::awaitable<void> WriteLoop(Socket& ws) {
        while (state == State::Open) {
            if (!outbox.empty()) {
                // net::buffer refers to the string without copying it, so it must outlive the
                // write. This local lives in the coroutine frame across the wait, and the outbox
                // holds just the frames not yet started.
                std::string text = std::move(outbox.front());
                outbox.pop_front();
                auto [error, size] = co_await ws.async_write(net::buffer(text), asTuple);
                if (error) co_return;  // the read side sees the broken connection and reports it
                continue;
            }
            // Reached only with an empty outbox: Send("a"), Send("b"), Close() puts out a, then b,
            // then the close frame.
            if (closeRequested) {
                auto [error] = co_await ws.async_close(websocket::close_code::normal, asTuple);
                // The read side ends with the peer's close frame; when the close itself failed
                // the connection is gone, and dropping the socket ends the read too.
                if (error) AbortSocket();
                co_return;
            }
            // Never expires by itself. No wake-up is lost: Send() and Close() run on the same
            // thread and cannot come between the checks above and this wait, and a cancel during a
            // write is made up for when the loop checks again.
            wake.expires_at(net::steady_timer::time_point::max());
            co_await wake.async_wait(asTuple);  // woken by Send or Close: no error to look at
        }
    }

    template <typename Socket>
    void Start(std::unique_ptr<Socket> created) {
        auto& ws = *created;
        // Only the pointer moves. The stream keeps its address, so the reference stays valid for
        // the coroutines.
        socket = std::move(created);
        Configure(ws);
        net::co_spawn(io, Connect(ws), net::detached);
    }
};

RealtimeTransport::RealtimeTransport() : impl(std::make_unique<Impl>()) {}

RealtimeTransport::~RealtimeTransport() {
    // Stop first so no handler runs while the streams go; the io_context then drops the
    // suspended coroutines as it is destroyed.
    impl->io.stop();
    impl->AbortSocket();
}

void RealtimeTransport::Open(RealtimeEndpoint endpoint) {
    // A second Open() is ignored, even after the first connection has ended, because the state
    // never returns to Idle.
    if (impl->state != Impl::State::Idle) return;
    impl->endpoint = std::move(endpoint);
    impl->state = Impl::State::Connecting;
    impl->deadline.expires_after(Seconds(impl->endpoint.connectTimeoutSeconds));
    // The raw pointer is enough, as the handler can only run from the io_context that the same
    // Impl owns.
    impl->deadline.async_wait([raw = impl.get()](beast::error_code error) {
        // Cancelling cannot recall a handler that is already queued without an error, so the state
        // is checked as well.
        if (error || raw->state != Impl::State::Connecting) return;
        raw->timedOut = true;
        raw->AbortSocket();
        raw->Fail("timed out");
    });
    if (impl->endpoint.secure) {
        std::string error;
        if (!impl->ConfigureTls(error)) {
            // The failure is queued before Open() returns; the caller finds it in TakeEvents()
            // like any other result.
            impl->Fail(std::move(error));
            return;
        }
        impl->Start(std::make_unique<TlsSocket>(impl->io, impl->tls));
    } else {
        impl->Start(std::make_unique<PlainSocket>(impl->io));
    }
}

void RealtimeTransport::Send(std::string text) {
    // Text is dropped while connecting and after Close(), not kept for later.
    if (impl->state != Impl::State::Open || impl->closeRequested) return;
    impl->outbox.push_back(std::move(text));
    // Wakes a sleeping writer; if it is busy writing, there is no wait to cancel and it finds the
    // text on its next pass.
    impl->wake.cancel();
}

void RealtimeTransport::Close() {
    switch (impl->state) {
        case Impl::State::Idle:
        case Impl::State::Done:
            return;
        case Impl::State::Connecting:
            // While the host name is still being resolved there is no open socket, so this does
            // nothing; Connect stops when it resumes and sees Done.
            impl->AbortSocket();
            impl->Fail("closed while connecting");
            return;
        case Impl::State::Open:
            if (impl->closeRequested) return;
            // Just a request: the write loop sends the close frame once the outbox is drained, and
            // the read loop reports Closed.
            impl->closeRequested = true;
            impl->wake.cancel();
            return;
    }
}

// Stays true during the closing handshake, although Send() drops text by then.
bool RealtimeTransport::IsOpen() const { return impl->state == Impl::State::Open; }

bool RealtimeTransport::IsActive() const {
    return impl->state == Impl::State::Connecting || impl->state == Impl::State::Open;
}

void RealtimeTransport::Run(double maxWaitSeconds) {
    impl->io.poll();
    // Events that were not taken also count, so Run() does not wait until TakeEvents() has emptied
    // the list.
    if (!impl->events.empty() || maxWaitSeconds <= 0) return;
    auto until = std::chrono::steady_clock::now() + Seconds(maxWaitSeconds);
    while (impl->events.empty()) {
        auto now = std::chrono::steady_clock::now();
        if (now >= until) break;
        // A handler may finish without an event, as when name resolution ends, so the loop waits
        // again for what is left: with a limit of 0.5 seconds and a handler at 0.1, the next wait
        // is at most 0.4.
        impl->io.run_one_for(until - now);
    }
    // Handlers that became ready together with the one that woke us belong to the same batch.
    impl->io.poll();
}

// Hands over the whole batch and leaves an empty list, so each event is returned once.
std::vector<RealtimeTransportEvent> RealtimeTransport::TakeEvents() { return std::exchange(impl->events, {}); }

bool RealtimeTransport::HasEvents() const { return !impl->events.empty(); }
