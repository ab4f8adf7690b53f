#include "tools/testserver/LocalGameServer.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "match/ArenaDatas.h"
#include "server/BackendRPCId.h"
#include "server/DeploymentSettings.h"
#include "server/NakamaManager.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerCodeService.h"
#include "tests/support/TestServerAds.h"
#include "tests/support/TestServerEconomy.h"
#include "tests/support/TestServerDailyLogin.h"
#include "tests/support/TestServerFreeRewards.h"
#include "tests/support/TestServerLeaderboards.h"
#include "tests/support/TestServerLuckyWheel.h"
#include "tests/support/TestServerMatches.h"
#include "tests/support/TestServerParty.h"
#include "tests/support/TestServerProgression.h"
#include "tests/support/TestServerPurchases.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerReferral.h"
#include "tests/support/TestServerGroupChat.h"
#include "tests/support/TestServerSocial.h"
#include "tests/support/TestServerTournament.h"
#include "tests/support/TestServerRoutes.h"
#include "tests/support/TestServerWorld.h"

namespace {

using json = nlohmann::json;

json ReadFixture(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) throw std::runtime_error(path.string() + " is not a JSON object");
    return parsed;
}

// What a new player starts with, besides the catalogue's free cosmetics.
constexpr int32_t kStartingCoins = 2500;
constexpr int32_t kStartingGems = 40;
// A player who starts above level 1 has the experience that level begins at in the level table.
std::string StartingMetadata(int32_t level, const json& procedures) {
    int64_t xp = 0;
    const auto table = procedures.find(BackendRPCId::RPCIdLevelXPItems);
    if (level > 1 && table != procedures.end()) {
        for (const auto& [at, start] : TestServerMatches::LevelTable(table->dump())) {
            if (at <= level) xp = start;
        }
    }
    return json{{"level", level}, {"xp", xp}, {"is_voice_chat_enabled", true}}.dump();
}

}  // namespace

LocalGameServer::LocalGameServer(const LocalGameServerOptions& options) {
    json document = ReadFixture(options.fixtures / "OnlineServicesConfig.json");
    const json procedures = ReadFixture(options.fixtures / "procedures.json");

    TestServerOptions serverOptions;
    serverOptions.port = options.port;
    serverOptions.serverKey = document.value("server_key_nakama", serverOptions.serverKey);
    server = std::make_unique<TestServer>(serverOptions);
    realtime = std::make_unique<TestServerRealtime>(*server);
    if (options.seed) {
        realtime->SetReplyOrderSeed(*options.seed);
        server->World().SetListOrderSeed(*options.seed);
    }
    document["host_nakama"] = server->Host();
    document["port_nakama"] = server->Port();

    TestServer* s = server.get();
    economy = std::make_unique<TestServerEconomy>(*server, TestServerEconomyFixtures::Read(options.fixtures / "economy"));
    economy->InstallRpcs();
    TestServerEconomy* e = economy.get();
    server->OnHttp("GET", "/OnlineServicesConfig.json",
                   [text = document.dump(2)](const TestHttpRequest&) { return TestHttpReply::Raw(200, text); });

    // A new account starts with a level and a wallet: the default login routes, then the start.
    std::map<std::string, TestHttpHandler> defaults;
    detail::AddDefaultRoutes(*server, [&](const std::string& method, const std::string& pattern, TestHttpHandler h) {
        defaults[method + " " + pattern] = std::move(h);
    });
    for (const char* route : {"/v2/account/authenticate/device", "/v2/account/authenticate/email"}) {
        auto login = defaults.at(std::string("POST ") + route);
        server->OnHttp("POST", route, [s, e, metadata = StartingMetadata(options.startingLevel, procedures),
                                       login](const TestHttpRequest& r) {
            TestHttpReply reply = login(r);
            auto body = json::parse(reply.body, nullptr, false);
            if (reply.status == 200 && body.is_object() && body.value("created", false)) {
                if (auto who = s->CheckToken(body.value("token", ""))) {
                    s->World().EditAccount(who->userId, [&metadata](TestAccount& account) { account.metadata = metadata; });
                    e->SetUpPlayer(who->userId, kStartingCoins, kStartingGems);
                }
            }
            return reply;
        });
    }

    std::vector<std::string> ids;
    for (const auto& [name, id] : BackendRPCId::All()) ids.emplace_back(id);
    for (const auto* id : {&NakamaManager::CustomNotificationRPCId, &NakamaManager::PartyInvitationRPCId,
                           &NakamaManager::CreateFullMatchRPCId}) {
        ids.push_back(*id);
    }
    for (const auto& id : ids) {
        const auto& played = TestServerEconomy::Procedures();
        if (std::find(played.begin(), played.end(), id) != played.end()) continue;
        auto fixture = procedures.find(id);
        if (fixture == procedures.end()) throw std::runtime_error("procedures.json has no reply for " + id);
        server->OnRpc(id, [reply = fixture->dump()](const TestRpcCall&) { return TestRpcReply::Ok(reply); });
    }

    purchases = std::make_unique<TestServerPurchases>(*server, economy->Fixtures().shop, options.port ? options.port + 1 : 0,
                                                      DeploymentSettings::Shared().verifierAppToken);
    purchases->Install();

    // The procedures whose answer depends on the moment or on the call.
    server->OnRpc(BackendRPCId::RPCIdTimeUnix, [](const TestRpcCall&) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        return TestRpcReply::Ok(json{{"time", now}}.dump());
    });
    server->OnRpc(BackendRPCId::RPCIdChangeDisplayName, [s](const TestRpcCall& call) {
        auto payload = json::parse(call.payload, nullptr, false);
        const std::string name = payload.is_object() ? payload.value("display_name", "") : "";
        if (name.empty() || name.size() > 64) {
            return TestRpcReply::Ok(json{{"status", false}, {"code", 400}, {"message", "invalid name"}}.dump());
        }
        s->World().EditAccount(call.userId, [&](TestAccount& account) { account.displayName = name; });
        TestStorageObject flags;
        flags.collection = NakamaManager::StorageObjectCollectionName::KUserData;
        flags.key = NakamaManager::StorageObjectCollectionKeyName::KCustomAccountData;
        flags.userId = call.userId;
        flags.value = json{{"is_change_display_name_free_used", true}}.dump();
        flags.permissionWrite = 0;
        s->World().PutObject(flags);
        return TestRpcReply::Ok(json{{"status", true}}.dump());
    });
    // The e-mail configuration names this server's own code service, wherever it listens.
    codes = std::make_unique<TestCodeService>(*server);
    server->OnRpc(BackendRPCId::RPCIdGetEmailVerificationDataConfig, [c = codes.get()](const TestRpcCall&) {
        json reply{{"email_otp_request_url", c->OtpUrl()},
                   {"email_verification_request_url", c->VerifyUrl()},
                   {"verification_reward", {{"type", 1}, {"amount", 1000}, {"name", ""}}}};
        return TestRpcReply::Ok(reply.dump());
    });
    server->OnRpc(BackendRPCId::RPCIdUpdateSelfMetadata, [s](const TestRpcCall& call) {
        auto payload = json::parse(call.payload, nullptr, false);
        if (!payload.is_object()) return TestRpcReply::Ok(json{{"status", false}, {"code", 400}}.dump());
        s->World().EditAccount(call.userId, [&](TestAccount& account) {
            auto metadata = json::parse(account.metadata, nullptr, false);
            if (!metadata.is_object()) metadata = json::object();
            metadata.update(payload);
            account.metadata = metadata.dump();
        });
        return TestRpcReply::Ok(json{{"status", true}}.dump());
    });

    // The daily login reward's table keeps the fixture's key order: it pairs milestones with chests.
    std::ifstream tableFile(options.fixtures / "procedures.json");
    auto table = nlohmann::ordered_json::parse(tableFile, nullptr, false);
    dailyLogin = std::make_unique<TestServerDailyLogin>(*server, *realtime, table.at(BackendRPCId::RPCIdGetDailyLoginRewardConfig));
    dailyLogin->FollowRealClock();
    dailyLogin->InstallRpcs();
    ads = std::make_unique<TestServerAds>(*server, table.at(BackendRPCId::RPCIdGetADConfig));
    ads->InstallRpcs();
    (luckyWheel = std::make_unique<TestServerLuckyWheel>(*server, table.at(BackendRPCId::RPCIdGetLuckyWheelConfig)))->InstallRpcs();

    // Online play in the arenas the game is told of: tickets of one arena are grouped and the
    // match runs on the server's own clock, so two games on this machine can play each other.
    TestServerMatchesOptions play;
    for (const auto& [name, arena] : ProcessArenaJson(procedures.at("arena_data_config_get").dump())) {
        play.arenas.push_back(arena);
    }
    play.realTime = options.realTime;
    // The coin boards with their fixture players, counting what players earn in these matches.
    TestServerLeaderboardsOptions boards;
    boards.realTime = true;
    boards.players = TestServerLeaderboards::FixturePlayers();
    leaderboards = std::make_unique<TestServerLeaderboards>(*server, std::move(boards));
    leaderboards->InstallRoutes();
    // The cash-reward tournament with state on the real clock, running from a day ago for a week:
    // the fixture players on its board, the quests moved by the matches played here.
    TestServerTournamentOptions cup;
    cup.now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    cup.start = cup.now - 86400;
    cup.end = cup.start + 7 * 86400;
    tournament = std::make_unique<TestServerTournament>(*server, std::move(cup));
    tournament->FollowRealClock();
    tournament->InstallRpcs();
    for (const auto& player : TestServerLeaderboards::FixturePlayers()) {
        (void)tournament->AddBoardPlayer(player.userId, player.displayName, static_cast<int32_t>(player.weeklyCoins / 10));
    }
    // A match's coins reach the coin boards and count as a match played for the tournament's quests.
    play.defaults.onCoinsEarned = [boards = leaderboards->CoinsEarnedHook(), cash = tournament.get()](const std::string& userId,
                                                                                                      int32_t coins) {
        if (boards) boards(userId, coins);
        TestTournamentMatch match;
        match.coins = coins;
        cash->RecordMatch(userId, match);
    };
    // Players who searched the same arena within these seconds of each other share a match,
    // bots on the seats nobody came for.
    play.botFillSeconds = 10;
    // A match's experience raises the level by the fixture's level table; the rated arenas are
    // the fixture's.
    play.levels = TestServerMatches::LevelTable(procedures.at(BackendRPCId::RPCIdLevelXPItems).dump());
    play.mmrConfigJson = procedures.at(BackendRPCId::RPCIdGetMMRData).dump();
    matches = std::make_unique<TestServerMatches>(*server, *realtime, std::move(play));
    // Parties and ratings with state, in place of their fixture replies: the win rate is the
    // player's results here, the invitation reaches the invitee, and a full party's match is
    // created for its members.
    matches->InstallRpcs();
    party = std::make_unique<TestServerParty>(*server, *realtime, *matches);
    party->InstallRpcs();

    // Friend-removal and group notices relayed, groups made, edited and renamed at the
    // fixture's prices.
    social = std::make_unique<TestServerSocial>(*server, *realtime);
    social->SetGroupConfig(procedures.at(BackendRPCId::RPCIdGetGroupConfig));
    social->InstallRpcs();
    // Join requests posted and settled in a group's chat, and a fixture group to find.
    groupChat = std::make_unique<TestServerGroupChat>(*server);
    groupChat->InstallRpcs();
    (void)TestServerGroupChat::AddFixtureGroup(*server);

    // The progression path with state: the check writes the chests reached, a claim pays once.
    progression = std::make_unique<TestServerProgression>(*server, procedures.at(BackendRPCId::RPCIdGetProgressionConfig));
    progression->InstallRpcs();

    // Referral with state: codes are usernames, the checks turn invited players' levels into rewards.
    referral = std::make_unique<TestServerReferral>(*server, *realtime, table.at(BackendRPCId::RPCIdReferralRewardsConfigListItems));
    referral->InstallRpcs();

    // The free daily coins on a cooldown, the fixture's gift codes, the tutorial reward once.
    freeRewards = std::make_unique<TestServerFreeRewards>(*server, TestServerFreeRewardsConfig::Read(options.fixtures / "free_rewards.json", table));
    freeRewards->InstallRpcs();
}

LocalGameServer::~LocalGameServer() {
    freeRewards.reset();
    referral.reset();
    dailyLogin.reset();
    groupChat.reset();
    social.reset();
    progression.reset();
    party.reset();
    matches.reset();
    leaderboards.reset();
    economy.reset();
    realtime.reset();
    server.reset();
    // After the server: its thread no longer runs the tournament's procedures.
    tournament.reset();
    codes.reset();
}

TestServer& LocalGameServer::Server() { return *server; }

TestServerRealtime& LocalGameServer::Realtime() { return *realtime; }

TestCodeService& LocalGameServer::CodeService() { return *codes; }

TestServerMatches& LocalGameServer::Matches() { return *matches; }

TestServerEconomy& LocalGameServer::Economy() { return *economy; }
TestServerProgression& LocalGameServer::Progression() { return *progression; }
TestServerPurchases& LocalGameServer::Purchases() { return *purchases; }
