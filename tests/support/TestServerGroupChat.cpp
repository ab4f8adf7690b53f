/*
 * Serves group membership lookups, join requests and message removal on a test server, and can
 * seed a ready-made group with its chat. Groups, accounts and messages live in the server's world,
 * and each procedure does its checks and changes inside one World().With call. A posted or removed
 * message is copied out of that call and handed to ChannelMessagePosted afterwards, so the
 * announcement follows the stored change. Member states run from 0 for the owner through 1 for a
 * deputy and 2 for a member to 3 for a waiting join request.
 */
#include "tests/support/TestServerGroupChat.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerRpcReplies.h"
#include "tests/support/TestServerTokens.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::json;
using Data = TestServerWorld::Data;

// The one content type that MessageSend accepts.
constexpr const char* kJoinRequestType = "GroupJoinRequestData";
constexpr int32_t kChatCode = 0;
constexpr int32_t kRemoveCode = 2;

using TestServerRpcReplies::Done;
using TestServerRpcReplies::Refused;
using TestServerRpcReplies::Text;

// Empty when the user has no entry in the group; a waiting request does have one, with state 3, so
// callers must look at the value too.
std::optional<int32_t> StateIn(const TestGroup& group, const std::string& userId) {
    for (const auto& [member, state] : group.members) {
        if (member == userId) return state;
    }
    return std::nullopt;
}

// Nakama's channel id for a group: mode 3, the group id, then two empty parts, so "g1" gives
// "3.g1..". Posting, removing and the fixture all build it here, which keeps their ids equal.
std::string ChannelIdOf(const std::string& groupId) { return "3." + groupId + ".."; }

}  // namespace

struct TestServerGroupChat::Impl {
    explicit Impl(TestServer& server) : server(server) {}
    TestServer& server;

    // Looks up the user named in the payload, who need not be the caller, and answers with the
    // first group found.
    TestRpcReply UserHasGroup(const TestRpcCall& call) {
        const Json body = Json::parse(call.payload, nullptr, false);
        if (!body.is_object()) return TestRpcReply::Fail("the payload is no JSON object", 3);
        const std::string userId = Text(body, "user_id");
        return server.World().With([&](Data& data) {
            for (const auto& [id, group] : data.groups) {
                const auto state = StateIn(group, userId);
                // A waiting request does not count as having a group.
                if (!state || *state > 2) continue;
                const Json found{{"group", {{"id", group.id}, {"name", group.name}, {"avatar_url", group.avatarUrl}}},
                                 {"state", {{"value", *state}}}};
                // The message is text in both outcomes: the JSON of the group and state here, or
                // the word "false" when no group is found.
                return TestRpcReply::Ok(Json{{"status", true}, {"message", found.dump()}}.dump());
            }
            return TestRpcReply::Ok(Json{{"status", true}, {"message", "false"}}.dump());
        });
    }

    // Posts a join request, which both adds the caller to the group as waiting and stores the
    // message in its chat.
    TestRpcReply MessageSend(const TestRpcCall& call) {
        const Json body = Json::parse(call.payload, nullptr, false);
        if (!body.is_object() || !body.contains("content") || !body["content"].is_object()) {
            return Refused(400, "the payload needs a group id and a content object");
        }
        const Json& content = body["content"];
        if (Text(content, "TYPE") != kJoinRequestType) return Refused(400, "only join requests are posted");
        // DATA is JSON text inside a string, so it needs a parse of its own after the payload's.
        const Json request = Json::parse(Text(content, "DATA"), nullptr, false);
        if (!request.is_object() || Text(request, "nakamaUserId") != call.userId) {
            return Refused(403, "a join request is posted only as the caller's own");
        }
        const std::string groupId = Text(body, "group_id");
        // Stays empty on every refusal, and so decides below whether anything is announced.
        std::optional<ChannelMessage> posted;
        TestRpcReply reply = server.World().With([&](Data& data) {
            auto it = data.groups.find(groupId);
            if (it == data.groups.end()) return Refused(404, "no such group");
            // An entry of any state refuses the request, so a player is not added to the same
            // group twice.
            if (auto state = StateIn(it->second, call.userId)) {
                return Refused(409, *state == 3 ? "a join request is waiting already" : "already in the group");
            }
            it->second.members.emplace_back(call.userId, 3);
            ChannelMessage message;
            message.channelId = ChannelIdOf(groupId);
            message.messageId = detail::NewUuid();
            message.code = kChatCode;
            message.senderId = call.userId;
            // Without an account the message is still posted, its username left as it was
            // constructed.
            if (auto account = data.accounts.find(call.userId); account != data.accounts.end()) {
                message.username = account->second.username;
            }
            message.content = content.dump();
            message.createTime = message.updateTime = TestServerWorld::Now();
            message.persistent = true;
            message.groupId = groupId;
            // The history takes a copy, since the message is then moved out for the announcement.
            data.channelMessages.push_back(message);
            posted = std::move(message);
            return Done();
        });
        // Runs after With has returned, so the world is not held during the announcement.
        if (posted) server.ChannelMessagePosted(*posted);
        return reply;
    }

    // Takes a message out of the history and announces the removal; the group's member list stays
    // as it is.
    TestRpcReply MessageRemove(const TestRpcCall& call) {
        const Json body = Json::parse(call.payload, nullptr, false);
        if (!body.is_object()) return TestRpcReply::Fail("the payload is no JSON object", 3);
        const std::string groupId = Text(body, "group_id");
        const std::string messageId = Text(body, "message_id");
        std::optional<ChannelMessage> removed;
        TestRpcReply reply = server.World().With([&](Data& data) {
            auto it = data.groups.find(groupId);
            if (it == data.groups.end()) return Refused(404, "no such group");
            // States 0 and 1 pass; members, waiting players and outsiders are refused.
            if (auto state = StateIn(it->second, call.userId); !state || *state > 1) {
                return Refused(403, "only the group's owner or a deputy removes its messages");
            }
            auto& history = data.channelMessages;
            auto old = std::find_if(history.begin(), history.end(), [&](const ChannelMessage& m) {
                // The channel must match as well as the id, so a deputy of one group cannot remove
                // a message from another group's chat.
                return m.messageId == messageId && m.channelId == ChannelIdOf(groupId);
            });
            if (old == history.end()) return Refused(404, "no such message in the group's chat");
            // Copied before the erase, which invalidates the iterator.
            ChannelMessage message = *old;
            history.erase(old);
            // The announcement keeps the message's id but carries the remove code and empty
            // content, so a receiver can tell which message went.
            message.code = kRemoveCode;
            message.content = "{}";
            message.updateTime = TestServerWorld::Now();
            removed = std::move(message);
            return Done();
        });
        if (removed) server.ChannelMessagePosted(*removed);
        return reply;
    }
};

// Impl holds a reference to the server, so the server must outlive this object.
TestServerGroupChat::TestServerGroupChat(TestServer& server) : impl(std::make_shared<Impl>(server)) {}

TestServerGroupChat::~TestServerGroupChat() = default;

// Adds four accounts, a closed group holding them and a message for each person with something to
// say, then returns the group's id.
std::string TestServerGroupChat::AddFixtureGroup(TestServer& server) {
    struct Person {
        const char* id;
        const char* name;
        int32_t state;
        const char* says;
    };
    // The first entry becomes the group's creator and has the owner's state, so the order matters.
    const std::vector<Person> people{
        {"6a0e7c10-0000-4000-8000-000000000001", "سامان", 0, "سلام به همه! امشب مسابقه تیمی داریم."},
        {"6a0e7c10-0000-4000-8000-000000000002", "نازنین", 1, "من هستم، ساعت ۹ خوبه؟"},
        {"6a0e7c10-0000-4000-8000-000000000003", "کیان", 2, "عالیه، منم میام."},
        {"6a0e7c10-0000-4000-8000-000000000004", "هستی", 2, ""},
    };
    TestGroup group;
    group.id = "a4f1c2d3-0000-4000-8000-00000000a11a";
    group.creatorId = people.front().id;
    group.name = "شیرهای پارس";
    group.description = "اتحاد بازیکنان شب";
    group.langTag = "8";
    group.avatarUrl = "14";
    group.open = false;
    group.maxCount = 30;
    group.createTime = group.updateTime = TestServerWorld::Now();
    for (const auto& person : people) {
        TestAccount account;
        account.userId = person.id;
        // The number is the person's position in the vector, found from its address, so the loop
        // variable must stay a reference. The first is "group_1"; the messages below derive the
        // same name again.
        account.username = std::string("group_") + std::to_string(&person - people.data() + 1);
        account.displayName = person.name;
        account.metadata = R"({"level": 12, "xp": 0})";
        server.World().AddAccount(account);
        group.members.emplace_back(person.id, person.state);
    }
    // The chat is filled using the id that AddGroup returns, so the group must be added before its
    // messages.
    const std::string groupId = server.World().AddGroup(group);
    for (const auto& person : people) {
        // An empty text means the person has posted nothing.
        if (!*person.says) continue;
        ChannelMessage message;
        message.channelId = ChannelIdOf(groupId);
        message.messageId = detail::NewUuid();
        message.senderId = person.id;
        message.username = std::string("group_") + std::to_string(&person - people.data() + 1);
        // DATA is JSON text here too, so a plain string is stored with its own quotes: hi becomes
        // "hi" inside the outer string.
        message.content = Json{{"TYPE", "String"}, {"DATA", Json(person.says).dump()}}.dump();
        message.createTime = message.updateTime = TestServerWorld::Now();
        message.persistent = true;
        message.groupId = groupId;
        server.World().AddChannelMessage(message);
    }
    return groupId;
}

void TestServerGroupChat::InstallRpcs() {
    // Weak pointers keep the registered procedures from prolonging Impl's life; a call after its
    // destruction gets a failure reply.
    std::weak_ptr<Impl> weak = impl;
    const auto install = [&](const char* id, TestRpcReply (Impl::*procedure)(const TestRpcCall&)) {
        impl->server.OnRpc(id, [weak, procedure](const TestRpcCall& call) {
            auto self = weak.lock();
            return self ? ((*self).*procedure)(call) : TestRpcReply::Fail("gone");
        });
    };
    install("group_user_has_group", &Impl::UserHasGroup);
    install("group_channel_message_send", &Impl::MessageSend);
    install("group_channel_message_remove", &Impl::MessageRemove);
}
