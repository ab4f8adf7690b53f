#pragma once
// HTTP requests over libcurl's multi interface, driven from the main loop's network pump: no
// thread of its own, and each request's completion resumes its awaiting task on the main loop.
// With https the peer's certificate and host name are verified, against the system's store
// or the certificates the caller trusts instead.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/MainLoop.h"
#include "engine/Task.h"

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 10;       // the whole request, connection included; <= 0: no limit
    std::string trustedCertificatesPem;  // empty: the system's store
    size_t maxResponseBytes = 8 * 1024 * 1024;
};

struct HttpResponse {
    enum class Outcome {
        Completed,   // an HTTP answer came (any status)
        Failed,      // no answer: connection refused, TLS failure, broken transfer
        TimedOut,
        TooLarge,    // the answer passed maxResponseBytes and was cut off
        Cancelled,   // the transport went away first
    };
    Outcome outcome = Outcome::Failed;
    long status = 0;
    std::string body;
    std::string error;  // for a failure: what libcurl said

    [[nodiscard]] bool Completed() const { return outcome == Outcome::Completed; }
};

class HttpTransport {
public:
    // Pumps on `loop` (the current loop when null) for as long as the transport lives.
    explicit HttpTransport(MainLoop* loop = nullptr);
    ~HttpTransport();  // requests still running complete with Outcome::Cancelled
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Never throws; every failure is in the response.
    [[nodiscard]] Task<HttpResponse> Send(HttpRequest request);

    [[nodiscard]] size_t Pending() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
