// The friends service against the test server: the friend cap, the cache refresh, removal with
// its notice and events, requests rejected, and the stored suggestions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "tests/social/SocialWorld.h"

namespace {

struct FriendsService : SocialWorld {};

// The id is worked into the display name, so a test can tell whose profile is stored under a key.
NakamaUserData Profile(const std::string& id) { return NakamaUserData(id, "user-" + id, "name " + id, "Avatar_1", 2); }

}  // namespace

// The cap is judged by the number of cached friends, so the two rows stand on either side of it:
// 99 still sends, 100 sends nothing and opens the message popup.
TEST_F(FriendsService, TheCapOfAHundredCachedFriends) {
    const std::string wanted = Player("wanted");
    struct Case {
        const char* name;
        int cached;
        bool sent;
    };
    for (const auto& c : std::vector<Case>{{"99 friends: sent", 99, true}, {"100 friends: full", 100, false}}) {
        SCOPED_TRACE(c.name);
        // Leftover entries from the row before would move the count off 99 or 100.
        nakama->mutualFriendsDictionary.clear();
        for (int i = 0; i < c.cached; ++i) nakama->mutualFriendsDictionary["friend-" + std::to_string(i)] = Friend{};
        server.ClearCalls();
        driver.Coordinator().CloseAllPopup();
        EXPECT_EQ(Await(nakama->SendFriendRequestByUsername("wanted")), c.sent);
        EXPECT_EQ(Calls("POST /v2/friend"), c.sent ? 1u : 0u);
        EXPECT_EQ(driver.Coordinator().PopupIsUp<Popup_SmoothMessage>(), !c.sent);
        // Takes both directions of the edge made by the first row out of the server, so the next
        // row again starts with no tie to the wanted player. Where no request was sent there is
        // nothing to erase.
        server.World().With([&](TestServerWorld::Data& data) {
            data.friendState.erase({me, wanted});
            data.friendState.erase({wanted, me});
        });
    }
}

// Reads the list twice with a change on the server in between: one friend stays, one goes and one
// is new, so a single refresh has to keep, drop and add.
TEST_F(FriendsService, RefreshKeepsPresenceAndDropsFriendsTheServerNoLongerLists) {
    const std::string kept = Player("kept"), gone = Player("gone"), fresh = Player("fresh");
    server.World().SetFriends(me, kept, 0, 0);
    server.World().SetFriends(me, gone, 0, 0);
    (void)Await(nakama->GetFriendMutualList());
    // Set on the cached entry alone. Finding it again after the second read shows that the refresh
    // carried the presence over instead of starting the entry afresh.
    nakama->mutualFriendsDictionary[kept].Status = FriendStatus::Menu;
    server.World().SetFriends(me, fresh, 0, 0);
    server.World().With([&](TestServerWorld::Data& data) {
        data.friendState.erase({me, gone});
        data.friendState.erase({gone, me});
    });
    (void)Await(nakama->GetFriendMutualList());
    // The size is checked before the lookups, because indexing a missing id with brackets would
    // insert it and hide its absence.
    ASSERT_EQ(nakama->mutualFriendsDictionary.size(), 2u);
    EXPECT_EQ(nakama->mutualFriendsDictionary[kept].Status, FriendStatus::Menu);
    EXPECT_EQ(nakama->mutualFriendsDictionary[fresh].Status, FriendStatus::Offline);
    EXPECT_EQ(nakama->mutualFriendsDictionary[fresh].FriendUserId(), fresh);
    EXPECT_FALSE(nakama->mutualFriendsDictionary.count(gone));
}

TEST_F(FriendsService, RemovingAFriendDeletesThenTellsThemThenRaisesBothEvents) {
    auto& removed = Other("removed");
    Befriend(removed.userId);
    nakama->directChatChannelPersistentDataDictionary.Update(removed.userId, DirectChatChannelPersistentData("c", me, removed.userId));
    // Leaves only the calls of the removal itself in the log, so the positions found below cannot
    // belong to the preparation.
    server.ClearCalls();
    Await(nakama->RemoveFriendByUserId(removed.userId));

    const auto calls = server.Calls();
    // The size of the log stands for not found. With both starting there, the two comparisons
    // below prove that both calls were made and that the delete came first: a missing delete would
    // leave its index at the size, which is not less than the other.
    size_t deleteAt = calls.size(), noticeAt = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind == "DELETE /v2/friend") deleteAt = i;
        if (calls[i].kind.find("/v2/rpc/send_custom_notification") != std::string::npos) noticeAt = i;
    }
    ASSERT_LT(deleteAt, noticeAt);
    ASSERT_LT(noticeAt, calls.size());
    // The ordered type keeps the keys as written, so the whole text is compared, key order
    // included. The content field is itself a string, and its inner spaces are part of the
    // expected value.
    const std::string expected = nlohmann::ordered_json(nlohmann::ordered_json::parse(R"({"nakamaRPCSenderReceiverPayload":{"senderUserId":")" + me +
                                                                     R"(","receiverUserId":")" + removed.userId +
                                                                     R"("},"nakamaRPCNotificationPayload":{"subject":"FriendRemovalPayload","content":"{ \"type\" : \" FriendRemovalPayload\" }","code":202,"persistent":true}})"))
                                     .dump();
    // The HTTP body of an RPC is the payload as a JSON string.
    EXPECT_EQ(nlohmann::json::parse(calls[noticeAt].body).get<std::string>(), expected);
    // The order is part of the check: listeners hear that the friendship ended before they hear
    // that its chat is deleted.
    EXPECT_EQ(events, (std::vector<std::string>{"FriendRemoval " + removed.userId, "DeleteDirectChat " + removed.userId}));
    EXPECT_FALSE(nakama->mutualFriendsDictionary.count(removed.userId));
    EXPECT_FALSE(nakama->directChatChannelPersistentDataDictionary.ContainsKey(removed.userId));
    // The removed player's client hears it from me.
    const auto stored = server.World().NotificationsOf(removed.userId);
    // Exactly one notice is stored, with the player as its sender.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].code, 202);
    EXPECT_EQ(stored[0].senderId, me);
}

// The delete is the first step of a removal and its error reaches the caller, so the cache, the
// chat record, the events and the notice must all be untouched afterwards.
TEST_F(FriendsService, ARefusedDeleteChangesNothing) {
    const std::string kept = Player("kept");
    Befriend(kept);
    nakama->directChatChannelPersistentDataDictionary.Update(kept, DirectChatChannelPersistentData("c", me, kept));
    server.OnHttp("DELETE", "/v2/friend", [](const TestHttpRequest&) { return TestHttpReply::Error(13, "down"); });
    auto removing = nakama->RemoveFriendByUserId(kept);
    // Waits for completion first and takes the result separately, so that the exception lands in
    // the check made for it.
    EXPECT_TRUE(RunUntil([&] { return removing.IsCompleted(); }));
    EXPECT_THROW(removing.GetResult(), NakamaException);
    EXPECT_TRUE(nakama->mutualFriendsDictionary.count(kept));
    EXPECT_TRUE(nakama->directChatChannelPersistentDataDictionary.ContainsKey(kept));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Calls("POST /v2/rpc/send_custom_notification"), 0u);
}

// The delete went through, so the friendship is over here too: a notice the server refuses only
// costs a warning, never the events or the forgotten chat.
TEST_F(FriendsService, AFailedRemovalNoticeStillEndsTheFriendshipHere) {
    const std::string removed = Player("removed");
    Befriend(removed);
    nakama->directChatChannelPersistentDataDictionary.Update(removed, DirectChatChannelPersistentData("c", me, removed));
    // Only the notice route fails; the delete before it still goes to the server's own handling
    // and succeeds.
    server.OnHttp("POST", "/v2/rpc/send_custom_notification",
                  [](const TestHttpRequest&) { return TestHttpReply::Error(13, "down"); });
    // Starts listening before the removal, so the warning logged during it is caught.
    ConsoleCapture console;
    auto removing = nakama->RemoveFriendByUserId(removed);
    EXPECT_TRUE(RunUntil([&] { return removing.IsCompleted(); }));
    EXPECT_NO_THROW(removing.GetResult());
    EXPECT_EQ(Calls("DELETE /v2/friend"), 1u);
    EXPECT_EQ(Calls("POST /v2/rpc/send_custom_notification"), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"FriendRemoval " + removed, "DeleteDirectChat " + removed}));
    EXPECT_FALSE(nakama->mutualFriendsDictionary.count(removed));
    EXPECT_FALSE(nakama->directChatChannelPersistentDataDictionary.ContainsKey(removed));
    EXPECT_TRUE(console.Contains("RemoveFriendByUserId: the removal notice to " + removed + " failed"));
}

TEST_F(FriendsService, RejectingARequestAndRemovingANonFriend) {
    const std::string asker = Player("asker");
    // Edge 2 on the player's side is a request received, which is why the request list holds one
    // entry.
    server.World().SetFriends(me, asker, 2, 1);
    ASSERT_EQ(Await(nakama->GetFriendRequestList()).size(), 1u);
    // An empty id returns without a call to the server.
    Await(nakama->RemoveFriendRequestByUserID(""));
    EXPECT_EQ(Calls("DELETE /v2/friend"), 0u);
    Await(nakama->RemoveFriendRequestByUserID(asker));
    EXPECT_TRUE(Await(nakama->GetFriendRequestList()).empty());
    // Not a cached friend: no request, no notice, but the chat is still forgotten.
    server.ClearCalls();
    Await(nakama->RemoveFriendByUserId(asker));
    EXPECT_EQ(Calls("DELETE /v2/friend"), 0u);
    // Only the chat event is raised: a friend removal is not announced for someone who was not in
    // the friend cache.
    EXPECT_EQ(events, (std::vector<std::string>{"DeleteDirectChat " + asker}));
}

TEST_F(FriendsService, SuggestionsKeepTheNewestTwentyAndDropFriendsAndAsked) {
    // Adds s0 to s20, one more than the twenty kept, so the oldest, s0, is pushed out.
    for (int i = 0; i < 21; ++i) nakama->AddSuggestionsFriend("s" + std::to_string(i), Profile("s" + std::to_string(i)));
    EXPECT_EQ(nakama->suggestionsFriendDictionary.Count(), 20u);
    EXPECT_FALSE(nakama->suggestionsFriendDictionary.ContainsKey("s0"));
    // Re-adding neither refreshes the profile nor saves it from eviction.
    nakama->AddSuggestionsFriend("s1", Profile("other"));
    // The second profile would have been called "name other"; the first one stays.
    EXPECT_EQ(nakama->suggestionsFriendDictionary.Find("s1")->DisplayName, "name s1");
    nakama->AddSuggestionsFriend("s21", Profile("s21"));
    // With s0 gone, s1 is the oldest. Its second adding did not move it to the back, so s21 pushes
    // it out.
    EXPECT_FALSE(nakama->suggestionsFriendDictionary.ContainsKey("s1"));
    nakama->AddSuggestionsFriend(me, Profile(me));
    EXPECT_FALSE(nakama->suggestionsFriendDictionary.ContainsKey(me));
    // The player's own id was not stored, so there is nothing to remove, and the return value says
    // so just as it does for s21 the second time.
    EXPECT_FALSE(nakama->TryRemoveSuggestionsFriend(me));
    EXPECT_TRUE(nakama->TryRemoveSuggestionsFriend("s21"));
    EXPECT_FALSE(nakama->TryRemoveSuggestionsFriend("s21"));

    // Kept on the phone: a new facade reads them back.
    EXPECT_EQ(NakamaManager().suggestionsFriendDictionary.Count(), 19u);

    const std::string mutual = Player("mutual"), asked = Player("asked"), asker = Player("asker");
    server.World().SetFriends(me, mutual, 0, 0);
    server.World().SetFriends(me, asked, 1, 2);
    server.World().SetFriends(me, asker, 2, 1);
    // The store holds 19, from s2 to s20. Three more make 22, so s2 and s3 go, and the three that
    // matter are the newest when the list is filtered.
    for (const auto& id : {mutual, asked, asker}) nakama->AddSuggestionsFriend(id, Profile(id));
    const auto listed = Await(nakama->GetFriendSuggestionDictionary());
    std::vector<std::string> ids;
    for (const auto& [id, profile] : listed) ids.push_back(id);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), mutual), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), asked), 0);
    // Someone who asked the player stays a suggestion; a request in that direction does not count
    // as already asked.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), asker), 1);
}

TEST_F(FriendsService, RelaysSendOnlyTheirOwnCodeWithTheCallerAsSender) {
    const std::string victim = Player("victim"), impostor = Player("impostor");
    // Names a third player as the sender, so a relay that trusted the body would store the wrong
    // one.
    const auto body = [&](int32_t code) {
        return nlohmann::json{{"nakamaRPCSenderReceiverPayload", {{"senderUserId", impostor}, {"receiverUserId", victim}}},
                              {"nakamaRPCNotificationPayload", {{"subject", "s"}, {"content", "{}"}, {"code", code}, {"persistent", true}}}}
            .dump();
    };
    struct Case {
        const char* name;
        const char* procedure;
        int32_t code;
        bool relayed;
    };
    // Each relay is tried with the code it passes and with a foreign one. Code 1004 is refused by
    // both, so neither serves as a way round the other.
    const std::vector<Case> cases{
        {"a removal notice", "send_custom_notification", 202, true},
        {"a ban through the removal relay", "send_custom_notification", 1004, false},
        {"an announcement through the removal relay", "send_custom_notification", 80, false},
        {"an invitation", "send_party_invite", 201, true},
        {"a ban through the invitation relay", "send_party_invite", 1004, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The receiver's notifications pile up over the cases, so each is measured against the
        // count before it: 1 after the first, still 1 after the two refusals, 2 after the
        // invitation.
        const size_t before = server.World().NotificationsOf(victim).size();
        // Calls the procedure on the server directly, with the player as the caller, so no client
        // code can filter the body first.
        const auto reply = server.CallRpc(TestRpcCall{c.procedure, body(c.code), me, "http", {}});
        EXPECT_EQ(reply.ok, c.relayed);
        const auto stored = server.World().NotificationsOf(victim);
        ASSERT_EQ(stored.size(), before + (c.relayed ? 1 : 0));
        if (c.relayed) {
            EXPECT_EQ(stored.back().senderId, me);
        }
    }
}
