// Group membership against the test server: another player's group by the procedure, search and
// suggestions, members and roles, accepting, promoting, joining, leaving and deleting.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "sdk/nakama/NakamaSocket.h"
#include "tests/groups/GroupWorld.h"

namespace {

using json = nlohmann::ordered_json;
using Status = GroupMemberStatus;

// Each case gets its own world from the base, and tests put nakama->group in place by hand when
// they need a current group. The states in the member lists are 0 owner, 1 deputy, 2 member and 3
// a waiting join request.
struct GroupMembership : GroupWorld {
    GroupMembership() { nakama->biManager = ServiceLocator::TryFind<BIManager>(); }
    // Keeps the order of the reply, so a comparison with a list of names checks the sorting as
    // well as the content.
    std::vector<std::string> Names(const std::vector<ApiGroup>& groups) const {
        std::vector<std::string> names;
        for (const auto& g : groups) names.push_back(g.name);
        return names;
    }
};

// Puts canned replies in place of the server's own answer, then checks the flag and the text
// together. A group counts only when status is true and the message is the word true or describes
// a group; a reply of another shape means no group, not an error.
TEST_F(GroupMembership, UserHasAnyGroupReadsEveryReply) {
    struct Case {
        const char* name;
        std::string reply;
        bool has;
        std::optional<std::string> text;
    };
    // This text travels as a string inside the message, so dump() escapes its quotes. The expected
    // result is the inner text unchanged, which shows that just one layer of JSON is taken off.
    const std::string groupText = R"({"group":{"id":"g1","name":"Lions","avatar_url":"4"},"state":{"value":1}})";
    // The bare word true gives a group without a text, while both group forms also hand back the
    // group's JSON. A message that is an object is written out again as compact text, so its
    // expected string has no spaces.
    const std::vector<Case> cases{
        {"true", R"({"status":true,"message":"true"})", true, std::nullopt},
        {"no message", R"({"status":true})", false, std::nullopt},
        {"refused", R"({"status":false,"message":"true"})", false, std::nullopt},
        {"false", R"({"status":true,"message":"false"})", false, std::nullopt},
        {"the group's JSON text", json{{"status", true}, {"message", groupText}}.dump(), true, groupText},
        {"the group as an object", R"({"status":true,"message":{"group":{"id":"g2"}}})", true,
         std::string(R"({"group":{"id":"g2"}})")},
        {"no object", R"([1,2])", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler holds its own copy of the reply, so it doesn't depend on the loop variable.
        // Registering the same id again replaces the previous case's answer.
        server.OnRpc("group_user_has_group", [reply = c.reply](const TestRpcCall&) { return TestRpcReply::Ok(reply); });
        const auto [has, text] = Await(nakama->UserHasAnyGroup("someone"));
        EXPECT_EQ(has, c.has);
        EXPECT_EQ(text, c.text);
    }
    // The socket down: logged, no group.
    auto kept = nakama->socket;
    nakama->socket.reset();
    // The second half of the expected pair is an absent text, not an empty string.
    EXPECT_EQ(Await(nakama->UserHasAnyGroup("someone")), std::make_pair(false, std::optional<std::string>()));
    EXPECT_TRUE(Logged("UserHasAnyGroup failed"));
    nakama->socket = kept;
}

// No handler is registered here, so the answer comes from the test server's own data. The member
// with state 2 has a group; the asker, listed in the same group with state 3, has none.
TEST_F(GroupMembership, TheServersAnswerCountsMembersButNotAWaitingRequest) {
    const std::string asker = Player("asker");
    const std::string member = Player("member");
    const ApiGroup lions = MakeGroup("Lions", {{me, 0}, {member, 2}, {asker, 3}});
    const auto [memberHas, memberText] = Await(nakama->UserHasAnyGroup(member));
    EXPECT_TRUE(memberHas);
    ASSERT_TRUE(memberText);
    // The returned text is parsed again to show that it carries both the group's id and the
    // member's state, here the 2 given in the member list.
    const json read = json::parse(*memberText);
    EXPECT_EQ(read["group"]["id"], lions.id);
    EXPECT_EQ(read["state"]["value"], 2);
    EXPECT_FALSE(Await(nakama->UserHasAnyGroup(asker)).first);
    // The payload carries the id as JSON text.
    const auto calls = server.CallsOf("rpc");
    ASSERT_FALSE(calls.empty());
    // The asker's question was the last call, so back() is its record. Two parses are needed: the
    // body is JSON whose payload field is a string, and that string is JSON again.
    EXPECT_EQ(json::parse(json::parse(calls.back().body)["payload"].get<std::string>())["user_id"], asker);
}

TEST_F(GroupMembership, ALoneJoinRequestIsNoGroupAndTheRoleNeedsNoList) {
    MakeGroup("Asked", {{Player("owner"), 0}, {me, 3}});
    EXPECT_FALSE(Await(nakama->HasGroup()));
    EXPECT_FALSE(nakama->group);
    // HasGroup has talked to the server by now. Clearing its calls lets the check below prove that
    // the role is answered without any request while there is no current group.
    server.ClearCalls();
    EXPECT_EQ(Await(nakama->GetSelfGroupMemberStatus()), Status::None);
    EXPECT_TRUE(server.Calls().empty());

    // In a group, each role reads back; a group the player is not in answers None.
    const std::string other = Player("other");
    for (const auto state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        nakama->group = MakeGroup("Role " + std::to_string(state), {{other, state == 0 ? 1 : 0}, {me, state}});
        // The cast relies on the enum's values being the server's state numbers 0, 1 and 2.
        EXPECT_EQ(Await(nakama->GetSelfGroupMemberStatus()), static_cast<Status>(state));
    }
    nakama->group = MakeGroup("Not mine", {{other, 0}});
    EXPECT_EQ(Await(nakama->GetSelfGroupMemberStatus()), Status::None);
}

TEST_F(GroupMembership, SuggestionsComeLargestFirstAndSearchFindsAnywhereInTheName) {
    // The server lists groups by id: A, B, C, D, and a full one it leaves out.
    const std::vector<std::pair<std::string, int>> counts{{"A", 5}, {"B", 12}, {"C", 12}, {"D", 3}, {"E", 30}};
    // The ids are set by hand so that the listing order is known, and the first player of each
    // group is its owner. The counts are real members, so B and C tie at 12 and E reaches 30.
    for (const auto& [name, count] : counts) {
        TestGroup group;
        group.id = "0000000" + name;
        group.name = "Team " + name;
        for (int i = 0; i < count; ++i) group.members.emplace_back(Player(name + std::to_string(i)), i == 0 ? 0 : 2);
        server.World().AddGroup(group);
    }
    // Sorted by member count, 12, 12, 5, 3. The tie comes out in reverse of the server's listing,
    // so C stands before B; a change of the sort that keeps ties in listing order would fail here.
    EXPECT_EQ(Names(Await(nakama->GetRandomGroups())), (std::vector<std::string>{"Team C", "Team B", "Team A", "Team D"}));
    const auto listed = server.CallsOf("GET /v2/group");
    ASSERT_EQ(listed.size(), 1u);
    // The full group is kept out by the request itself: with members=29 the server doesn't return
    // E and its 30 members.
    EXPECT_NE(listed[0].query.find("members=29"), std::string::npos);
    EXPECT_NE(listed[0].query.find("limit=30"), std::string::npos);

    EXPECT_EQ(Names(Await(nakama->SearchForGroups("am C"))), (std::vector<std::string>{"Team C"}));
    // Search has no such limit on size, so the full group E is among the five.
    EXPECT_EQ(Await(nakama->SearchForGroups("Team")).size(), 5u);

    // Wildcards and the escape would widen the search: refused before sending.
    server.ClearCalls();
    for (const char* term : {"%", "T_am", "a\\"}) {
        SCOPED_TRACE(term);
        EXPECT_TRUE(Await(nakama->SearchForGroups(term)).empty());
    }
    EXPECT_TRUE(server.Calls().empty());

    // Without a session the suggestions are empty and nothing is sent.
    auto session = nakama->session;
    nakama->session.reset();
    EXPECT_TRUE(Await(nakama->GetRandomGroups()).empty());
    EXPECT_TRUE(server.Calls().empty());
    nakama->session = session;
}

TEST_F(GroupMembership, MembersByStateAndWhoIsOnline) {
    const std::string deputy = Player("deputy"), member = Player("member"), asker = Player("asker");
    const ApiGroup lions = MakeGroup("Lions", {{me, 0}, {deputy, 1}, {member, 2}, {asker, 3}});
    // The plain member stays offline, so a missing online check would show up as an extra name
    // below.
    for (const auto& id : {deputy, asker}) {
        server.World().EditAccount(id, [](TestAccount& a) { a.online = true; });
    }
    // As a filter, None means every state, so the waiting request is counted among the four.
    EXPECT_EQ(Await(nakama->GetGroupMembersList(lions, Status::None)).size(), 4u);
    // This call passes the id instead of the whole group record; both forms are accepted.
    const auto deputies = Await(nakama->GetGroupMembersList(lions.id, Status::Admin));
    ASSERT_EQ(deputies.size(), 1u);
    EXPECT_EQ(deputies[0].user.id, deputy);
    // The asker is online too, but a request is no member; the player's own open socket makes
    // the player online.
    const std::string own = server.World().Account(me)->username;
    EXPECT_EQ(Await(nakama->GetOnlineGroupUsers(lions)), (std::vector<std::string>{own, "deputy"}));
}

// Walks one group through the role changes and reads the server's states after each successful
// one, so later steps depend on the earlier ones. Player a is already a deputy, so promoting b
// fills the second place and c must be turned down.
TEST_F(GroupMembership, PromoteStopsAtTwoDeputiesAndAcceptAddsOnlyThePlayerWithoutAGroup) {
    const std::string a = Player("a"), b = Player("b"), c = Player("c");
    nakama->group = MakeGroup("Lions", {{me, 0}, {a, 1}, {b, 2}, {c, 2}});
    EXPECT_TRUE(Await(nakama->PromotePlayer(b)));
    EXPECT_EQ(States(nakama->group->id)[b], 1);
    EXPECT_EQ(HttpCalls("POST", "/promote"), 1u);
    server.ClearCalls();
    EXPECT_FALSE(Await(nakama->PromotePlayer(c)));
    // The limit is checked before sending: c's promotion returns false and no promote request goes
    // out.
    EXPECT_EQ(HttpCalls("POST", "/promote"), 0u);
    EXPECT_TRUE(Await(nakama->DemotePlayer(b)));
    EXPECT_EQ(States(nakama->group->id)[b], 2);
    EXPECT_TRUE(Await(nakama->KickMember(c)));
    EXPECT_FALSE(States(nakama->group->id).count(c));

    // A requester who meanwhile joined another group is not added.
    const std::string asker = Player("asker"), elsewhere = Player("elsewhere");
    // The request is written straight into the server's data, since the group already exists and
    // asker was not in its first member list.
    server.World().With([&](TestServerWorld::Data& data) { data.groups[nakama->group->id].members.emplace_back(asker, 3); });
    MakeGroup("Tigers", {{elsewhere, 0}});
    EXPECT_FALSE(Await(nakama->AcceptJoinRequestToGroup(elsewhere)));
    EXPECT_FALSE(States(nakama->group->id).count(elsewhere));
    // A failed check adds nobody either: the failure reaches the caller.
    auto kept = nakama->socket;
    nakama->socket.reset();
    server.ClearCalls();
    // With the socket down UserHasAnyGroup answers false, which looks the same as a player without
    // a group. Accepting must therefore throw here and not go on to add the player on that answer.
    EXPECT_ANY_THROW(Await(nakama->AcceptJoinRequestToGroup(asker)));
    EXPECT_EQ(HttpCalls("POST", "/add"), 0u);
    nakama->socket = kept;
    // The same call succeeds once the socket is back, and the waiting request turns from state 3
    // into member state 2.
    EXPECT_TRUE(Await(nakama->AcceptJoinRequestToGroup(asker)));
    EXPECT_EQ(States(nakama->group->id)[asker], 2);
    // Without a current group nothing is sent.
    nakama->group.reset();
    EXPECT_ANY_THROW(Await(nakama->KickMember(a)));
}

// The result is empty after a request to a closed group, and the joined group after an open one. A
// player who already has a group gets that group back, whichever one was asked for.
TEST_F(GroupMembership, JoinGroupHasThreeOutcomes) {
    const std::string owner = Player("owner");
    const ApiGroup open = MakeGroup("Open", {{owner, 0}}, true);
    const ApiGroup closed = MakeGroup("Closed", {{owner, 0}});

    // Closed: the request is posted into its chat as mine, and nothing is joined.
    EXPECT_FALSE(Await(nakama->JoinGroup(closed)));
    EXPECT_FALSE(nakama->group);
    EXPECT_EQ(States(closed.id)[me], 3);
    EXPECT_TRUE(Logged("GameAnalyticsDesign: Group:Join:JoinRequestSent::3"));
    EXPECT_TRUE(Logged("SendGroupJoinRequest rpc : {\"status\":true}"));
    // A second request is refused by the server: still none, only logged.
    EXPECT_FALSE(Await(nakama->JoinGroup(closed)));
    EXPECT_TRUE(Logged("a join request is waiting already"));

    // Open: joined, its chat too.
    const auto joined = Await(nakama->JoinGroup(open));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->id, open.id);
    ASSERT_TRUE(nakama->group);
    EXPECT_EQ(nakama->group->id, open.id);
    ASSERT_TRUE(nakama->groupChatChannel);
    EXPECT_EQ(nakama->groupChatChannel->groupId, open.id);
    EXPECT_TRUE(Logged("GameAnalyticsDesign: Group:Join:OpenGroupJoin::3"));

    // Already in a group: that group, and nothing is sent.
    server.ClearCalls();
    const auto kept = Await(nakama->JoinGroup(closed));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->id, open.id);
    EXPECT_EQ(HttpCalls("POST", "/join"), 0u);
    EXPECT_EQ(Procedures("group_channel_message_send"), 0u);
}

TEST_F(GroupMembership, ARefusedOpenJoinLeavesNoGroup) {
    std::vector<std::pair<std::string, int32_t>> members;
    // Fills the group to its default size, the first player as owner and the rest as members, so
    // there is no place left for me.
    for (int i = 0; i < NakamaManager::DefaultGroupSize; ++i) members.emplace_back(Player("p" + std::to_string(i)), i ? 2 : 0);
    const ApiGroup full = MakeGroup("Full", members, true);
    // Unlike a refused join request, which is only logged, a refused open join throws.
    EXPECT_ANY_THROW(Await(nakama->JoinGroup(full)));
    EXPECT_FALSE(nakama->group);
}

TEST_F(GroupMembership, DeleteSendsTheNoticeFirstAndLeaveClearsTheGroup) {
    const std::string member = Player("member");
    nakama->group = MakeGroup("Doomed", {{me, 0}, {member, 2}});
    // The id is copied because DeleteGroup clears nakama->group, and the checks below still need
    // it.
    const std::string groupId = nakama->group->id;
    server.ClearCalls();
    Await(nakama->DeleteGroup(groupId));
    EXPECT_FALSE(nakama->group);
    EXPECT_FALSE(server.World().Group(groupId));
    const auto calls = server.Calls();
    const auto notice = std::find_if(calls.begin(), calls.end(), [](const TestCallRecord& r) {
        return r.kind == "rpc" && r.body.find("group_send_notification") != std::string::npos;
    });
    const auto deletion = std::find_if(calls.begin(), calls.end(),
                                       [&](const TestCallRecord& r) { return r.kind == "DELETE /v2/group/" + groupId; });
    // Both searches must succeed before the positions are compared. A missing deletion would be
    // end(), which lies after any notice, and the order check would pass without a deletion.
    ASSERT_NE(notice, calls.end());
    ASSERT_NE(deletion, calls.end());
    EXPECT_LT(notice, deletion);
    ASSERT_EQ(server.World().NotificationsOf(member).size(), 1u);
    EXPECT_EQ(server.World().NotificationsOf(member)[0].code, 203);

    const std::string owner = Player("owner");
    nakama->group = MakeGroup("Left", {{owner, 0}, {me, 2}});
    Await(nakama->LeaveGroup(nakama->group->id));
    EXPECT_FALSE(nakama->group);
    // A refused leave keeps the group.
    nakama->group = MakeGroup("Mine", {{me, 0}});
    EXPECT_ANY_THROW(Await(nakama->LeaveGroup(nakama->group->id)));
    EXPECT_TRUE(nakama->group);
}

}  // namespace
