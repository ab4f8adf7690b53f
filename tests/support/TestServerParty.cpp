/*
 * Answers two party procedures on the test server. A request to start a match is checked against
 * the caller's current party, whose members are then handed to TestServerMatches to be seated; an
 * invitation is passed on to the relay. The handlers reach the shared state through weak pointers
 * and reply with a failure once it is gone.
 */
#include "tests/support/TestServerParty.h"

#include <nlohmann/json.hpp>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerMatches.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerRelay.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::json;

// The call itself succeeds, and the empty match id with a reason tells the caller that no match
// was made. Only a malformed payload is answered with a failed call.
TestRpcReply Refused(const std::string& why) {
    return TestRpcReply::Ok(Json{{"match_id", ""}, {"error", why}}.dump());
}

// A missing key and a value that is not a string both give an empty string, so callers need no
// type checks.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

struct TestServerParty::Impl {
    // References, not owned: all three objects must outlive this one.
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
        // Compares the party with its own limit, not with the arena. A full party of two asking
        // for an arena of four passes here and is refused below, when CreateMatch returns an empty
        // id.
        if (static_cast<int32_t>(party->presences.size()) != party->maxSize) return Refused("the party is not full");
        std::vector<std::string> userIds;
        // The order of the presences becomes the seat order of the match.
        for (const auto& presence : party->presences) userIds.push_back(presence.userId);
        const std::string matchId = matches.CreateMatch(arenaName, userIds);
        if (matchId.empty()) return Refused("the party does not fit the arena " + arenaName);
        return TestRpcReply::Ok(Json{{"match_id", matchId}}.dump());
    }

    TestRpcReply SendPartyInvite(const TestRpcCall& call) {
        constexpr int32_t kPartyInvitationCode = 201;
        return TestServerRelay::Relay(server, realtime, call, kPartyInvitationCode);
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
