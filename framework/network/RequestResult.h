#pragma once
// The outcome of a call of the REST helper. A refused status keeps the real status code and the
// reply body as the error message, so a caller can tell a refusal (409) from a failure (0).
#include <optional>
#include <string>

struct RequestError {
    std::string Status = "Failed";
    std::string ErrorMessage;  // the refused reply's body, or why no reply came
};

struct RequestResult {
    std::optional<std::string> Result;  // the body, only for an accepted status
    int StatusCode = 0;                 // 0 when no reply was read
    std::optional<RequestError> Error;  // set whenever Result is not
};
