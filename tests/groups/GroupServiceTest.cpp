// The group service: the prices read from the configuration, and create, edit and rename with
// the result of each against the test server's group procedures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/social/SocialWorld.h"

namespace {

using Ops = GroupSettingOpsStatus;

struct GroupService : SocialWorld {
    GroupService() {
        server.World().EditAccount(me, [](TestAccount& account) { account.wallet = R"({"coins":9000,"gems":50})"; });
    }
    Ops Create(const std::string& name) { return Await(nakama->CreateGroup(name, "about us", "8", true, "3")); }
    // The next group procedure answers `reply` instead of doing its work.
    void Answer(const std::string& id, const std::string& reply) {
        server.OnRpc(id, [reply](const TestRpcCall&) { return TestRpcReply::Ok(reply); });
    }
    size_t Procedures(const std::string& id) const {
        size_t count = 0;
        for (const auto& call : server.CallsOf("rpc")) count += call.body.find(id) != std::string::npos;
        return count;
    }
};

std::optional<CurrencyData> Price(CurrencyType type, int32_t amount) { return CurrencyData{type, amount, std::nullopt}; }

}  // namespace

TEST(GroupPrices, TheGemPriceWinsAndNothingIsFree) {
    struct Case {
        const char* name;
        const char* reply;
        std::optional<CurrencyData> create, rename;
    };
    const std::vector<Case> cases{
        {"coins; both with gems winning",
         R"({"create_group":{"cost":{"currencies":{"coins":5000,"gems":0}}},"change_group_name":{"cost":{"currencies":{"coins":2000,"gems":20}}}})",
         Price(CurrencyType::Coin, 5000), Price(CurrencyType::Gem, 20)},
        {"zero is no price; a missing key is none", R"({"create_group":{"cost":{"currencies":{"coins":0,"gems":0}}}})",
         std::nullopt, std::nullopt},
        {"a path cut short", R"({"create_group":{"cost":5},"change_group_name":{}})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [create, rename] = NakamaManager::ProcessGroupJson(nlohmann::ordered_json::parse(c.reply));
        EXPECT_EQ(create, c.create);
        EXPECT_EQ(rename, c.rename);
    }
    EXPECT_ANY_THROW((void)NakamaManager::ProcessGroupJson(
        nlohmann::ordered_json::parse(R"({"create_group":{"cost":{"currencies":{"coins":"5000"}}}})")));
}

TEST_F(GroupService, PricesLoadFromTheServer) {
    Await(nakama->GetGroupConfig());
    EXPECT_EQ(nakama->CreateGroupCurrencyData, Price(CurrencyType::Coin, 5000));
    EXPECT_EQ(nakama->ChangeGroupNameCurrencyData, Price(CurrencyType::Gem, 20));
}

TEST_F(GroupService, CreateChecksInOrderAndJoinsTheChat) {
    // No session: nothing is sent.
    auto session = nakama->session;
    nakama->session.reset();
    server.ClearCalls();
    EXPECT_EQ(Create("Lions"), Ops::SessionNull);
    EXPECT_TRUE(server.Calls().empty());
    nakama->session = session;

    // A taken name is found before the membership check and any procedure.
    TestGroup taken;
    taken.name = "Taken";
    server.World().AddGroup(taken);
    server.ClearCalls();
    EXPECT_EQ(Create("Taken"), Ops::NameConflict);
    EXPECT_EQ(Calls("GET /v2/user/{user_id}/group"), 0u);
    EXPECT_EQ(Procedures("group_create"), 0u);

    // A name with quotes and a backslash travels as JSON text.
    const std::string name = "The \"Best\" \\ Lions";
    EXPECT_EQ(Create(name), Ops::Success);
    ASSERT_TRUE(nakama->group);
    EXPECT_EQ(nakama->group->name, name);
    EXPECT_EQ(nakama->group->langTag, "8");
    ASSERT_TRUE(nakama->groupChatChannel);
    EXPECT_EQ(nakama->groupChatChannel->groupId, nakama->group->id);
    EXPECT_EQ(server.World().Account(me)->wallet, R"({"coins":4000,"gems":50})");
    EXPECT_TRUE(Await(nakama->GroupNameExists(name)));
    EXPECT_FALSE(Await(nakama->GroupNameExists("The")));

    EXPECT_EQ(Create("Second"), Ops::AlreadyHasGroup);
}

TEST_F(GroupService, RefusedAndEmptyCreateRepliesAreErrorsInTheProcedure) {
    struct Case {
        const char* name;
        const char* reply;
        const char* warning;
    };
    for (const auto& c : std::vector<Case>{{"409", R"({"status":false,"code":409,"message":"taken"})", "code Conflict, message taken"},
                                          {"empty", "{}", "code NotFound, message "}}) {
        SCOPED_TRACE(c.name);
        Answer("group_create", c.reply);
        EXPECT_EQ(Create("Lions"), Ops::ErrorInRPC);
        EXPECT_TRUE(Logged(std::string("CreateGroup rpc Error : ") + c.warning));
    }
    // Made on the server but not found afterwards: still a success, no chat joined.
    Answer("group_create", R"({"status":true})");
    EXPECT_EQ(Create("Lions"), Ops::Success);
    EXPECT_FALSE(nakama->groupChatChannel);
}

TEST_F(GroupService, ACreateTheServerConfirmedIsASuccessEvenWhenTheChatJoinFails) {
    server.OnSocketEnvelope("channel_join", [](TestSocketConnection& connection, const nlohmann::json& envelope) {
        connection.ReplyError(envelope, 3, "no chat today");
    });
    EXPECT_EQ(Create("Lions"), Ops::Success);
    EXPECT_TRUE(nakama->group);
    EXPECT_FALSE(nakama->groupChatChannel);
}

TEST_F(GroupService, EditAndRename) {
    // Nothing to change without a group and its chat.
    EXPECT_EQ(Await(nakama->UpdateGroup("A", "d", "1", true, "2", "")), Ops::ErrorInRPC);
    EXPECT_EQ(Await(nakama->ChangeGroupName("A", true, "")), Ops::ErrorInRPC);
    EXPECT_EQ(Await(nakama->UpdateGroup("A", "d", "1", true, "2", "some-channel")), Ops::ErrorInRPC);

    ASSERT_EQ(Create("Lions"), Ops::Success);
    EXPECT_EQ(Await(nakama->UpdateGroup("Lions", "new words", "12", false, "7", "")), Ops::Success);
    EXPECT_EQ(nakama->group->description, "new words");
    EXPECT_FALSE(nakama->group->open);
    EXPECT_EQ(Await(nakama->ChangeGroupName("Tigers", false, "")), Ops::Success);
    EXPECT_EQ(nakama->group->name, "Tigers");
    EXPECT_EQ(server.World().Account(me)->wallet, R"({"coins":4000,"gems":30})");

    Answer("group_update", R"({"status":false})");
    EXPECT_EQ(Await(nakama->UpdateGroup("Tigers", "x", "1", true, "1", "")), Ops::NakamaRPCError);
    Answer("group_change_name", R"({"status":false})");
    EXPECT_EQ(Await(nakama->ChangeGroupName("Pumas", true, "")), Ops::ErrorInRPC);
    server.OnRpc("group_change_name", [](const TestRpcCall&) { return TestRpcReply::Fail("down"); });
    EXPECT_EQ(Await(nakama->ChangeGroupName("Pumas", true, "")), Ops::NakamaRPCError);
}

TEST_F(GroupService, GroupNoticesGoOnlyFromTheOwnerToTheGroup) {
    auto& deputy = Other("deputy");
    const std::string member = Player("member");  // not connected: the notice stays stored
    ASSERT_EQ(Create("Lions"), Ops::Success);
    const std::string groupId = nakama->group->id;
    server.World().With([&](TestServerWorld::Data& data) {
        data.groups[groupId].members.emplace_back(member, 2);
        data.groups[groupId].members.emplace_back(deputy.userId, 1);
    });
    Await(nakama->NotifyGroupRemoval(groupId));
    const auto stored = server.World().NotificationsOf(member);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].code, 203);
    EXPECT_EQ(stored[0].subject, "Group Deleted");
    EXPECT_EQ(stored[0].senderId, me);
    EXPECT_EQ(stored[0].content, "{}");
    // Only the owner sends to the group; the sender never fails towards its caller.
    Await(deputy.nakama->SendGroupNotification(groupId, "Group Deleted", 203, deputy.userId, true));
    EXPECT_TRUE(Logged("only the group's owner sends to it"));
    // Another code through the relay is refused.
    Await(nakama->SendGroupNotification(groupId, "x", 1004, me, true));
    EXPECT_TRUE(Logged("this procedure sends only code 203"));
    EXPECT_EQ(server.World().NotificationsOf(member).size(), 1u);
    // Without a session nothing is sent.
    nakama->session.reset();
    server.ClearCalls();
    Await(nakama->SendGroupNotification(groupId, "x", 203, me, true));
    EXPECT_TRUE(server.CallsOf("rpc").empty());
}
