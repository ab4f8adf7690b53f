// The whole login against the local game server, as a player meets it: the first run with its
// terms, a returning run, each failed connection's dialog, the update and ban notices, a failure
// mid-fetch, and the first-run analytics sent once. What happened is read from the server's call
// log, the screens and dialogs on the coordinator, and the analytics outbox.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/platform/NotificationManager.h"
#include "home/Panel_Main.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_UpdateNotice.h"
#include "sdk/analytics/AttributionServices.h"
#include "sdk/nakama/HttpTransport.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "server/Popup_AuthorizationAlert.h"
#include "server/Popup_TOS.h"
#include "tests/framework/ClientTestWorld.h"
#include "tests/framework/NetworkTestWorld.h"
#include "tests/support/LoginProcedureOrder.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

using json = nlohmann::json;

std::filesystem::path Fixtures() {
    const char* source = std::getenv("PEMTAR_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tools" / "testserver" / "fixtures";
}

LocalGameServerOptions LocalOptions() {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = Fixtures();
    options.seed = 5;
    return options;
}

GameObject* FindDeep(GameObject& root, std::string_view name) {
    if (root.Name() == name) return &root;
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        if (auto* child = root.GetChild(i)) {
            if (auto* found = FindDeep(*child, name)) return found;
        }
    }
    return nullptr;
}

// A fixed server clock: the ban countdowns are reckoned from it.
constexpr int64_t kServerMs = 1798400000000;

// `World` is NetworkTestWorld (the real clock) or VirtualNetworkTestWorld (the test's clock).
template <typename World>
struct LoginFixture : ::testing::Test {
    static constexpr bool kOnTheTestsClock = std::is_same_v<World, VirtualNetworkTestWorld>;

    LoginFixture() { DeploymentSettings::Shared().onlineServicesBaseUrl = Local().HttpUrl() + "/"; }
    ~LoginFixture() override {
        DeploymentSettings::Shared() = savedDeployment;
        NakamaManager::Fetchers() = savedFetchers;
        Panel_Authenticate::Sections() = savedSections;
    }

    TestServer& Local() { return local.Server(); }
    void Reply(const std::string& id, json reply) {
        Local().OnRpc(id, [text = reply.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });
    }
    void ServeDocument(json changes) {
        if (original.empty()) original = Document();
        auto document = json::parse(original);
        document.update(changes);
        Local().OnHttp("GET", "/OnlineServicesConfig.json",
                       [text = document.dump()](const TestHttpRequest&) { return TestHttpReply::Raw(200, text); });
    }
    std::string Document() {
        HttpTransport transport(&client.world.loop);
        return client.world.Await(GameExtensions::GetRequest(Local().HttpUrl() + "/OnlineServicesConfig.json", 5, transport))
            .value_or("{}");
    }
    // The next start of the app, with the server's calls cleared once the last start's socket
    // has closed: the server has heard everything sent on it by then, so nothing the last
    // screens sent is taken for the new login's. The new login waits for its document meanwhile.
    // Returns whether the login screen came up while it waited (a login on loopback can come to
    // the main screen within one step of the loop once the document is let go).
    bool RestartWithCallsCleared() {
        const size_t closed = Local().CallsOf("close").size();
        Local().Hold("GET /OnlineServicesConfig.json");
        coordinator->ResetServicesAndReloadGame();
        EXPECT_TRUE(RunUntil([&] { return Local().CallsOf("close").size() > closed; }));
        const bool loginUp = RunUntil([&] { return coordinator->PanelIsUp<Panel_Authenticate>(); }, 5);
        Local().ClearCalls();
        Local().Release("GET /OnlineServicesConfig.json");
        return loginUp;
    }
    // The test world starts as a player who accepted the terms; a first run has not.
    void AcceptTermsBeforehand() { StoredSettings::Shared().SetInt(NakamaManager::_TOS_KEY_, 1); }
    void FirstRun() { StoredSettings::Shared().DeleteKey(NakamaManager::_TOS_KEY_); }

    // The socket's procedures since the last clear, in order.
    std::vector<std::string> Procedures() {
        std::vector<std::string> ids;
        for (const auto& call : Local().CallsOf("rpc")) ids.push_back(json::parse(call.body).value("id", ""));
        return ids;
    }
    // The login's procedures, up to the main screen's own set-up (which asks for the time first).
    std::vector<std::string> LoginProcedures() {
        auto ids = Procedures();
        if (ids.size() > kLoginProcedureOrder.size()) ids.resize(kLoginProcedureOrder.size());
        return ids;
    }
    size_t Logins() { return Local().CallsOf("POST /v2/account/authenticate/device").size(); }
    size_t MetrixSent(const std::string& slug) {
        const auto sent = client.platform.Sent(MetrixStandin::kService, "event");
        return std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.fields.value("slug", "") == slug; });
    }

    // On the real clock, for at most `seconds`; on the test's clock, until done (its clock stands).
    bool RunUntil(const std::function<bool()>& done, double seconds = 15) {
        if constexpr (kOnTheTestsClock) {
            return client.world.RunUntil(done);
        } else {
            return client.world.RunFor(seconds, done);
        }
    }
    bool MainIsUp() { return coordinator && coordinator->PanelIsUp<Panel_Main>(); }
    // The main screen is up and its set-up has asked the server's clock after the login did, so
    // a clear of the calls after this keeps none of the screen's own.
    bool MainAskedTheTime() {
        const auto ids = Procedures();
        return MainIsUp() && std::count(ids.begin(), ids.end(), BackendRPCId::RPCIdTimeUnix) >= 2;
    }
    template <typename T>
    T* Top() {
        if (!coordinator || coordinator->popupList().empty()) return nullptr;
        return dynamic_cast<T*>(coordinator->popupList().back());
    }
    // The newest open dialog of type T, wherever it stands among the dialogs.
    template <typename T>
    T* Open() {
        if (!coordinator) return nullptr;
        const auto& popups = coordinator->popupList();
        for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
            if (auto* dialog = dynamic_cast<T*>(*it)) return dialog;
        }
        return nullptr;
    }
    void Tap(Component& dialog, std::string_view name) {
        auto* object = FindDeep(dialog.GetGameObject(), name);
        ASSERT_NE(object, nullptr) << name;
        auto* button = object->GetComponent<Button>();
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Invoke();
    }
    void Start() { coordinator = &client.Start(); }

    DeploymentSettings savedDeployment = DeploymentSettings::Shared();  // the test worlds change it
    ClientTestWorld<World> client;
    LocalGameServer local{LocalOptions()};
    ClientCoordinator* coordinator = nullptr;
    std::string original;  // the local server's own document
    NakamaManager::FetchHooks savedFetchers = NakamaManager::Fetchers();
    Panel_Authenticate::Hooks savedSections = Panel_Authenticate::Sections();
};

using LoginTest = LoginFixture<NetworkTestWorld>;
// Where time limits and delays matter: the clock moves only when the test moves it.
using LoginOnTheTestsClockTest = LoginFixture<VirtualNetworkTestWorld>;

TEST_F(LoginTest, TheFirstRunAcceptsTheTermsBeforeItConnectsAndEndsOnTheMainScreen) {
    FirstRun();
    Start();
    ASSERT_TRUE(RunUntil([&] { return Top<Popup_TOS>() != nullptr; }));
    // The set-up is over while the terms are up: the start-up's reminders are scheduled already.
    auto& reminders = static_cast<DesktopNotifications&>(*client.platform.services.notifications);
    EXPECT_TRUE(RunUntil([&] { return reminders.PendingNotifications().size() == 2; }, 2));
    client.world.RunFor(0.3);
    EXPECT_EQ(Logins(), 0u);
    EXPECT_FALSE(ServiceLocator::Find<NakamaManager>()->IsTOSAgreed());
    auto* login = coordinator->GetIfPanelIsUp<Panel_Authenticate>(1).second;
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(login->loadingAnimation->IsShown()) << "nothing loads while the terms wait";

    // Stored at the tap, before the connection it starts has sent anything.
    Tap(*Top<Popup_TOS>(), "OkButton");
    EXPECT_TRUE(ServiceLocator::Find<NakamaManager>()->IsTOSAgreed());
    EXPECT_TRUE(login->loadingAnimation->IsShown()) << "the connection loads";
    EXPECT_EQ(Logins(), 0u);
    ASSERT_TRUE(RunUntil([&] { return MainIsUp(); }));
    EXPECT_EQ(Logins(), 1u);
    EXPECT_EQ(LoginProcedures(), kLoginProcedureOrder);
    EXPECT_EQ(coordinator->clientState, PemtarClientState::Online);
    EXPECT_TRUE(ServiceLocator::Find<NakamaManager>()->BotIntelligenceData.has_value());
    EXPECT_EQ(MetrixSent("bikef"), 1u);  // first_app_open
    EXPECT_EQ(MetrixSent("himoz"), 1u);  // app_open
    EXPECT_EQ(MetrixSent("cwept"), 1u);  // app_load
}

TEST_F(LoginTest, AReturningRunSkipsTheTermsAndTheFirstRunEventsAreSentOnce) {
    FirstRun();
    Start();
    ASSERT_TRUE(RunUntil([&] { return Top<Popup_TOS>() != nullptr; }));
    Tap(*Top<Popup_TOS>(), "OkButton");
    ASSERT_TRUE(RunUntil([&] { return MainAskedTheTime(); }));

    // The next start of the app: a fresh registry, the same stored settings.
    EXPECT_TRUE(RestartWithCallsCleared()) << "the returning run starts on the login screen";
    ASSERT_TRUE(RunUntil([&] { return MainIsUp(); }));
    EXPECT_EQ(Top<Popup_TOS>(), nullptr);
    EXPECT_EQ(LoginProcedures(), kLoginProcedureOrder);
    EXPECT_EQ(MetrixSent("bikef"), 1u);
    EXPECT_EQ(MetrixSent("himoz"), 2u);
}

TEST_F(LoginOnTheTestsClockTest, EachFailedConnectionShowsItsDialog) {
    using Test = LoginOnTheTestsClockTest;
    struct Case {
        const char* name;
        std::function<void(Test&)> arrange;
        std::function<void(Test&)> meanwhile;  // while the attempt runs
        bool noInternet;
        int code;
    };
    const std::vector<Case> cases{
        {"a client that cannot be built", [](Test& t) { t.ServeDocument({{"scheme_nakama", "ftp"}}); }, {}, false, 102},
        {"a refused login",
         [](Test& t) {
             t.Local().OnHttp("POST", "/v2/account/authenticate/device",
                              [](const TestHttpRequest&) { return TestHttpReply::Error(16, "Server key invalid"); });
         },
         {}, false, 103},
        {"a refused socket", [](Test& t) { t.Local().RefuseUpgrade(true); }, {}, false, 105},
        {"an attempt over its time limit",
         [](Test& t) {
             t.ServeDocument({{"nakama_connection_duration_limit_ms", 1}});
             t.Local().Hold("GET /v2/account");
         },
         // The attempt's stopwatch runs on the test's clock: two milliseconds pass while the
         // account read waits.
         [](Test& t) {
             ASSERT_TRUE(t.RunUntil([&] { return !t.Local().CallsOf("GET /v2/account").empty(); }));
             t.client.world.Advance(0.002);
             t.Local().Release("GET /v2/account");
         },
         true, 106},
    };
    AcceptTermsBeforehand();
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(*this);
        Local().ClearCalls();
        coordinator->ResetServicesAndReloadGame();
        if (c.meanwhile) c.meanwhile(*this);
        ASSERT_TRUE(RunUntil([&] { return Top<Popup_ConnectionFailed>() != nullptr; }));
        auto* failed = Top<Popup_ConnectionFailed>();
        EXPECT_EQ(failed->connectionFailedGameObject->ActiveSelf(), c.noInternet);
        EXPECT_EQ(failed->otherStateGameObject->ActiveSelf(), !c.noInternet);
        if (!c.noInternet) {
            const std::string expected = GameExtensions::ToFixFarsi(
                "ارتباط با سرور بازی بر قرار نشد!\r\nکد خطا : " + std::to_string(c.code), false, true);
            EXPECT_EQ(failed->messageText->text, expected);
        }
        EXPECT_TRUE(coordinator->PanelIsUp<Panel_Authenticate>());
        EXPECT_FALSE(coordinator->currentPanel()->GetComponent<Panel_Authenticate>()->loadingAnimation->IsShown());
        coordinator->CloseAllPopup();
        // Back to a server that answers.
        ServeDocument(json::object());
        Local().RefuseUpgrade(false);
        Local().Release("GET /v2/account");
        Local().OnHttp("POST", "/v2/account/authenticate/device", nullptr);
    }
}

// The soft notice comes a moment after the check, over the main screen the login went on to;
// the daily login's dialog opens there too, after its own fetch, so either may be on top.
TEST_F(LoginOnTheTestsClockTest, ASoftUpdateGoesOnAndAForcedOneStopsBeforeTheFetch) {
    AcceptTermsBeforehand();
    Reply(BackendRPCId::RPCIdGetGameConfig, {{"last_bundle_version", 2}, {"minimum_supported_bundle_version", 1}});
    Start();
    ASSERT_TRUE(RunUntil([&] { return MainAskedTheTime(); }));
    EXPECT_EQ(Open<Popup_UpdateNotice>(), nullptr);
    client.world.Advance(0.2);
    ASSERT_TRUE(RunUntil([&] { return Open<Popup_UpdateNotice>() != nullptr; }));
    EXPECT_EQ(Open<Popup_UpdateNotice>()->updateNoticeType, UpdateNoticeType::Soft);

    coordinator->CloseAllPopup();
    Reply(BackendRPCId::RPCIdGetGameConfig, {{"last_bundle_version", 3}, {"minimum_supported_bundle_version", 2}});
    RestartWithCallsCleared();
    ASSERT_TRUE(RunUntil([&] { return Top<Popup_UpdateNotice>() != nullptr; }));
    EXPECT_EQ(Top<Popup_UpdateNotice>()->updateNoticeType, UpdateNoticeType::Force);
    client.world.Advance(0.5);
    client.world.RunFramesFor(0.3);  // a login that went on would have sent its next call by now
    EXPECT_EQ(Procedures(), (std::vector<std::string>{"time_unix", "get_game_config"}));
    EXPECT_TRUE(coordinator->PanelIsUp<Panel_Authenticate>());
}

TEST_F(LoginTest, ABanCountsDownFromTheServerTimeAndLogsInAgainAtZero) {
    AcceptTermsBeforehand();
    Reply(BackendRPCId::RPCIdTimeUnix, {{"time", kServerMs}});
    Start();
    ASSERT_TRUE(RunUntil([&] { return MainAskedTheTime(); }));
    const std::string userId = ServiceLocator::Find<NakamaManager>()->NakamaUserId;
    const auto ban = [&](int64_t seconds) {
        Local().World().EditAccount(userId, [&](TestAccount& account) {
            auto metadata = json::parse(account.metadata);
            metadata["unban_time"] = kServerMs / 1000 + seconds;
            account.metadata = metadata.dump();
        });
    };

    // One day, two hours, three minutes and four seconds: seconds first.
    ban(((24 + 2) * 60 + 3) * 60 + 4);
    RestartWithCallsCleared();
    ASSERT_TRUE(RunUntil([&] { return Top<Popup_AuthorizationAlert>() != nullptr; }));
    EXPECT_EQ(Top<Popup_AuthorizationAlert>()->timerText->text, "04:03:02:01");
    EXPECT_EQ(Procedures(), (std::vector<std::string>{"time_unix", "get_game_config"}));
    coordinator->CloseAllPopup();

    // Two seconds left: the zeros, a second, then a new login, which finds the ban over.
    ban(2);
    coordinator->ResetServicesAndReloadGame();
    ASSERT_TRUE(RunUntil([&] { return Top<Popup_AuthorizationAlert>() != nullptr; }));
    auto* alert = Top<Popup_AuthorizationAlert>();
    ASSERT_TRUE(RunUntil([&] { return alert->timerText->text == "00:00:00:00"; }, 4));
    Reply(BackendRPCId::RPCIdTimeUnix, {{"time", kServerMs + 5000}});
    Local().ClearCalls();
    ASSERT_TRUE(RunUntil([&] { return MainIsUp(); }, 10));
    EXPECT_EQ(Top<Popup_AuthorizationAlert>(), nullptr);
    EXPECT_EQ(LoginProcedures(), kLoginProcedureOrder);
}

TEST_F(LoginTest, AFailureMidFetchLeavesTheLoginUpWithoutADialog) {
    AcceptTermsBeforehand();
    Local().OnRpc(BackendRPCId::RPCIdGetGroupConfig, [](const TestRpcCall&) { return TestRpcReply::Fail("down"); });
    Start();
    ASSERT_TRUE(RunUntil([&] {
        const auto ids = Procedures();
        return std::find(ids.begin(), ids.end(), "group_config_get") != ids.end();
    }));
    client.world.RunFor(0.5);
    const auto ids = Procedures();
    EXPECT_EQ(ids.back(), "group_config_get");
    EXPECT_FALSE(ServiceLocator::Find<NakamaManager>()->arenaItemDictionary.empty());
    EXPECT_TRUE(coordinator->PanelIsUp<Panel_Authenticate>());
    EXPECT_TRUE(coordinator->popupList().empty());
}

}  // namespace

namespace {

// The start-up's reminders wait for the login screen's set-up, which waits for the online-services
// document; a second reset while the first one waits lets the first one finish too.
TEST_F(LoginTest, TheRemindersFollowTheLoginsSetUpAndAnEarlierResetStillFinishes) {
    auto& reminders = static_cast<DesktopNotifications&>(*client.platform.services.notifications);
    Local().Hold("GET /OnlineServicesConfig.json");
    Start();
    client.world.RunFor(0.5);
    EXPECT_TRUE(reminders.PendingNotifications().empty());

    // The second login screen replaces the first, whose set-up then ends: the earlier reset
    // goes on to its reminders while the second one still waits.
    coordinator->ResetServicesAndReloadGame();
    ASSERT_TRUE(RunUntil([&] { return reminders.PendingNotifications().size() == 2; }, 2));
    EXPECT_EQ(StoredSettings::Shared().GetInt("DAY_7_NOTIFICATION"), 2);

    Local().Release("GET /OnlineServicesConfig.json");
    ASSERT_TRUE(RunUntil([&] { return MainIsUp(); }));
    // The second reset scheduled its pair once its set-up was done.
    ASSERT_TRUE(RunUntil([&] { return StoredSettings::Shared().GetInt("DAY_7_NOTIFICATION") == 4; }, 2));
    EXPECT_EQ(reminders.PendingNotifications().size(), 2u);
}

}  // namespace
