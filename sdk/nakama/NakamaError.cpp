/*
 * Builds error values and turns them into one line of text. Only Server carries an HTTP status and
 * a code; the other factories leave both at zero, and ToString drops a zero from its text.
 */
#include "sdk/nakama/NakamaError.h"

const char* NakamaErrorKindName(NakamaErrorKind kind) {
    switch (kind) {
        case NakamaErrorKind::None: return "no error";
        case NakamaErrorKind::Transport: return "transport failure";
        case NakamaErrorKind::Server: return "server refusal";
        case NakamaErrorKind::Disconnected: return "disconnected";
        case NakamaErrorKind::Timeout: return "timed out";
        case NakamaErrorKind::Decode: return "malformed reply";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "unknown error";
}

NakamaError NakamaError::Transport(std::string message) {
    return {NakamaErrorKind::Transport, 0, 0, std::move(message)};
}
NakamaError NakamaError::Timeout(std::string message) { return {NakamaErrorKind::Timeout, 0, 0, std::move(message)}; }
NakamaError NakamaError::Disconnected(std::string message) {
    return {NakamaErrorKind::Disconnected, 0, 0, std::move(message)};
}
NakamaError NakamaError::Decode(std::string message) { return {NakamaErrorKind::Decode, 0, 0, std::move(message)}; }
NakamaError NakamaError::Server(int httpStatus, int grpcCode, std::string message) {
    return {NakamaErrorKind::Server, httpStatus, grpcCode, std::move(message)};
}

std::string NakamaError::ToString() const {
    std::string text = NakamaErrorKindName(kind);
    // Each number appears only when it is not zero: Server(404, 5, "x") reads "server refusal
    // (HTTP 404, code 5): x", while status 0 and code 3 read "server refusal (code 3): x".
    if (httpStatus != 0 || grpcCode != 0) {
        text += " (";
        if (httpStatus != 0) text += "HTTP " + std::to_string(httpStatus);
        if (httpStatus != 0 && grpcCode != 0) text += ", ";
        if (grpcCode != 0) text += "code " + std::to_string(grpcCode);
        text += ")";
    }
    if (!message.empty()) text += ": " + message;
    return text;
}
