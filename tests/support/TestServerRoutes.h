#pragma once
// The default behaviour of every HTTP route of the test server, over its world.
#include <functional>
#include <string>

#include "tests/support/TestServer.h"

namespace detail {
using AddRoute = std::function<void(const std::string& method, const std::string& pattern, TestHttpHandler)>;
void AddDefaultRoutes(TestServer& server, const AddRoute& add);
// The HTTP status the gateway gives for a gRPC code.
[[nodiscard]] int HttpStatusForGrpcCode(int code);
}  // namespace detail
