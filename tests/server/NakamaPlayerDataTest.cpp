/*
 * Checks how the account facade turns stored records, profile look-ups and procedure replies into
 * its own state, by running it against a test server that answers on another thread. Each test
 * starts logged in, seeds the server's storage or replaces a reply, starts a call and runs frames
 * until its task completes. Await rethrows a task's error, so steps that expect a failure poll for
 * completion and look at the fault instead. State on the facade carries over between the steps of
 * one test, and later expectations often rest on what an earlier step left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "framework/platform/FirebaseManager.h"
#include "framework/settings/PlayerPrefsData.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/BackendRPCId.h"
#include "tests/server/ServerTestFixture.h"

namespace {

using Status = ConnectCompleteStatus;

// Logs in before the test body runs. The assertion in SetUp is fatal, so when the connect fails
// the body is skipped and does not run on an empty user id.
struct PlayerDataTest : ServerTest {
    void SetUp() override {
        ASSERT_EQ(Connect(), Status::OK);
        self = nakama->NakamaUserId;
    }
    // Writes straight into the server's world without passing through the client, so the facade
    // notices the value only at its next read. A second call with the same collection and key
    // takes the place of the first.
    void Put(const std::string& collection, const std::string& key, const std::string& value) {
        TestStorageObject object;
        object.collection = collection;
        object.key = key;
        object.userId = self;
        object.value = value;
        server.World().PutObject(object);
    }
    // Runs frames until the task is done and reports the fault without asking for the result,
    // which would throw here.
    template <typename T>
    bool Fails(Task<T> task) {
        RunUntil([&] { return task.IsCompleted(); });
        return task.IsFaulted();
    }
    std::string self;
};

TEST_F(PlayerDataTest, AccountFlagsFromTheStoredRecordWithRestrictiveDefaults) {
    // A new player has no record: the free rename and the social reward count as used.
    EXPECT_TRUE(nakama->IsChangeDisplayNameFreeUsed);
    EXPECT_TRUE(nakama->IsInstagramFollowRewardUsed);
    EXPECT_EQ(nakama->DailyRewardNextTimeUnix, 0);

    // The time is stored as text and still read as a number.
    Put("UserData", "custom_account_data",
        R"({"is_change_display_name_free_used": false, "daily_reward_next_time_unix": "1798389351"})");
    Await(nakama->GetCustomAccountData());
    EXPECT_FALSE(nakama->IsChangeDisplayNameFreeUsed);
    EXPECT_TRUE(nakama->IsInstagramFollowRewardUsed);  // missing member: its default
    EXPECT_EQ(nakama->DailyRewardNextTimeUnix, 1798389351);
    EXPECT_EQ(nakama->ADClaimedTimeUnix, 0);

    // A failed read is not rolled back. The flag was false after the read above, so the true seen
    // below can only come from this record, whose second member is text where a boolean is needed.
    Put("UserData", "custom_account_data",
        R"({"is_change_display_name_free_used": true, "is_instagram_follow_reward_used": "no"})");
    EXPECT_TRUE(Fails(nakama->GetCustomAccountData()));
    EXPECT_TRUE(nakama->IsChangeDisplayNameFreeUsed);  // written before the bad member
    EXPECT_TRUE(console.Contains("[Error] :: GetCustomAccountData"));
}

TEST_F(PlayerDataTest, StoredRecordsWithMissingObjectsAndMembers) {
    // Nothing is stored yet, and an absent record is no error: each read completes and gives its
    // empty form, which is an empty list, 0, an empty result or no value.
    Await(nakama->GetInventoryWallet());
    EXPECT_TRUE(nakama->ownedInventoryItemList.empty());
    EXPECT_EQ(Await(nakama->GetFreeLuckyWheelLastClaimedTime()), 0);
    EXPECT_TRUE(Await(nakama->GetFreeLuckyWheelOnboarding()).empty());
    EXPECT_EQ(Await(nakama->GetReferralRewardsJson()), std::nullopt);
    EXPECT_TRUE(console.Contains("GetReferralRewardsJson empty"));

    Put("UserData", "inventory_wallet", R"({"owned_items": ["frame_gold", "board_sea"]})");
    // The record now exists, but its one member is null and the claim time is missing. Both reads
    // must answer just as they did with no record at all.
    Put("Rewards", "luckywheel", R"({"predefined_onboarding_lucky_wheel_reward": null})");
    Put("Referral", "rewards", R"({"r": 1})");
    Await(nakama->GetInventoryWallet());
    EXPECT_EQ(nakama->ownedInventoryItemList, (std::vector<std::string>{"frame_gold", "board_sea"}));
    EXPECT_EQ(Await(nakama->GetFreeLuckyWheelLastClaimedTime()), 0);
    EXPECT_TRUE(Await(nakama->GetFreeLuckyWheelOnboarding()).empty());
    auto rewards = Await(nakama->GetReferralRewardsJson());
    ASSERT_TRUE(rewards.has_value());
    // Compared as parsed documents, so spacing in the returned text does not matter.
    EXPECT_EQ(nlohmann::json::parse(*rewards), nlohmann::json::parse(R"({"r": 1})"));

    // A record that exists without its list is an error, unlike the absent record at the start of
    // the test.
    Put("UserData", "inventory_wallet", R"({"other": 1})");
    EXPECT_TRUE(Fails(nakama->GetInventoryWalletData()));
    // The element is an object where a name is needed. The new list has to be decoded whole before
    // it replaces the old one, or the two names read earlier would be lost.
    Put("UserData", "inventory_wallet", R"({"owned_items": [{"x": 1}]})");
    EXPECT_TRUE(Fails(nakama->GetInventoryWallet()));
    EXPECT_EQ(nakama->ownedInventoryItemList.size(), 2u);  // kept as it was
}

TEST_F(PlayerDataTest, WalletEdges) {
    struct Case {
        const char* name;
        std::string wallet;
        int32_t coins, gems;
        bool ok;
    };
    // Starting from values other than zero shows that a member missing from the wallet text is
    // reset to 0 and does not keep its old amount.
    nakama->Wallet->Coins = 5;
    nakama->Wallet->Gems = 9;
    // The order of the rows matters, since they share one wallet. The two failing rows expect the
    // 30 and 4 left by the row before them: 3000000000 is above the 32-bit maximum of 2147483647,
    // and an array has no members to read.
    const std::vector<Case> cases = {
        {"empty", "{}", 0, 0, true},
        {"coins only", R"({"coins": 120})", 120, 0, true},
        {"as text", R"({"coins": "30", "gems": 4})", 30, 4, true},
        {"too large", R"({"coins": 3000000000})", 30, 4, false},
        {"not an object", "[]", 30, 4, false},
    };
    // Keeps the pointer, not the amounts, so the last check can tell an updated wallet from a
    // replaced one. Code that holds the wallet would otherwise go on showing old amounts.
    const auto walletObject = nakama->Wallet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NakamaAccount account;
        account.wallet = c.wallet;
        if (c.ok) {
            nakama->ProcessWallet(account);
        } else {
            EXPECT_THROW(nakama->ProcessWallet(account), NakamaException);
        }
        EXPECT_EQ(nakama->Wallet->Coins, c.coins);
        EXPECT_EQ(nakama->Wallet->Gems, c.gems);
    }
    EXPECT_EQ(nakama->Wallet, walletObject);  // changed in place only
}

TEST_F(PlayerDataTest, OwnAccountReadRaisesWalletThenProfile) {
    // Changes the account behind the client's back, so the new values can reach the facade only
    // through the read below.
    server.World().EditAccount(self, [](TestAccount& account) {
        account.wallet = R"({"coins": 700, "gems": 3})";
        account.email = "bound@pemtar.test";
        account.metadata = R"({"level": 9})";
    });
    // Both handlers write to one list, which records their order as well as their number. With the
    // wallet raised first, a profile handler already finds the new coins.
    std::vector<std::string> order;
    broker->WalletUpdated.Add(listener, [&](const std::shared_ptr<Wallet>& w) {
        order.push_back("wallet " + std::to_string(w->Coins));
    });
    broker->SelfNakamaUserDataUpdated.Add(listener, [&] { order.push_back("profile"); });
    auto read = Await(nakama->GetSelfNakamaUserData());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Level, 9);
    EXPECT_EQ(order, (std::vector<std::string>{"wallet 700", "profile"}));
    // The same read also stores the account's email in the player's preferences.
    EXPECT_EQ(PlayerPrefsData::EmailAddress(), "bound@pemtar.test");
}

TEST_F(PlayerDataTest, ProfileLookUpsSkipTheServerForOwnAndCachedIds) {
    TestAccount other;
    other.username = "777";
    other.metadata = R"({"level": 4})";
    const std::string otherId = server.World().AddAccount(other);
    TestAccount friendAccount;
    friendAccount.username = "888";
    const std::string friendId = server.World().AddAccount(friendAccount);
    Friend cached;
    cached.user.id = friendId;
    cached.user.username = "888";
    cached.user.metadata = R"({"level": 12})";
    cached.user.createTime = std::chrono::system_clock::now();
    // The server's copy of this account was given no level, so a level of 12 below proves that the
    // answer came from this entry.
    nakama->mutualFriendsDictionary[friendId] = cached;
    // Forgets the requests made while logging in, so the counts below start at zero.
    server.ClearCalls();

    EXPECT_EQ(Await(nakama->GetNakamaUserDataByUserId(self)).UserID, self);
    EXPECT_EQ(Await(nakama->GetNakamaUserDataByUserId(friendId)).Level, 12);
    EXPECT_TRUE(server.CallsOf("GET /v2/user").empty());
    EXPECT_EQ(Await(nakama->GetNakamaUserDataByUserId(otherId)).Level, 4);
    EXPECT_EQ(server.CallsOf("GET /v2/user").size(), 1u);

    // An id that the server does not know faults the task instead of giving an empty profile.
    auto task = nakama->GetNakamaUserDataByUserId("11111111-2222-3333-4444-555555555555");
    RunUntil([&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.IsFaulted());
    try {
        (void)task.GetResult();
    } catch (const NakamaException& e) {
        EXPECT_EQ(e.Error().message, "User with ID 11111111-2222-3333-4444-555555555555 not found.");
    }

    server.ClearCalls();
    // With false as the last argument the friend's cached entry is not used. One request asks for
    // two ids, the own profile is added without asking, and the map still has three entries.
    auto map = Await(nakama->GetNakamaUserDatasByUserIdList({self, friendId, otherId}, false));
    EXPECT_EQ(map.size(), 3u);
    const auto calls = server.CallsOf("GET /v2/user");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].query.find(friendId), std::string::npos);  // not cached: asked for
    EXPECT_EQ(calls[0].query.find(self), std::string::npos);      // own: never asked for
    EXPECT_EQ(Await(nakama->GetNakamaUserDataByUserName("777")).UserID, otherId);
}

TEST_F(PlayerDataTest, DisplayNameAndVoiceSwitchPayloadsAreWrittenByTheWriter) {
    std::vector<std::string> payloads;
    // The handlers run on the server's thread. The list is read without the lock further down,
    // after both calls have been answered.
    std::mutex mutex;
    // Makes a handler that keeps the payload and gives a fixed reply. The inner lambda copies the
    // reply pointer because the parameter is gone once this one returns.
    auto record = [&](const char* reply) {
        return [&, reply](const TestRpcCall& call) {
            std::lock_guard lock(mutex);
            payloads.push_back(call.payload);
            return TestRpcReply::Ok(reply);
        };
    };
    server.OnRpc(BackendRPCId::RPCIdChangeDisplayName, record(R"({"status": false, "code": 409})"));
    server.OnRpc(BackendRPCId::RPCIdUpdateSelfMetadata, record(R"({"status": true})"));

    // The quotes and the backslash would break a payload put together by joining text, so the name
    // survives only when it is escaped.
    const std::string name = "نام \"تازه\" \\ من";
    // A refusal from the server is a result, not a fault. With no message in the reply the third
    // part becomes "error", while a success without a code reads as 200 and an empty message.
    EXPECT_EQ(Await(nakama->ChangeDisplayName(name)), (StatusTriple{false, 409, "error"}));
    EXPECT_EQ(Await(nakama->UpdateMetaDataVoiceChatEnabled(true)), (StatusTriple{true, 200, ""}));
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(payloads[0]).at("display_name"), name);
    EXPECT_EQ(payloads[1], R"({"is_voice_chat_enabled":true})");
}

TEST_F(PlayerDataTest, MalformedOrOversizedRepliesFailOnlyTheirCaller) {
    server.OnRpc(BackendRPCId::RPCIdChangeDisplayName, [](const TestRpcCall&) { return TestRpcReply::Ok("not json"); });
    // One handler serves both storage reads and tells them apart by the key in the request body.
    // The first gets a list of the wrong type. The second gets 9 MiB of spaces before an empty
    // object, which is valid JSON, so only its size can make it fail.
    server.OnHttp("POST", "/v2/storage", [](const TestHttpRequest& request) {
        if (request.body.find("custom_account_data") != std::string::npos) {
            return TestHttpReply::Raw(200, R"({"objects": "nope"})");
        }
        return TestHttpReply::Raw(200, std::string(9 * 1024 * 1024, ' ') + "{}");  // past the client's limit
    });
    EXPECT_TRUE(Fails(nakama->ChangeDisplayName("x")));
    EXPECT_TRUE(Fails(nakama->GetCustomAccountData()));
    EXPECT_TRUE(Fails(nakama->GetInventoryWallet()));
    EXPECT_TRUE(nakama->IsSocketConnected());
    // A null handler takes the override away, and the server's own storage answers again.
    server.OnHttp("POST", "/v2/storage", nullptr);
    Await(nakama->GetInventoryWallet());  // the HTTP side is usable again

    // An oversized frame ends the socket (the reply is not read whole); the call fails and the
    // next connection reuses the session.
    server.OnRpc(BackendRPCId::RPCIdTimeUnix,
                 [](const TestRpcCall&) { return TestRpcReply::Ok(std::string(2 * 1024 * 1024, '[')); });
    EXPECT_TRUE(Fails(nakama->CallRpc(BackendRPCId::RPCIdTimeUnix, std::nullopt)));
    // The failed call and the change of the connected flag need not fall in the same frame, so the
    // flag is waited for.
    ASSERT_TRUE(RunUntil([&] { return !nakama->IsConnected; }));
    EXPECT_EQ(Connect(), Status::OK);
    server.OnRpc(BackendRPCId::RPCIdChangeDisplayName,
                 [](const TestRpcCall&) { return TestRpcReply::Ok(R"({"status": true})"); });
    EXPECT_EQ(Await(nakama->ChangeDisplayName("x")), (StatusTriple{true, 200, ""}));
    // The calls were not cleared in this test, so the one login counted is that of SetUp and the
    // second connection added none.
    EXPECT_EQ(server.CallsOf("POST /v2/account/authenticate/device").size(), 1u);
}

TEST_F(PlayerDataTest, TermsFlagCountsOnlyAStoredOne) {
    EXPECT_FALSE(nakama->IsTOSAgreed());
    // A stored 2 is not zero and still does not count as agreement, so the flag must not be read
    // as "anything but zero".
    StoredSettings::Shared().SetInt("_TOS_", 2);
    EXPECT_FALSE(nakama->IsTOSAgreed());
    nakama->SetIsTOSAgreed(true);
    EXPECT_TRUE(nakama->IsTOSAgreed());
}

// Nobody awaits the push token's write. It waits for the token, goes once, and belongs to the
// facade: a write still in flight when the facade goes ends with it and keeps none of the
// facade's connection alive.
TEST_F(PlayerDataTest, ThePushTokenWaitsForItsTokenAndAWriteInFlightEndsWithTheFacade) {
    // The manager keeps state across tests, and a token left by another one would let the write go
    // at once.
    FirebaseManager::ResetForTests();
    Scene scene{loop};
    auto& firebase = scene.CreateObject("Firebase").AddComponent<FirebaseManager>();  // switched off: no token
    FireAndForget(nakama->UpdateFcmToken());
    // There is no event to wait for when nothing should happen, so a few frames give the write its
    // chance to go too early.
    for (int i = 0; i < 5; ++i) loop.RunFrame();
    EXPECT_TRUE(server.CallsOf("PUT /v2/storage").empty()) << "no token yet";
    firebase.OnTokenReceived("push-token-1");
    ASSERT_TRUE(RunUntil([&] { return server.CallsOf("PUT /v2/storage").size() == 1; }));
    // The stored value is JSON text inside the JSON body, hence the two parses.
    const auto written = nlohmann::json::parse(server.CallsOf("PUT /v2/storage").front().body);
    EXPECT_EQ(nlohmann::json::parse(written["objects"][0]["value"].get<std::string>())["fcm_token"], "push-token-1");
    EXPECT_TRUE(console.Contains("a token of 12 characters"));
    EXPECT_FALSE(console.Contains("push-token-1")) << "the token is a secret of the device";

    // The server takes the request but holds its answer, so the second write is counted and stays
    // in flight.
    server.Hold("PUT /v2/storage");
    FireAndForget(nakama->UpdateFcmToken());
    ASSERT_TRUE(RunUntil([&] { return server.CallsOf("PUT /v2/storage").size() == 2; }));
    // A weak pointer watches the client without keeping it alive itself.
    std::weak_ptr<NakamaClient> client = nakama->client;
    nakama->Shutdown();
    // Drops the test's reference to the old facade, and gives the fixture's destructor a live one
    // to shut down.
    nakama = std::make_shared<NakamaManager>();
    EXPECT_TRUE(client.expired()) << "the write in flight still holds the old facade's client";
    // Released only after the check, because an answered write would have let go of the client
    // anyway and proved nothing.
    server.Release("PUT /v2/storage");
    FirebaseManager::ResetForTests();
}

}  // namespace
