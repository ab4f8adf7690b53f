#include "tools/testserver/LocalGameServer.h"

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "match/ArenaDatas.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerCodeService.h"
#include "tests/support/TestServerMatches.h"
#include "tests/support/TestServerRealtime.h"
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

// What a new player starts with.
constexpr const char* kStartingWallet = R"({"coins": 2500, "gems": 40})";
constexpr const char* kStartingMetadata = R"({"level": 1, "xp": 0, "is_voice_chat_enabled": true})";

}  // namespace

LocalGameServer::LocalGameServer(const LocalGameServerOptions& options) {
    json document = ReadFixture(options.fixtures / "OnlineServicesConfig.json");
    const json procedures = ReadFixture(options.fixtures / "procedures.json");

    TestServerOptions serverOptions;
    serverOptions.port = options.port;
    serverOptions.serverKey = document.value("server_key_nakama", serverOptions.serverKey);
    server = std::make_unique<TestServer>(serverOptions);
    realtime = std::make_unique<TestServerRealtime>(*server);
    if (options.seed) realtime->SetReplyOrderSeed(*options.seed);
    document["host_nakama"] = server->Host();
    document["port_nakama"] = server->Port();

    TestServer* s = server.get();
    server->OnHttp("GET", "/OnlineServicesConfig.json",
                   [text = document.dump(2)](const TestHttpRequest&) { return TestHttpReply::Raw(200, text); });

    // A new account starts with a level and a wallet: the default login routes, then the start.
    std::map<std::string, TestHttpHandler> defaults;
    detail::AddDefaultRoutes(*server, [&](const std::string& method, const std::string& pattern, TestHttpHandler h) {
        defaults[method + " " + pattern] = std::move(h);
    });
    for (const char* route : {"/v2/account/authenticate/device", "/v2/account/authenticate/email"}) {
        server->OnHttp("POST", route, [s, login = defaults.at(std::string("POST ") + route)](const TestHttpRequest& r) {
            TestHttpReply reply = login(r);
            auto body = json::parse(reply.body, nullptr, false);
            if (reply.status == 200 && body.is_object() && body.value("created", false)) {
                if (auto who = s->CheckToken(body.value("token", ""))) {
                    s->World().EditAccount(who->userId, [](TestAccount& account) {
                        account.wallet = kStartingWallet;
                        account.metadata = kStartingMetadata;
                    });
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
        auto fixture = procedures.find(id);
        if (fixture == procedures.end()) throw std::runtime_error("procedures.json has no reply for " + id);
        server->OnRpc(id, [reply = fixture->dump()](const TestRpcCall&) { return TestRpcReply::Ok(reply); });
    }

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

    // Online play in the arenas the game is told of: tickets of one arena are grouped and the
    // match runs on the server's own clock, so two games on this machine can play each other.
    TestServerMatchesOptions play;
    for (const auto& [name, arena] : ProcessArenaJson(procedures.at("arena_data_config_get").dump())) {
        play.arenas.push_back(arena);
    }
    play.realTime = true;
    // Players who searched the same arena within these seconds of each other share a match,
    // bots on the seats nobody came for.
    play.botFillSeconds = 10;
    matches = std::make_unique<TestServerMatches>(*server, *realtime, std::move(play));
}

LocalGameServer::~LocalGameServer() {
    matches.reset();
    realtime.reset();
    server.reset();
    codes.reset();
}

TestServer& LocalGameServer::Server() { return *server; }

TestServerRealtime& LocalGameServer::Realtime() { return *realtime; }

TestCodeService& LocalGameServer::CodeService() { return *codes; }

TestServerMatches& LocalGameServer::Matches() { return *matches; }
