// The party's invitation in the group chat between headless clients on the test server: posted
// once in the chat envelope with its status, arena and sender, rewritten in place as the status
// changes, posted anew after a reset, and nothing sent without a group, its channel or a post.
#include <nlohmann/json.hpp>

#include "framework/analytics/BIManager.h"
#include "groups/GroupPartyInviteData.h"
#include "match/MatchmakerData.h"
#include "sdk/nakama/NakamaSocket.h"
#include "tests/party/PartyTestWorld.h"

namespace {

using json = nlohmann::ordered_json;

struct PartyGroupInvite : PartyTestWorld {
    PartyGroupInvite() {
        TestGroup fixture;
        fixture.name = "شیرهای پایتخت";
        fixture.avatarUrl = "13";
        fixture.members = {{leader.userId, 0}, {reader.userId, 2}};
        groupId = server.World().AddGroup(fixture);
        leader.nakama->groupChatChannel = JoinGroupChat(leader);
        JoinGroupChat(reader);
        reader.nakama->socket->onChannelMessage.Add([this](const ChannelMessage& message) { seen.push_back(message); });
        ApiGroup group;
        group.id = groupId;
        group.name = fixture.name;
        group.avatarUrl = fixture.avatarUrl;
        leader.nakama->group = group;
        Await(leader.nakama->CreateParty(2));
        partyId = leader.nakama->currentParty->partyId;
    }
    Channel JoinGroupChat(PartyTestClient& client) {
        auto joined = Await(client.nakama->socket->JoinChat(groupId, ChannelType::Group));
        EXPECT_TRUE(joined.ok());
        return joined.value;
    }
    // Sends or rewrites and lets what the server relays arrive: `relayed` messages in all.
    void Post(PartyStatusEnum status, size_t relayed, bool update = false) {
        auto* nakama = leader.nakama.get();
        if (update) Await(nakama->UpdatePartyInviteToGroup(data, status, partyId));
        else Await(nakama->SendPartyInviteToGroup(data, status, partyId));
        EXPECT_TRUE(RunUntil([&] { return seen.size() >= relayed; }));
        Settle();
        EXPECT_EQ(seen.size(), relayed);
    }
    // The payload of a relayed message, read through its envelope.
    static GroupPartyInviteData Payload(const ChannelMessage& message) {
        json envelope = json::parse(message.content);
        EXPECT_EQ(envelope.begin().key(), "TYPE");
        EXPECT_EQ(envelope["TYPE"], "GroupPartyInviteData");
        EXPECT_TRUE(envelope["DATA"].is_string());
        return json::parse(envelope["DATA"].get<std::string>()).get<GroupPartyInviteData>();
    }

    // The analytics service first: the facades find it when they are made.
    std::shared_ptr<BIManager> analytics = [] {
        auto bi = std::make_shared<BIManager>(Market::Website, false);
        ServiceLocator::Register(bi);
        return bi;
    }();
    PartyTestClient& leader = Connect("leader");
    PartyTestClient& reader = Connect("reader");
    std::string groupId;
    std::string partyId;
    MatchmakerData data{DefaultArenaMap().at("4_8_2")};
    std::vector<ChannelMessage> seen;
};

TEST_F(PartyGroupInvite, PostedOnceThenRewrittenInPlaceAndPostedAnewAfterAReset) {
    // A rewrite before any post sends nothing.
    Post(PartyStatusEnum::Full, 0, true);
    EXPECT_FALSE(leader.nakama->currentPartyInviteMessageData);

    Post(PartyStatusEnum::Full, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, 0);
    GroupPartyInviteData posted = Payload(seen[0]);
    EXPECT_EQ(posted.partyStatus, PartyStatusEnum::Full);
    EXPECT_EQ(posted.partyId, partyId);
    EXPECT_EQ(posted.arenaName, "4_8_2");
    EXPECT_EQ(posted.SenderNakamaUserData.UserID, leader.userId);
    EXPECT_EQ(json::parse(json::parse(seen[0].content)["DATA"].get<std::string>()).begin().key(), "partyStatus");
    ASSERT_TRUE(leader.nakama->currentPartyInviteMessageData);
    EXPECT_EQ(leader.nakama->currentPartyInviteMessageData->messageId, seen[0].messageId);
    EXPECT_TRUE(Logged("SendPartyInviteToGroup: " + leader.nakama->groupChatChannel->id));
    EXPECT_TRUE(Logged("GameAnalyticsDesign: Group:PartyInviteToGroup:Send::3"));

    // A second post of the same lobby sends nothing; a rewrite keeps the message's id.
    Post(PartyStatusEnum::OpenToJoin, 1);
    Post(PartyStatusEnum::MatchStarted, 2, true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].code, 1);
    EXPECT_EQ(seen[1].messageId, seen[0].messageId);
    EXPECT_EQ(Payload(seen[1]).partyStatus, PartyStatusEnum::MatchStarted);
    EXPECT_TRUE(Logged("UpdatePartyInviteToGroup: "));

    // After a reset (a new lobby) the next post is a new message.
    leader.nakama->ResetPartyInviteToGroupMessage();
    EXPECT_FALSE(leader.nakama->currentPartyInviteMessageData);
    Post(PartyStatusEnum::OpenToJoin, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].code, 0);
    EXPECT_NE(seen[2].messageId, seen[0].messageId);
}

TEST_F(PartyGroupInvite, WithoutAGroupOrItsChannelNothingIsPosted) {
    struct Case {
        const char* name;
        bool group;
        bool channel;
    };
    const auto group = leader.nakama->group;
    const auto channel = leader.nakama->groupChatChannel;
    for (const Case& c : {Case{"no group", false, true}, Case{"no channel", true, false}}) {
        SCOPED_TRACE(c.name);
        leader.nakama->group = c.group ? group : std::nullopt;
        leader.nakama->groupChatChannel = c.channel ? channel : std::nullopt;
        Post(PartyStatusEnum::OpenToJoin, 0);
        EXPECT_FALSE(leader.nakama->currentPartyInviteMessageData);
    }
}

}  // namespace
