#pragma once
// GameExtensions: a GET with a time limit.
#include <optional>
#include <string>

#include "engine/Task.h"

class HttpTransport;

namespace GameExtensions {

// GETs `uri` within `timeoutSeconds` and gives the body of a successful reply; none for a
// time-out, a failed connection, an error status or a reply too large to take.
[[nodiscard]] Task<std::optional<std::string>> GetRequest(std::string uri, double timeoutSeconds,
                                                          HttpTransport& transport);

}  // namespace GameExtensions
