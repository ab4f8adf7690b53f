#pragma once
// Where the game server is and how to talk to it; shared by the HTTP client and the socket.
#include <cstddef>
#include <string>

struct NakamaConnectionSettings {
    std::string scheme = "http";     // "http" or "https"; the socket uses ws/wss to match
    std::string host = "127.0.0.1";
    int port = 7350;
    // The key the server accepts on authenticate and refresh. This is the server's stock
    // value; a deployment sets its own from the online-services configuration.
    std::string serverKey = "defaultkey";
    double timeoutSeconds = 10;      // per request, connection included
    // PEM certificates to trust for https/wss in place of the system's store (tests trust a
    // certificate they made themselves). Empty: the system's store.
    std::string trustedCertificatesPem;
    size_t maxReplyBytes = 8 * 1024 * 1024;  // a larger reply is refused as malformed

    [[nodiscard]] bool UsesTls() const { return scheme == "https"; }
    // "http://127.0.0.1:7350" (no trailing slash)
    [[nodiscard]] std::string BaseUrl() const {
        return scheme + "://" + HostForUrl() + ":" + std::to_string(port);
    }
    // The socket's URL without its query: "ws://127.0.0.1:7350/ws"
    [[nodiscard]] std::string SocketUrl() const {
        return std::string(UsesTls() ? "wss" : "ws") + "://" + HostForUrl() + ":" + std::to_string(port) + "/ws";
    }

private:
    // An IPv6 literal goes in brackets inside a URL.
    [[nodiscard]] std::string HostForUrl() const {
        if (host.find(':') != std::string::npos && host.front() != '[') return "[" + host + "]";
        return host;
    }
};
