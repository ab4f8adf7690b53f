#include "tests/support/TestServerParty.h"

#include <nlohmann/json.hpp>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerMatches.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::json;

TestRpcReply Refused(const std::string& why) {
    return TestRpcReply::Ok(Json{{"match_id", ""}, {"error", why}}.dump());
}

std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

struct TestServerParty::Impl {
    TestServer& server;
    TestServerRealtime& realtime;
    TestServerMatches& matches;

    Impl(TestServer& server, TestServerRealtime& realtime, TestServerMatches& matches)
        : server(server), realtime(realtime), matches(matches) {}

    TestRpcReply CreateFullMatch(const TestRpcCall& call) {
        const Json payload = Json::parse(call.payload, nullptr, false);
        if (!payload.is_object()) return TestRpcReply::Fail("the payload is no JSON object", 3);
        const std::string arenaName = Text(payload, "arenaName");
        auto party = realtime.PartyOfUser(call.userId);
        if (!party) return Refused("not in a party");
        if (party->leader.userId != call.userId) return Refused("only the party leader may start the match");
        if (static_cast<int32_t>(party->presences.size()) != party->maxSize) return Refused("the party is not full");
        std::vector<std::string> userIds;
        for (const auto& presence : party->presences) userIds.push_back(presence.userId);
        const std::string matchId = matches.CreateMatch(arenaName, userIds);
        if (matchId.empty()) return Refused("the party does not fit the arena " + arenaName);
        return TestRpcReply::Ok(Json{{"match_id", matchId}}.dump());
    }

    TestRpcReply SendPartyInvite(const TestRpcCall& call) {
        const Json body = Json::parse(call.payload, nullptr, false);
        if (!body.is_object()) return TestRpcReply::Fail("the payload is no JSON object", 3);
        const Json route = body.value("nakamaRPCSenderReceiverPayload", Json::object());
        const Json note = body.value("nakamaRPCNotificationPayload", Json::object());
        if (!route.is_object() || !note.is_object()) return TestRpcReply::Fail("the invitation is malformed", 3);
        if (Text(route, "senderUserId") != call.userId) return TestRpcReply::Fail("the sender is not the caller", 7);
        const std::string receiver = Text(route, "receiverUserId");
        if (!server.World().Account(receiver)) return TestRpcReply::Fail("no such receiver", 5);
        TestNotification notification;
        notification.userId = receiver;
        notification.subject = Text(note, "subject");
        notification.content = Text(note, "content");
        notification.code = note.value("code", 0);
        notification.senderId = call.userId;
        notification.persistent = note.value("persistent", false);
        notification.createTime = TestServerWorld::Now();
        notification.id = server.World().AddNotification(notification);
        Notification pushed{notification.id,       notification.subject,    notification.content, notification.code,
                            notification.senderId, notification.createTime, notification.persistent};
        (void)realtime.Push(receiver, std::vector<Notification>{pushed});
        return TestRpcReply::Ok(Json{{"status", true}}.dump());
    }
};

TestServerParty::TestServerParty(TestServer& server, TestServerRealtime& realtime, TestServerMatches& matches)
    : impl(std::make_shared<Impl>(server, realtime, matches)) {}

TestServerParty::~TestServerParty() = default;

void TestServerParty::InstallRpcs() {
    std::weak_ptr<Impl> weak = impl;
    impl->server.OnRpc("create_full_match", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        return self ? self->CreateFullMatch(call) : TestRpcReply::Fail("gone");
    });
    impl->server.OnRpc("send_party_invite", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        return self ? self->SendPartyInvite(call) : TestRpcReply::Fail("gone");
    });
}
