// The server time, the game configuration with its defaults and the web-payment latch, and the
// bulk fetch's order and its stop at the first failure, against the local game server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/BackendRPCId.h"
#include "server/DeploymentSettings.h"
#include "server/GameConfigurationManager.h"
#include "tests/server/LocalServerTest.h"

namespace {

using json = nlohmann::json;

// Every test here talks to the local server through the one `nakama` of the base fixture. The
// fetch hooks come from a static accessor and outlive a test, so the fixture copies them on
// construction and its destructor puts the copy back; without that, a hook replaced in one test
// would still be in force in the next.
struct GameConfigTest : LocalServerTest {
    ~GameConfigTest() override { NakamaManager::Fetchers() = saved; }

    TestServer& Local() { return local.Server(); }
    // Answers the procedure `id` with a fixed text from now on. The JSON is dumped once and the
    // text is captured by value, so the handler does not depend on the caller's object. Tests call
    // it again for the same id to change the answer between two reads.
    void Reply(const std::string& id, json reply) {
        Local().OnRpc(id, [text = reply.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });
    }
    // Registers a configuration manager for one store. Inside this struct the method's name hides
    // the enum's, hence the `::Market` in the parameter and wherever the tests name the type.
    void Market(::Market market) {
        ServiceLocator::Register(std::make_shared<GameConfigurationManager>(market, 1, 1, "device"));
    }
    // The procedures called on the socket since the last clear, in order.
    std::vector<std::string> Procedures() {
        // Reads the id out of each recorded socket body, and a body without one gives an empty
        // string. HTTP requests are recorded under other kinds, so they do not show up in this
        // list.
        std::vector<std::string> ids;
        for (const auto& call : Local().CallsOf("rpc")) ids.push_back(json::parse(call.body).value("id", ""));
        return ids;
    }

    NakamaManager::FetchHooks saved = NakamaManager::Fetchers();
};

TEST_F(GameConfigTest, BeforeAnyConfigurationTheSupportAndVerificationAddressesAreTheDeployments) {
    // The offline settings dialog's support button reads it before any login.
    const auto fresh = std::make_shared<NakamaManager>();
    // This manager never connects, so the values can only come from its construction, not from a
    // server reply.
    EXPECT_EQ(fresh->SupportURL, DeploymentSettings::Shared().supportUrl);
    EXPECT_TRUE(fresh->SupportURL.ends_with("?subject=&body={0}"));
    EXPECT_EQ(fresh->VorlaneMarketVerificationURL, DeploymentSettings::Shared().marketVerificationUrl);
    EXPECT_TRUE(fresh->VorlaneMarketVerificationURL.ends_with("/v1/api/verify/"));
}

TEST_F(GameConfigTest, MissingKeysTakeTheirDefaults) {
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    struct Case {
        const char* name;
        json reply;
    };
    // An explicit null counts as a missing key for the texts and the bot data. The version numbers
    // are stricter: a null there is an error, as the next test shows.
    const Case cases[] = {
        {"an empty configuration", json::object()},
        {"null texts and bots", {{"deeplink_base_url", nullptr}, {"support_url", nullptr},
                                 {"offline_game_bot_intelligence_data", nullptr}}},
    };
    const auto& defaults = DeploymentSettings::Shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each field is first set to something other than its default. The 7 has to become 0,
        // which proves that the read writes the default instead of leaving an absent key's field
        // alone; it also keeps the second case from passing on the first one's results.
        nakama->LastBundleVersion = 7;
        nakama->UseVorlaneMarketVerification = false;
        nakama->BotIntelligenceData.reset();
        Reply(BackendRPCId::RPCIdGetGameConfig, c.reply);
        Await(nakama->GetGameConfig());
        // No version keys: every build passes the update check.
        EXPECT_EQ(nakama->LastBundleVersion, 0);
        EXPECT_EQ(nakama->MinimumSupportedBundleVersion, 0);
        EXPECT_EQ(nakama->DeepLinkBaseUrl, defaults.deepLinkBaseUrl);
        EXPECT_TRUE(nakama->DeepLinkBaseUrl.ends_with("/api/dl/?"));
        EXPECT_TRUE(nakama->VorlaneMarketVerificationURL.ends_with("/v1/api/verify/"));
        EXPECT_TRUE(nakama->SupportURL.ends_with("?subject=&body={0}"));
        EXPECT_TRUE(nakama->PirnLinkUrl.ends_with("?utm_source=eml&utm_medium=eml&utm_campaign=132"));
        EXPECT_TRUE(nakama->UseVorlaneMarketVerification);
        EXPECT_FALSE(nakama->IsPingActive);
        ASSERT_TRUE(nakama->BotIntelligenceData.has_value());
        EXPECT_EQ(*nakama->BotIntelligenceData, OfflineGameBotIntelligenceData::CreateDefault());
        // A literal beside the comparison above, so a changed CreateDefault cannot agree with
        // itself unnoticed.
        EXPECT_EQ(nakama->BotIntelligenceData->FourPlayerFourIntelligence, 90);
    }
}

TEST_F(GameConfigTest, PresentKeysAreReadAndABrokenOneStopsTheRead) {
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    // The minimum version is sent as text and must be read as the number 9. The bot data names
    // only two strengths, to show that a partial record is filled up.
    Reply(BackendRPCId::RPCIdGetGameConfig,
          {{"alert_message", "سرور امشب به‌روز می‌شود"}, {"last_bundle_version", 12},
           {"minimum_supported_bundle_version", "9"}, {"is_ping_active", true},
           {"offline_game_bot_intelligence_data", {{"two_player_two", 55.5}, {"four_player_four", 70}}}});
    Await(nakama->GetGameConfig());
    EXPECT_EQ(nakama->AlertMessage, "سرور امشب به‌روز می‌شود");
    EXPECT_EQ(nakama->LastBundleVersion, 12);
    EXPECT_EQ(nakama->MinimumSupportedBundleVersion, 9);
    EXPECT_TRUE(nakama->IsPingActive);
    EXPECT_FLOAT_EQ(nakama->BotIntelligenceData->TwoPlayerTwoIntelligence, 55.5f);
    // Not in the reply, so it takes its own default of 90 while its neighbours keep the sent 55.5
    // and 70.
    EXPECT_FLOAT_EQ(nakama->BotIntelligenceData->FourPlayerTwoIntelligence, 90);
    EXPECT_FLOAT_EQ(nakama->BotIntelligenceData->FourPlayerFourIntelligence, 70);

    // A null version is an error: the keys before it are new, the ones after it old.
    Reply(BackendRPCId::RPCIdGetGameConfig,
          {{"alert_message", ""}, {"last_bundle_version", 3}, {"minimum_supported_bundle_version", nullptr},
           {"is_ping_active", false}});
    // The operation is kept in a variable and run to its end, so that the exception comes out of
    // GetResult, where it can be asserted.
    auto reading = nakama->GetGameConfig();
    EXPECT_TRUE(RunUntil([&] { return reading.IsCompleted(); }));
    EXPECT_THROW(reading.GetResult(), NakamaException);
    // "Before" and "after" mean the order in which GetGameConfig reads, not the order in the text:
    // this `json` type sorts its keys, so is_ping_active is sent ahead of both versions and yet
    // keeps its old true.
    EXPECT_EQ(nakama->AlertMessage, "");
    EXPECT_EQ(nakama->LastBundleVersion, 3);
    EXPECT_EQ(nakama->MinimumSupportedBundleVersion, 9);
    EXPECT_TRUE(nakama->IsPingActive);

    // A bot strength beyond a float's range is a broken key too, not a cast.
    Reply(BackendRPCId::RPCIdGetGameConfig, {{"offline_game_bot_intelligence_data", {{"two_player_two", 1e300}}}});
    auto beyond = nakama->GetGameConfig();
    EXPECT_TRUE(RunUntil([&] { return beyond.IsCompleted(); }));
    EXPECT_THROW(beyond.GetResult(), NakamaException);
    // A float ends near 3.4e38, so 1e300 does not fit. The 55.5 of the first reply is still there,
    // which means the failed read did not overwrite the bot data.
    EXPECT_FLOAT_EQ(nakama->BotIntelligenceData->TwoPlayerTwoIntelligence, 55.5f);
}

TEST_F(GameConfigTest, WebPaymentLatchFollowsTheBuildsStoreAndNeverClears) {
    struct Case {
        const char* name;
        ::Market market;
        // The configurations served one after the other to the same facade; two entries show what
        // a second read does to the latch.
        std::vector<json> replies;
        bool latched;
    };
    // A store's build listens only to its own key: Myket ignores Bazaar's, and the website build
    // ignores both. In "a later false" the first reply sets the latch and the second must not
    // clear it.
    const Case cases[] = {
        {"Bazaar asked", ::Market::Bazaar, {{{"bazaar_use_zarinpal", true}}}, true},
        {"Myket asked for Bazaar", ::Market::Myket, {{{"bazaar_use_zarinpal", true}}}, false},
        {"Myket asked", ::Market::Myket, {{{"myket_use_zarinpal", true}}}, true},
        {"a later false", ::Market::Bazaar, {{{"bazaar_use_zarinpal", true}}, {{"bazaar_use_zarinpal", false}}}, true},
        {"the web build", ::Market::Website, {{{"bazaar_use_zarinpal", true}, {"myket_use_zarinpal", true}}}, false},
    };
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The latch never clears, so each case needs a new manager. It borrows the connected
        // client and socket, which spares a login per case.
        auto facade = std::make_shared<NakamaManager>();
        facade->client = nakama->client;
        facade->socket = nakama->socket;
        // The locator may still hold the previous case's manager, with another store, so that one
        // goes before the new one is registered.
        if (ServiceLocator::TryFind<GameConfigurationManager>()) ServiceLocator::UnRegister<GameConfigurationManager>();
        Market(c.market);
        for (const auto& reply : c.replies) {
            Reply(BackendRPCId::RPCIdGetGameConfig, reply);
            Await(facade->GetGameConfig());
        }
        EXPECT_EQ(facade->IAPFallback, c.latched);
        // The facade lets go of the borrowed socket before it goes out of scope; the next case
        // uses the same connection.
        facade->socket.reset();
    }
}

TEST_F(GameConfigTest, ServerTimeFallsBackToThePhoneWithoutATime) {
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    Reply(BackendRPCId::RPCIdTimeUnix, {{"time", 1798400000123}});
    // The result pairs the server's raw milliseconds with a date in local time. 1798400000123
    // keeps its 123 ms in the date, while the seconds read 1798400000. The same pair is stored in
    // ServerTime.
    auto [unix, local] = Await(nakama->GetServerTime());
    EXPECT_EQ(unix, 1798400000123);
    EXPECT_EQ(local.ToUnixSeconds(), 1798400000);
    EXPECT_EQ(local.ToUnixMilliseconds(), 1798400000123);
    EXPECT_EQ(local.kind, DateTimeKind::Local);
    EXPECT_EQ(nakama->ServerTime.first, 1798400000123);
    EXPECT_EQ(nakama->ServerTime.second.ToUnixMilliseconds(), 1798400000123);

    // Taken before the call and in whole seconds, so a date read from the device's clock
    // afterwards cannot be smaller.
    const int64_t before = DateTime::UtcNow().ToUnixSeconds();
    Reply(BackendRPCId::RPCIdTimeUnix, {{"time", 0}});
    auto zero = Await(nakama->GetServerTime());
    // Zero counts as no time: the raw number stays 0 and only the date comes from the device.
    EXPECT_EQ(zero.first, 0);
    EXPECT_GE(zero.second.ToUnixSeconds(), before);
    EXPECT_EQ(nakama->ServerTime.first, 0);
    // Equal, not merely close: the stored date is the returned one, not a second reading of the
    // clock.
    EXPECT_EQ(nakama->ServerTime.second, zero.second);
}

TEST(ServerTimeDateTest, MillisecondsAreKeptAndRecordsStillWriteWholeSeconds) {
    struct Case {
        int64_t ms;
        int64_t seconds;
        const char* iso;
    };
    // 999 ms must not round up to the next second. -1 ms belongs to second -1, the last one of
    // 1969; a division that truncates towards zero would give second 0 and a date in 1970.
    for (const Case& c : {Case{1798400000123, 1798400000, "2026-12-27T19:33:20Z"},
                          Case{1798400000999, 1798400000, "2026-12-27T19:33:20Z"},
                          Case{-1, -1, "1969-12-31T23:59:59Z"}}) {
        SCOPED_TRACE(c.ms);
        const DateTime time = DateTime::FromUnixMilliseconds(c.ms);
        EXPECT_EQ(time.ToUnixMilliseconds(), c.ms);
        EXPECT_EQ(time.ToUnixSeconds(), c.seconds);
        EXPECT_EQ(time.ToIsoString(), c.iso);
        // The text holds no milliseconds, so the way back is compared in seconds only.
        EXPECT_EQ(DateTime::ParseIso(c.iso)->ToUnixSeconds(), c.seconds);
    }
}

// The full run over the socket, which needs a true status from referral_check_invited_players. A
// step added to, removed from or moved within FetchServerData has to be changed here too.
const std::vector<std::string> kFetchOrder{
    "ad_config_get", "arena_data_config_get", "level_xp_list_items", "inventory_list_items", "group_config_get",
    "referral_rewards_config_list_items", "referral_check_invited_players", "referral_check_progression_reward",
    "lucky_wheel_config_get", "daily_login_reward_config_get", "video_tutorial_reward_config_get",
    "progression_config_get", "progression_check", "email_get_verification_data_config", "mmr_config_get",
    "developer_announcement_data_get", "cash_reward_quests_get", "cash_reward_chest_config_get",
    "cash_reward_phone_number_requests_get",
};

TEST_F(GameConfigTest, TheBulkFetchRunsInItsOrderAndAFalseReferralCheckSkipsOnlyItsReward) {
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    Reply(BackendRPCId::RPCIdReferralCheckInvitedPlayers, {{"status", true}});
    // Drops the login's own calls from the record, so the comparison starts at the first fetch.
    Local().ClearCalls();
    Await(nakama->FetchServerData());
    EXPECT_EQ(Procedures(), kFetchOrder);
    // The notices and the progression state are read between the checks and the wheel.
    const auto calls = Local().Calls();
    // Procedures sees the socket alone, so the HTTP requests are gathered here; their presence is
    // asserted, not their position.
    std::vector<std::string> http;
    for (const auto& call : calls) {
        if (call.transport == "http") http.push_back(call.kind);
    }
    EXPECT_NE(std::find(http.begin(), http.end(), "GET /v2/notification"), http.end());
    EXPECT_NE(std::find(http.begin(), http.end(), "POST /v2/storage"), http.end());

    // A false status with a code is still a successful answer: the fetch goes on and leaves out
    // one step.
    Reply(BackendRPCId::RPCIdReferralCheckInvitedPlayers, {{"status", false}, {"code", 404}});
    Local().ClearCalls();
    Await(nakama->FetchServerData());
    auto expected = kFetchOrder;
    // The name has to be present in kFetchOrder, since erase needs an iterator to a real element.
    expected.erase(std::find(expected.begin(), expected.end(), "referral_check_progression_reward"));
    EXPECT_EQ(Procedures(), expected);
}

TEST_F(GameConfigTest, AFailingStepKeepsWhatWasLoadedAndRunsNothingAfterIt) {
    // Makes the arena step run the manager's own read, so there is loaded data to find after the
    // failure. The fixture's destructor restores the hook.
    NakamaManager::Fetchers().GetArenaTypeItems = [](NakamaManager& n) { return n.GetArenaTypeItems(); };
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    Local().OnRpc(BackendRPCId::RPCIdLevelXPItems, [](const TestRpcCall&) { return TestRpcReply::Fail("down"); });
    Local().ClearCalls();
    auto fetching = nakama->FetchServerData();
    EXPECT_TRUE(RunUntil([&] { return fetching.IsCompleted(); }));
    EXPECT_THROW(fetching.GetResult(), NakamaException);
    // The failing call is recorded as well, so the list ends with it and not with the step before.
    EXPECT_EQ(Procedures(), (std::vector<std::string>{"ad_config_get", "arena_data_config_get", "level_xp_list_items"}));
    // Nothing is rolled back: the arena items of the second step stay, and the level list that
    // failed is empty.
    EXPECT_FALSE(nakama->arenaItemDictionary.empty());
    EXPECT_TRUE(nakama->levelXPDictionary.empty());
}

}  // namespace
