/*
 * Delivers notifications between test players: one function stores a notification and then pushes
 * it, the other checks a relay request and hands its contents to the first. Both share the
 * server's world for accounts and stored notifications, while the socket push goes through the
 * real-time side.
 */
#include "tests/support/TestServerRelay.h"

#include <nlohmann/json.hpp>

#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

namespace TestServerRelay {

using Json = nlohmann::json;

// The notification is taken by value, so the time and id filled in here reach the push but not the
// caller's copy.
std::string Deliver(TestServer& server, TestServerRealtime& realtime, const std::string& userId, Notification note) {
    TestNotification stored;
    stored.userId = userId;
    stored.subject = note.subject;
    stored.content = note.content;
    stored.code = note.code;
    stored.senderId = note.senderId;
    stored.persistent = note.persistent;
    stored.createTime = TestServerWorld::Now();
    note.createTime = stored.createTime;
    // Storing comes first because it yields the id that the pushed copy carries. The push result
    // is ignored, so the stored notification remains for a user it didn't reach.
    note.id = server.World().AddNotification(stored);
    (void)realtime.Push(userId, std::vector<Notification>{note});
    return note.id;
}

TestRpcReply Relay(TestServer& server, TestServerRealtime& realtime, const TestRpcCall& call, int32_t code) {
    const Json body = Json::parse(call.payload, nullptr, false);
    if (!body.is_object()) return TestRpcReply::Fail("the payload is no JSON object", 3);
    const Json route = body.value("nakamaRPCSenderReceiverPayload", Json::object());
    const Json note = body.value("nakamaRPCNotificationPayload", Json::object());
    if (!route.is_object() || !note.is_object()) return TestRpcReply::Fail("the notification is malformed", 3);
    const auto text = [](const Json& object, const char* key) {
        auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const auto codeIt = note.find("code");
    // Compares in 64 bits, so a large number such as 4294967297 can't be narrowed to 1 and pass as
    // that code.
    if (codeIt == note.end() || !codeIt->is_number_integer() || codeIt->get<int64_t>() != code) {
        return TestRpcReply::Fail("this procedure sends only code " + std::to_string(code), 3);
    }
    const std::string receiver = text(route, "receiverUserId");
    if (receiver.empty() || !server.World().Account(receiver)) return TestRpcReply::Fail("no such receiver", 5);
    Notification sent;
    sent.subject = text(note, "subject");
    sent.content = text(note, "content");
    sent.code = code;
    sent.senderId = call.userId;  // never the body's sender
    sent.persistent = note.value("persistent", false);
    (void)Deliver(server, realtime, receiver, sent);
    return TestRpcReply::Ok(Json{{"status", true}}.dump());
}

}  // namespace TestServerRelay
