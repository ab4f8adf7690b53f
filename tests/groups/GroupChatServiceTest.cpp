// The group chat's service against the test server: the last message seen and the unseen test,
// the join request posted through the server, and the removal of a settled request, with the
// server's own rules on who may post and remove.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/storage/StoredSettings.h"
#include "groups/GroupJoinRequestData.h"
#include "sdk/nakama/NakamaSocket.h"
#include "tests/groups/GroupWorld.h"

namespace {

using json = nlohmann::ordered_json;

// Drives the group chat service against a test server and judges each call by what the server
// received, what it kept and what was logged. A test acts through `nakama`, with `Await` running
// the call to its end. It then reads the request back with LastPayload or the channel's messages
// with History. A refused call is proved twice, by its logged reason and by a history that did not
// change.
struct GroupChatService : GroupWorld {
    // The payload of the last call of a procedure, parsed.
    json LastPayload(const std::string& id) const {
        json last;
        // The body is JSON whose "payload" is again JSON held as text, hence the two parses. Each
        // match overwrites the one before, so the latest call wins. A procedure that was never
        // called leaves a null value, and reading a key from that throws.
        for (const auto& call : server.CallsOf("rpc")) {
            const json body = json::parse(call.body);
            if (body.value("id", "") == id) last = json::parse(body["payload"].get<std::string>());
        }
        return last;
    }
    std::vector<ChannelMessage> History(const std::string& groupId) {
        std::vector<ChannelMessage> found;
        // Whole messages are copied inside the callback, so the result holds no reference into the
        // server's data and stays as it was while later calls change the channel.
        server.World().With([&](TestServerWorld::Data& data) {
            for (const auto& m : data.channelMessages) {
                if (m.groupId == groupId) found.push_back(m);
            }
        });
        return found;
    }
    // The same id goes into the profile and into the request itself, so passing another player's
    // id makes a request that is theirs in both places.
    std::string RequestJson(const std::string& userId) const {
        NakamaUserData profile({userId}, {"asker"}, {"Asker"}, {}, 7);
        return json(GroupJoinRequestData(profile, userId)).dump();
    }
};

TEST_F(GroupChatService, TheLastSeenIdIsKeptAsTextAndEmptyWhenAbsent) {
    EXPECT_EQ(nakama->LastSeenGroupChatChannelMessageId(), "");
    nakama->LastSeenGroupChatChannelMessageId(std::string("m-1"));
    // The key is spelled out here on purpose: a service that saved under another key would no
    // longer find the ids already stored, and this line would fail.
    EXPECT_EQ(StoredSettings::Shared().GetString("_GroupChatChannelPersistentData_MessageID_"), "m-1");
    // An empty string and no value must both clear the id. "m-2" is written first in each round,
    // so the empty result shows that something was cleared and not merely that nothing was there.
    for (const auto& empty : {std::optional<std::string>(""), std::optional<std::string>()}) {
        nakama->LastSeenGroupChatChannelMessageId(std::string("m-2"));
        nakama->LastSeenGroupChatChannelMessageId(empty);
        EXPECT_EQ(nakama->LastSeenGroupChatChannelMessageId(), "");
    }
}

TEST_F(GroupChatService, UnseenWhenTheNewestMessageIsNotTheLastSeen) {
    // No group: seen, and the group is cleared.
    EXPECT_FALSE(Await(nakama->CheckForNotSeenGroupChatChannelMessage()));
    const ApiGroup lions = MakeGroup("Lions", {{me, 0}});
    // A chat without messages counts as seen; the check rejoins the chat.
    EXPECT_FALSE(Await(nakama->CheckForNotSeenGroupChatChannelMessage()));
    // This stops the test when the check did not join the chat, because the next line and the send
    // below read through the channel.
    ASSERT_TRUE(nakama->groupChatChannel);
    EXPECT_EQ(nakama->groupChatChannel->groupId, lions.id);

    // The acknowledgement carries the id the server gave the message, which is now the newest in
    // the channel and serves as the "seen" case below.
    const auto ack = Await(nakama->SendChatMessage(nakama->groupChatChannel->id, "String", "\"salam\""));
    struct Case {
        const char* name;
        std::string stored;
        bool unseen;
    };
    // Only equality with the newest id counts, not age: "" and "older" both differ from it and
    // give unseen, while the acknowledged id matches and gives seen. Each round stores its own id
    // first, so the cases do not depend on their order.
    for (const auto& c : {Case{"nothing stored", "", true}, Case{"an older id", "older", true},
                          Case{"the newest seen", ack.messageId, false}}) {
        SCOPED_TRACE(c.name);
        nakama->LastSeenGroupChatChannelMessageId(c.stored);
        EXPECT_EQ(Await(nakama->CheckForNotSeenGroupChatChannelMessage()), c.unseen);
    }
}

TEST_F(GroupChatService, AJoinRequestNestsItsEnvelopeAndIsPostedAsTheCallersOwn) {
    const std::string owner = Player("owner");
    const ApiGroup closed = MakeGroup("Closed", {{owner, 0}});
    Await(nakama->SendGroupJoinRequest(closed.id, GroupJoinRequestData::kTypeName, RequestJson(me)));

    const json payload = LastPayload("group_channel_message_send");
    EXPECT_EQ(payload["group_id"], closed.id);
    // The envelope travels as a real object, but its DATA is text that needs a parse of its own:
    // content is {"TYPE": ..., "DATA": "{...}"}. Sending the whole envelope as text, or DATA as an
    // object, fails here.
    ASSERT_TRUE(payload["content"].is_object());
    EXPECT_EQ(payload["content"]["TYPE"], "GroupJoinRequestData");
    ASSERT_TRUE(payload["content"]["DATA"].is_string());
    const json request = json::parse(payload["content"]["DATA"].get<std::string>());
    // The ordered JSON type keeps keys as they were written, so begin() is the first key in the
    // text.
    EXPECT_EQ(request.begin().key(), "nakamaUserData");
    EXPECT_EQ(request["nakamaUserId"], me);
    EXPECT_TRUE(Logged("SendGroupJoinRequest {\"group_id\":"));

    const auto history = History(closed.id);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].senderId, me);
    EXPECT_EQ(history[0].code, 0);
    EXPECT_EQ(json::parse(history[0].content)["TYPE"], "GroupJoinRequestData");

    // The server posts no request in another player's name, nor into the caller's own group.
    struct Case {
        const char* name;
        std::string groupId;
        std::string requestJson;
        std::string refusal;
    };
    const std::string someone = Player("someone");
    const ApiGroup mine = MakeGroup("Mine", {{me, 2}, {owner, 0}});
    const ApiGroup other = MakeGroup("Other", {{owner, 0}});
    // Each case breaks one rule only. "Other" does not have the caller as a member, so just the
    // name can be refused; in "Mine" the request is in the caller's own name, so just the
    // membership can. Both groups are new, so an empty history means that nothing was posted.
    for (const auto& c : {Case{"in another's name", other.id, RequestJson(someone), "posted only as the caller's own"},
                          Case{"into the caller's group", mine.id, RequestJson(me), "already in the group"}}) {
        SCOPED_TRACE(c.name);
        Await(nakama->SendGroupJoinRequest(c.groupId, GroupJoinRequestData::kTypeName, c.requestJson));
        EXPECT_TRUE(Logged(c.refusal));
        EXPECT_TRUE(History(c.groupId).empty());
    }
}

TEST_F(GroupChatService, OnlyTheOwnerAndDeputiesRemoveAGroupsMessage) {
    auto& owner = Other("owner");
    auto& member = Other("member");
    const ApiGroup lions = MakeGroup("Lions", {{owner.userId, 0}, {member.userId, 2}});
    // The caller is not in this group, which is what lets the request through and gives the test a
    // message to remove.
    Await(nakama->SendGroupJoinRequest(lions.id, GroupJoinRequestData::kTypeName, RequestJson(me)));
    ASSERT_EQ(History(lions.id).size(), 1u);
    const std::string messageId = History(lions.id)[0].messageId;

    // The member holds state 2 and the owner state 0. The refusal is logged and Await returns
    // normally, so the unchanged count is what shows that the message survived.
    Await(member.nakama->DeleteGroupChatMessage(lions.id, messageId));
    EXPECT_TRUE(Logged("only the group's owner or a deputy removes its messages"));
    EXPECT_EQ(History(lions.id).size(), 1u);

    // The owner's removal is announced in the channel with code 2.
    std::vector<ChannelMessage> seen;
    // The owner joins and listens before removing, so that the announcement finds a listener.
    owner.nakama->groupChatChannel = Await(owner.nakama->JoinGroupChat(lions));
    owner.nakama->socket->onChannelMessage.Add([&seen](const ChannelMessage& m) { seen.push_back(m); });
    Await(owner.nakama->DeleteGroupChatMessage(lions.id, messageId));
    EXPECT_TRUE(History(lions.id).empty());
    EXPECT_TRUE(Logged("DeleteGroupChatMessage rpc : {\"status\":true}"));
    // The announcement comes over the socket, apart from the procedure's answer, so it may need
    // more frames after Await has returned.
    EXPECT_TRUE(RunUntil([&] { return !seen.empty(); }));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].code, 2);
    EXPECT_EQ(seen[0].messageId, messageId);
}

TEST_F(GroupChatService, WithTheSocketDownRequestAndRemovalOnlyLog) {
    // This second owner keeps the socket alive while the service's pointer is empty. The checks
    // below are EXPECT and not ASSERT, so a failed one still reaches the last line, which puts the
    // socket back.
    auto kept = nakama->socket;
    nakama->socket.reset();
    Await(nakama->SendGroupJoinRequest("g", GroupJoinRequestData::kTypeName, RequestJson(me)));
    Await(nakama->DeleteGroupChatMessage("g", "m"));
    EXPECT_TRUE(Logged("SendGroupJoinRequest failed"));
    EXPECT_TRUE(Logged("DeleteGroupChatMessage failed"));
    // The "rpc : " line is the one that reports the server's answer, so its absence shows that the
    // request ended before any answer.
    EXPECT_FALSE(Logged("SendGroupJoinRequest rpc : "));
    nakama->socket = kept;
}

}  // namespace
