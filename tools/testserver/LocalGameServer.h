#pragma once
// The test server set up as a game server to play against: fixed port, the online-services
// document, every procedure of the game answered from fixture files, new accounts that start
// with a level and a wallet, the account web service of e-mail one-time codes, and online
// matches on the real clock (the matchmaker groups the tickets of the fixture's arenas, seats
// bots where players searching together leave seats after 10 seconds, and the server runs each
// match). Used by pemtar-testserver and by its own tests.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

class TestCodeService;
class TestServer;
class TestServerMatches;
class TestServerRealtime;

struct LocalGameServerOptions {
    uint16_t port = 7350;             // 0: a free port (tests)
    std::filesystem::path fixtures;   // OnlineServicesConfig.json, procedures.json
    std::optional<uint32_t> seed;     // the order of replies and the events they cause
};

class LocalGameServer {
public:
    // Throws when a fixture is missing or malformed, or a procedure of the game has no reply.
    explicit LocalGameServer(const LocalGameServerOptions& options);
    ~LocalGameServer();
    LocalGameServer(const LocalGameServer&) = delete;
    LocalGameServer& operator=(const LocalGameServer&) = delete;

    [[nodiscard]] TestServer& Server();
    [[nodiscard]] TestServerRealtime& Realtime();
    // The account web service of e-mail one-time codes, on the same address; the e-mail
    // configuration procedure points at it.
    [[nodiscard]] TestCodeService& CodeService();
    [[nodiscard]] TestServerMatches& Matches();

private:
    std::unique_ptr<TestServer> server;
    std::unique_ptr<TestServerRealtime> realtime;
    std::unique_ptr<TestCodeService> codes;
    std::unique_ptr<TestServerMatches> matches;
};
