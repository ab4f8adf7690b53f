/*
 * Converts both notification records to and from JSON through the hooks that nlohmann::json finds
 * by argument type; reading gives an absent member its default but refuses a value that is not an
 * object.
 */
#include "server/NakamaRPCPayloads.h"

#include <nlohmann/json.hpp>

#include "server/ServerJson.h"

using json = nlohmann::ordered_json;

void to_json(json& out, const NakamaRPCSenderReceiverPayload& p) {
    out = json{{"senderUserId", p.senderUserId}, {"receiverUserId", p.receiverUserId}};
}

void from_json(const json& in, NakamaRPCSenderReceiverPayload& p) {
    if (!in.is_object()) throw ServerJsonError("the sender and receiver are not a JSON object");
    p.senderUserId = ServerJson::ReadString(in, "senderUserId", "");
    p.receiverUserId = ServerJson::ReadString(in, "receiverUserId", "");
}

void to_json(json& out, const NakamaRPCNotificationPayload& p) {
    // The content is written as a string, so JSON text inside it is escaped, not nested.
    out = json{{"subject", p.subject}, {"content", p.content}, {"code", p.code}, {"persistent", p.persistent}};
}

// {"code": 3} reads as code 3, empty texts and not persistent.
void from_json(const json& in, NakamaRPCNotificationPayload& p) {
    if (!in.is_object()) throw ServerJsonError("the notification is not a JSON object");
    p.subject = ServerJson::ReadString(in, "subject", "");
    p.content = ServerJson::ReadString(in, "content", "");
    p.code = ServerJson::ReadInt32(in, "code", 0);
    p.persistent = ServerJson::ReadBool(in, "persistent", false);
}
