/*
 * Answers the friend-removal and group procedures by checking and changing the test server's
 * world. InstallRpcs registers handlers that hold weak pointers to the shared state, so they
 * answer "gone" once the owning object and its state are destroyed. A group handler parses its
 * payload and, where it charges, reads the price under this state's own mutex; create, update and
 * rename then do their checks and changes inside a single World().With call. Malformed payloads
 * end in TestRpcReply::Fail, while broken rules of create, update and rename come back as an Ok
 * reply with status false.
 */
#include "tests/support/TestServerSocial.h"

#include <mutex>
#include <utility>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerRpcReplies.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerRelay.h"
#include "tests/support/TestServerTokens.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::json;
using Data = TestServerWorld::Data;

constexpr int32_t kFriendRemovalCode = 202;
constexpr int32_t kGroupRemovalCode = 203;

using TestServerRpcReplies::Done;
using TestServerRpcReplies::Refused;
using TestServerRpcReplies::Text;

// The price at config → key → "cost" → "currencies": (wallet key, amount), the gems when set.
std::pair<std::string, int64_t> PriceOf(const Json& config, const char* key) {
    // A level missing from the config falls back to an empty object, so an absent price ends as 0
    // coins. With the default config, creating costs 5000 coins because its gems are 0, and
    // renaming costs 20 gems, its 2000 coins being ignored.
    const Json currencies = config.value(key, Json::object()).value("cost", Json::object()).value("currencies", Json::object());
    const int64_t gems = currencies.value("gems", 0);
    if (gems >= 1) return {"gems", gems};
    // A negative amount is raised to 0, so a charge can't add coins to the wallet.
    return {"coins", std::max<int64_t>(0, currencies.value("coins", 0))};
}

// Takes the price from the caller's wallet; false when it holds less.
bool Charge(Data& data, const std::string& userId, const std::pair<std::string, int64_t>& price) {
    auto account = data.accounts.find(userId);
    // A caller without an account is refused even when the price is 0.
    if (account == data.accounts.end()) return false;
    Json wallet = Json::parse(account->second.wallet, nullptr, false);
    // Wallet text that does not parse counts as an empty wallet, which can pay only a price of 0.
    if (!wallet.is_object()) wallet = Json::object();
    const int64_t held = wallet.value(price.first, 0);
    if (held < price.second) return false;
    // Only the paid currency is rewritten: 6000 coins less 5000 leaves 1000, and other entries
    // stay. The money goes at once and nothing here gives it back, so callers charge after their
    // last check.
    wallet[price.first] = held - price.second;
    account->second.wallet = wallet.dump();
    return true;
}

// Names are compared exactly, upper and lower case apart. exceptId leaves out the group being
// renamed, so its present name is not taken for a duplicate.
bool NameTaken(const Data& data, const std::string& name, const std::string& exceptId = {}) {
    for (const auto& [id, group] : data.groups) {
        if (group.name == name && id != exceptId) return true;
    }
    return false;
}

// The caller's state in the group: 0 owner, 1 deputy, 2 member, 3 asked; none outside.
std::optional<int32_t> StateIn(const TestGroup& group, const std::string& userId) {
    for (const auto& [member, state] : group.members) {
        if (member == userId) return state;
    }
    return std::nullopt;
}

// Replaces the settings as a set: a missing text member clears its field and a missing "open"
// closes the group. Only max_count keeps its former value when left out.
void ApplySettings(TestGroup& group, const Json& settings) {
    group.name = Text(settings, "name");
    group.langTag = Text(settings, "location");
    group.description = Text(settings, "description");
    group.avatarUrl = Text(settings, "avatar_url");
    group.maxCount = settings.value("max_count", group.maxCount);
    group.open = settings.value("open", false);
}

}  // namespace

struct TestServerSocial::Impl {
    Impl(TestServer& server, TestServerRealtime& realtime) : server(server), realtime(realtime) {}

    TestServer& server;
    TestServerRealtime& realtime;
    // Guards groupConfig alone; group and account data are reached through the world.
    std::mutex mutex;
    Json groupConfig = DefaultGroupConfig();

    // Hands out a copy, so the mutex is free again before the caller works on the world.
    Json Config() {
        std::lock_guard lock(mutex);
        return groupConfig;
    }

    TestRpcReply GroupSendNotification(const TestRpcCall& call) {
        const Json body = Json::parse(call.payload, nullptr, false);
        if (!body.is_object()) return TestRpcReply::Fail("the payload is no JSON object", 3);
        // contains comes first because a const JSON object must not be indexed with a missing key,
        // and the integer test comes before get, which would throw on text.
        if (!body.contains("code") || !body["code"].is_number_integer() || body["code"].get<int64_t>() != kGroupRemovalCode) {
            return TestRpcReply::Fail("this procedure sends only code 203", 3);
        }
        const std::string groupId = Text(body, "group_id");
        auto group = server.World().Group(groupId);
        if (!group) return TestRpcReply::Fail("no such group", 5);
        // An empty optional also differs from 0, so callers outside the group are refused along
        // with deputies and members.
        if (StateIn(*group, call.userId) != 0) return TestRpcReply::Fail("only the group's owner sends to it", 7);
        Notification note;
        note.subject = Text(body, "subject");
        note.content = body.value("content", Json::object()).dump();
        note.code = kGroupRemovalCode;
        note.senderId = call.userId;
        note.persistent = body.value("persistent", false);
        // States 0 to 2 are in the group and 3 has only asked to join. With an owner at 0, a
        // member at 2 and an asker at 3, only the member is sent the note. The delivery result is
        // dropped, so the reply does not depend on it.
        for (const auto& [member, state] : group->members) {
            if (member != call.userId && state <= 2) (void)TestServerRelay::Deliver(server, realtime, member, note);
        }
        return Done();
    }

    TestRpcReply GroupCreate(const TestRpcCall& call) {
        const Json body = Json::parse(call.payload, nullptr, false);
        if (!body.is_object()) return TestRpcReply::Fail("the payload is no JSON object", 3);
        const auto price = PriceOf(Config(), "create_group");
        return server.World().With([&](Data& data) {
            const std::string name = Text(body, "name");
            if (name.empty()) return Refused(400, "the group needs a name");
            if (NameTaken(data, name)) return Refused(409, "a group of that name exists");
            for (const auto& [id, group] : data.groups) {
                // A pending request, state 3, does not stop the caller from creating a group;
                // states 0 to 2 do.
                if (auto state = StateIn(group, call.userId); state && *state <= 2) return Refused(409, "already in a group");
            }
            // Charged after the other checks, since a later refusal would cost the caller the
            // price for nothing.
            if (!Charge(data, call.userId, price)) return Refused(402, "not enough currency");
            TestGroup group;
            group.id = detail::NewUuid();
            group.creatorId = call.userId;
            ApplySettings(group, body);
            group.createTime = group.updateTime = TestServerWorld::Now();
            group.members.emplace_back(call.userId, 0);
            // std::move is only a cast here; the members move in the assignment, after group.id
            // has served as the key.
            data.groups[group.id] = std::move(group);
            return Done();
        });
    }

    TestRpcReply GroupUpdate(const TestRpcCall& call) {
        const Json body = Json::parse(call.payload, nullptr, false);
        if (!body.is_object() || !body.contains("group_data") || !body["group_data"].is_object()) {
            return TestRpcReply::Fail("the payload is malformed", 3);
        }
        return server.World().With([&](Data& data) {
            auto it = data.groups.find(Text(body, "id"));
            if (it == data.groups.end()) return Refused(404, "no such group");
            auto state = StateIn(it->second, call.userId);
            // Owner 0 and deputy 1 pass; member 2, asker 3 and outsiders do not.
            if (!state || *state > 1) return Refused(403, "only the owner or a deputy edits the group");
            ApplySettings(it->second, body["group_data"]);
            it->second.updateTime = TestServerWorld::Now();
            return Done();
        });
    }

    TestRpcReply GroupChangeName(const TestRpcCall& call) {
        const Json body = Json::parse(call.payload, nullptr, false);
        if (!body.is_object()) return TestRpcReply::Fail("the payload is no JSON object", 3);
        const auto price = PriceOf(Config(), "change_group_name");
        return server.World().With([&](Data& data) {
            auto it = data.groups.find(Text(body, "id"));
            if (it == data.groups.end()) return Refused(404, "no such group");
            if (StateIn(it->second, call.userId) != 0) return Refused(403, "only the owner renames the group");
            const std::string name = Text(body, "name");
            if (name.empty()) return Refused(400, "the group needs a name");
            if (NameTaken(data, name, it->first)) return Refused(409, "a group of that name exists");
            // Last of the checks, as in GroupCreate, so a refused rename leaves the wallet as it
            // was.
            if (!Charge(data, call.userId, price)) return Refused(402, "not enough currency");
            it->second.name = name;
            // Unlike in ApplySettings, a missing "open" keeps the group's present value.
            it->second.open = body.value("open", it->second.open);
            it->second.updateTime = TestServerWorld::Now();
            return Done();
        });
    }
};

TestServerSocial::TestServerSocial(TestServer& server, TestServerRealtime& realtime)
    : impl(std::make_shared<Impl>(server, realtime)) {}

TestServerSocial::~TestServerSocial() = default;

Json TestServerSocial::DefaultGroupConfig() {
    return Json::parse(R"({"create_group": {"cost": {"currencies": {"coins": 5000, "gems": 0}}},
                           "change_group_name": {"cost": {"currencies": {"coins": 2000, "gems": 20}}}})");
}

// Replaces the config whole: a price left out of the new one becomes 0 coins, not the default.
void TestServerSocial::SetGroupConfig(Json config) {
    std::lock_guard lock(impl->mutex);
    impl->groupConfig = std::move(config);
}

void TestServerSocial::InstallRpcs() {
    std::weak_ptr<Impl> weak = impl;
    // Wraps a member function as a handler. The lock on the weak pointer keeps the state alive for
    // the length of one call, even if the owner goes meanwhile.
    const auto install = [&](const char* id, TestRpcReply (Impl::*procedure)(const TestRpcCall&)) {
        impl->server.OnRpc(id, [weak, procedure](const TestRpcCall& call) {
            auto self = weak.lock();
            return self ? ((*self).*procedure)(call) : TestRpcReply::Fail("gone");
        });
    };
    impl->server.OnRpc("send_custom_notification", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        return self ? TestServerRelay::Relay(self->server, self->realtime, call, kFriendRemovalCode) : TestRpcReply::Fail("gone");
    });
    impl->server.OnRpc("group_config_get", [weak](const TestRpcCall&) {
        auto self = weak.lock();
        return self ? TestRpcReply::Ok(self->Config().dump()) : TestRpcReply::Fail("gone");
    });
    install("group_send_notification", &Impl::GroupSendNotification);
    install("group_create", &Impl::GroupCreate);
    install("group_update", &Impl::GroupUpdate);
    install("group_change_name", &Impl::GroupChangeName);
}
