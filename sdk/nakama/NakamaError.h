#pragma once
// What went wrong with a call to the game server. A refusal by the server (its HTTP status and
// code) and a failure of the transport are kept apart by `kind`, so a caller can tell "the
// server said no" from "we never got an answer".
#include <cstdint>
#include <stdexcept>
#include <string>

enum class NakamaErrorKind {
    None,          // no error: the call succeeded
    Transport,     // no usable answer: refused connection, TLS failure, broken stream
    Server,        // the server answered with a refusal (HTTP status and/or server code)
    Disconnected,  // the socket closed while the request waited
    Timeout,       // no answer within the time limit
    Decode,        // an answer came but it is not what the protocol says (bad JSON, wrong types)
};

[[nodiscard]] const char* NakamaErrorKindName(NakamaErrorKind kind);

struct NakamaError {
    NakamaErrorKind kind = NakamaErrorKind::None;
    int httpStatus = 0;  // 0 when there was no HTTP answer (socket calls, transport failures)
    int grpcCode = 0;    // the server's code: gRPC code over HTTP, the socket's error code on the socket
    std::string message;

    [[nodiscard]] static NakamaError Transport(std::string message);
    [[nodiscard]] static NakamaError Timeout(std::string message);
    [[nodiscard]] static NakamaError Disconnected(std::string message = "disconnected");
    [[nodiscard]] static NakamaError Decode(std::string message);
    [[nodiscard]] static NakamaError Server(int httpStatus, int grpcCode, std::string message);

    // One line for logs and exceptions, e.g. "server refusal (HTTP 401, code 16): Auth token invalid".
    // It holds only what the server or the transport said; no request data.
    [[nodiscard]] std::string ToString() const;
};

// For callers that prefer exceptions (the game's facade turns a failed call into one).
class NakamaException : public std::runtime_error {
public:
    explicit NakamaException(NakamaError error) : std::runtime_error(error.ToString()), error(std::move(error)) {}
    [[nodiscard]] const NakamaError& Error() const { return error; }

private:
    NakamaError error;
};
