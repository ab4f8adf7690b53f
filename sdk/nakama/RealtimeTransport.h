#pragma once
// One WebSocket connection of text frames, run on the caller's thread: nothing happens
// between calls to Run(), and what happened comes out of TakeEvents() in order.
//
// Boost stays in RealtimeTransport.cpp: a unit that instantiates Beast's WebSocket client is
// slow and heavy to compile, so nothing else may include it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct RealtimeEndpoint {
    bool secure = false;  // wss: TLS with the peer's certificate checked
    std::string host = "127.0.0.1";
    uint16_t port = 7350;
    std::string target = "/ws";                   // path and query of the upgrade request
    std::vector<std::string> upgradeHeaders;      // extra "Name: value" lines
    double connectTimeoutSeconds = 30;            // resolve, TCP, TLS and upgrade together
    std::string trustedCertificatePem;            // trusted in addition to the system's roots
    size_t maxMessageBytes = 1024 * 1024;         // a larger incoming frame ends the connection
    // With no frame from the peer for this long the transport pings, and it closes the
    // connection when the peer stays silent as long again. 0: never.
    double keepAliveSeconds = 30;
};

struct RealtimeTransportEvent {
    enum class Kind {
        Opened,      // the upgrade succeeded
        OpenFailed,  // the connection never opened; `reason`, `httpStatus`, `timedOut`
        Message,     // a text frame arrived; `text`
        Closed,      // an open connection ended (either side or broken); `reason`
    };
    Kind kind = Kind::Message;
    std::string text;
    std::string reason;
    int httpStatus = 0;    // the refused upgrade's HTTP status, when there was a reply
    bool timedOut = false;
    bool binary = false;   // Message: a binary frame rather than a text frame
    bool byPeer = false;   // Closed: the peer sent a close frame or dropped the connection
};

class RealtimeTransport {
public:
    RealtimeTransport();
    // Drops the connection at once; no event is produced after this.
    ~RealtimeTransport();
    RealtimeTransport(const RealtimeTransport&) = delete;
    RealtimeTransport& operator=(const RealtimeTransport&) = delete;

    // Starts connecting; Opened or OpenFailed follows. Only once per transport.
    void Open(RealtimeEndpoint endpoint);
    // Queues one text frame; frames go out in order. Ignored unless open.
    void Send(std::string text);
    // Starts the closing handshake, after the frames already queued; Closed follows. While
    // connecting it gives up at once with OpenFailed.
    void Close();

    [[nodiscard]] bool IsOpen() const;
    // True from Open() until OpenFailed or Closed has been produced.
    [[nodiscard]] bool IsActive() const;

    // Runs ready network work, then waits up to maxWaitSeconds for more, returning early
    // as soon as at least one event is ready.
    void Run(double maxWaitSeconds);
    [[nodiscard]] std::vector<RealtimeTransportEvent> TakeEvents();
    [[nodiscard]] bool HasEvents() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
