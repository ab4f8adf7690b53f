#pragma once
// The replies the game's own procedures give on the test server: a refusal as {"status": false,
// "code": HTTP code, "message": why}, a plain {"status": true}, and a text member read safely.
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TestServer.h"

namespace TestServerRpcReplies {

inline TestRpcReply Refused(int code, const std::string& why) {
    return TestRpcReply::Ok(nlohmann::json{{"status", false}, {"code", code}, {"message", why}}.dump());
}

inline TestRpcReply Done() { return TestRpcReply::Ok(nlohmann::json{{"status", true}}.dump()); }

// The member's text; empty when it is missing or no string.
inline std::string Text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace TestServerRpcReplies
