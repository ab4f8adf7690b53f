/*
 * Turns a reply's JSON text into a success flag, code and message. ReadStatusTriple does its work
 * inside ReadServerJson, so whatever it throws comes back as an error value.
 */
#include "server/StatusTriple.h"

#include <nlohmann/json.hpp>

#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

std::string Message(const json& reply, const StatusMessage& rule) {
    if (!rule.fromReply) return {};
    auto it = reply.find("message");
    // The fallback serves only a missing key; a null message is present and becomes the text
    // "null".
    if (it == reply.end()) return rule.fallback;
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

NakamaResult<StatusTriple> ReadStatusTriple(std::string_view payload, const StatusMessages& messages,
                                            std::string_view context) {
    return ReadServerJson<StatusTriple>(context, [&] {
        const json reply = ServerJson::ParseObject(payload, "reply");
        // A missing status counts as failure: {"code": 409} gives (false, 409, failure message).
        if (auto status = reply.find("status"); status != reply.end()) {
            if (!status->is_boolean()) throw ServerJsonError("\"status\" is not a boolean");
            if (status->get<bool>()) return StatusTriple{true, 200, Message(reply, messages.success)};
        }
        int code = 404;
        if (auto found = reply.find("code"); found != reply.end()) {
            if (!found->is_number_integer()) throw ServerJsonError("\"code\" is not an integer");
            code = ServerJson::ToInt32(*found, "code");
        }
        return StatusTriple{false, code, Message(reply, messages.failure)};
    });
}
